#pragma once

#include "hxglobal.h"
#include "hxvec3.h"

#include <QtCore/QMetaType>

// An axis-aligned box. A box made from one point (minimum equal to maximum)
// is a valid box of zero size; a default box holds no point at all and
// answers the origin for its minimum, maximum and centre.
class HXCORE_EXPORT HxBox3
{
public:
    HxBox3() = default;
    // The box spanned by two corners, in any order.
    HxBox3(const HxVec3 &cornerA, const HxVec3 &cornerB);

    bool isEmpty() const { return m_empty; }
    void makeEmpty();
    void setBounds(const HxVec3 &cornerA, const HxVec3 &cornerB);
    void extendBy(const HxVec3 &point);
    void extendBy(const HxBox3 &box);
    // Grows every side outwards by margin (a negative margin is ignored).
    void pad(float margin);

    HxVec3 getMin() const { return m_min; }
    HxVec3 getMax() const { return m_max; }
    HxVec3 getCenter() const;
    HxVec3 getSize() const;
    bool contains(const HxVec3 &point) const;

    friend bool operator==(const HxBox3 &a, const HxBox3 &b)
    {
        return a.m_empty == b.m_empty && a.m_min == b.m_min && a.m_max == b.m_max;
    }
    friend bool operator!=(const HxBox3 &a, const HxBox3 &b) { return !(a == b); }

private:
    HxVec3 m_min;
    HxVec3 m_max;
    bool m_empty = true;
};

Q_DECLARE_METATYPE(HxBox3)
