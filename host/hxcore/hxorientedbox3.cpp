/*
 * Turns a local box under a translation, rotation and scale into a center, three unit axes and
 * half extents, from which corners are computed on demand.
 */
#include "hxorientedbox3.h"

#include <cmath>

HxOrientedBox3::HxOrientedBox3(const HxVec3 &center, const HxVec3 &axisX, const HxVec3 &axisY, const HxVec3 &axisZ,
                               const HxVec3 &halfExtents)
    : m_center(center), m_axes{axisX.normalized(), axisY.normalized(), axisZ.normalized()}, m_halfExtents(halfExtents)
{
}

HxOrientedBox3 HxOrientedBox3::fromBox(const HxBox3 &localBox, const HxVec3 &translation, const HxQuat &rotation,
                                       const HxMatrix3 &scale)
{
    // The local axes are scaled, then turned: each scaled axis gives the
    // direction and the stretch of one side.
    HxVec3 axes[3];
    // Half sizes start in local units and are then multiplied by the stretch of their axis: a
    // width of 4 starts as 2 and becomes 6 under a scale of 3.
    HxVec3 half = localBox.getSize() * 0.5f;
    for (int i = 0; i < 3; ++i) {
        const HxVec3 scaled = rotation.multVec(scale * HxVec3::axis(i));
        const float stretch = scaled.length();
        // An axis scaled to zero length has no direction to divide out, so the rotation alone
        // supplies one, and the half extent becomes 0.
        axes[i] = stretch > 0.0f ? scaled / stretch : rotation.multVec(HxVec3::axis(i));
        half[i] *= stretch;
    }
    const HxVec3 center = translation + rotation.multVec(scale * localBox.getCenter());
    return HxOrientedBox3(center, axes[0], axes[1], axes[2], half);
}

HxVec3 HxOrientedBox3::getAxis(int index) const
{
    // Out-of-range indices go to the nearest axis: -1 gives axis 0 and 5 gives axis 2.
    return m_axes[index < 0 ? 0 : (index > 2 ? 2 : index)];
}

HxVec3 HxOrientedBox3::getCorner(int index) const
{
    HxVec3 corner = m_center;
    // Index 5 is binary 101, so it adds the half extent on axes 0 and 2 and subtracts it on axis
    // 1.
    for (int k = 0; k < 3; ++k)
        corner += m_axes[k] * ((index & (1 << k)) ? m_halfExtents[k] : -m_halfExtents[k]);
    return corner;
}

QVector<HxVec3> HxOrientedBox3::getCorners() const
{
    QVector<HxVec3> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i)
        corners.append(getCorner(i));
    return corners;
}
