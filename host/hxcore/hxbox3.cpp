/*
 * Stores two corners and an empty flag, with setBounds() sorting the corners on each axis so that
 * the minimum stays at or below the maximum.
 */
#include "hxbox3.h"

#include <algorithm>

HxBox3::HxBox3(const HxVec3 &cornerA, const HxVec3 &cornerB)
{
    setBounds(cornerA, cornerB);
}

void HxBox3::makeEmpty()
{
    // Equality compares the corners too, so they are reset to make all empty boxes equal.
    m_min = HxVec3();
    m_max = HxVec3();
    m_empty = true;
}

void HxBox3::setBounds(const HxVec3 &a, const HxVec3 &b)
{
    m_min = HxVec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_max = HxVec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    m_empty = false;
}

void HxBox3::extendBy(const HxVec3 &point)
{
    // The origin stored in an empty box is not part of it: extending by (5, 5, 5) gives just that
    // point, not a box from 0 to 5.
    if (m_empty) {
        setBounds(point, point);
        return;
    }
    setBounds(HxVec3(std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z)),
              HxVec3(std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z)));
}

void HxBox3::extendBy(const HxBox3 &box)
{
    if (box.m_empty)
        return;
    extendBy(box.m_min);
    extendBy(box.m_max);
}

void HxBox3::pad(float margin)
{
    // Written as a negation so that a NaN margin is refused as well.
    if (m_empty || !(margin > 0.0f))
        return;
    const HxVec3 m(margin, margin, margin);
    m_min -= m;
    m_max += m;
}

HxVec3 HxBox3::getCenter() const
{
    return (m_min + m_max) * 0.5f;
}

HxVec3 HxBox3::getSize() const
{
    return m_max - m_min;
}

bool HxBox3::contains(const HxVec3 &p) const
{
    return !m_empty && p.x >= m_min.x && p.y >= m_min.y && p.z >= m_min.z && p.x <= m_max.x && p.y <= m_max.y
        && p.z <= m_max.z;
}
