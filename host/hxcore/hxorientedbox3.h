#pragma once

#include "hxbox3.h"
#include "hxglobal.h"
#include "hxmatrix3.h"
#include "hxquat.h"
#include "hxvec3.h"

#include <QtCore/QMetaType>
#include <QtCore/QVector>

// A box in world space with its own axes: what a node's local bounding box
// becomes under the node's world transform.
class HXCORE_EXPORT HxOrientedBox3
{
public:
    HxOrientedBox3() = default;
    HxOrientedBox3(const HxVec3 &center, const HxVec3 &axisX, const HxVec3 &axisY, const HxVec3 &axisZ,
                   const HxVec3 &halfExtents);

    // The local box under the transform p -> translation + rotation.multVec(scale * p).
    static HxOrientedBox3 fromBox(const HxBox3 &localBox, const HxVec3 &translation, const HxQuat &rotation,
                                  const HxMatrix3 &scale);

    HxVec3 getCenter() const { return m_center; }
    // Unit axis 0, 1 or 2.
    HxVec3 getAxis(int index) const;
    HxVec3 getHalfExtents() const { return m_halfExtents; }
    // The eight corners; corner i takes +half on axis k when bit k of i is set.
    QVector<HxVec3> getCorners() const;
    HxVec3 getCorner(int index) const;

private:
    HxVec3 m_center;
    HxVec3 m_axes[3] = {HxVec3(1.0f, 0.0f, 0.0f), HxVec3(0.0f, 1.0f, 0.0f), HxVec3(0.0f, 0.0f, 1.0f)};
    HxVec3 m_halfExtents;
};

Q_DECLARE_METATYPE(HxOrientedBox3)
