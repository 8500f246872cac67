/*
 * Implements the out-of-line arithmetic of the vector, with normalize() and normalized() both
 * resting on length().
 */
#include "hxvec3.h"

#include <QtCore/QDebug>

#include <cmath>

static_assert(sizeof(HxVec3) == 3 * sizeof(float), "HxVec3 must stay three packed floats");

// Any index other than 1 or 2 gives the x axis, so axis(7) is x, while operator[](7) clamps to z.
HxVec3 HxVec3::axis(int index)
{
    switch (index) {
    case 1:
        return yAxis();
    case 2:
        return zAxis();
    default:
        return xAxis();
    }
}

float &HxVec3::operator[](int index)
{
    if (index <= 0)
        return x;
    return index == 1 ? y : z;
}

float HxVec3::operator[](int index) const
{
    if (index <= 0)
        return x;
    return index == 1 ? y : z;
}

float HxVec3::length() const
{
    // Double keeps large and tiny components from overflowing or flushing.
    return float(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
}

float HxVec3::normalize()
{
    const float len = length();
    // A zero, infinite or NaN length leaves the components untouched; (3, 4, 0) becomes (0.6, 0.8,
    // 0) and returns 5.
    if (len > 0.0f && std::isfinite(len)) {
        x /= len;
        y /= len;
        z /= len;
    }
    return len;
}

HxVec3 HxVec3::normalized() const
{
    HxVec3 v(*this);
    v.normalize();
    return v;
}

bool HxVec3::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// Compares per component, bounds included, not by distance; a NaN component makes it false.
bool HxVec3::equals(const HxVec3 &other, float tolerance) const
{
    return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance
        && std::fabs(z - other.z) <= tolerance;
}

QDebug operator<<(QDebug debug, const HxVec3 &v)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "HxVec3(" << v.x << ", " << v.y << ", " << v.z << ')';
    return debug;
}
