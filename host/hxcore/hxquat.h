#pragma once

#include "hxglobal.h"
#include "hxrotationorder.h"
#include "hxvec3.h"

#include <QtCore/QMetaType>

class HxMatrix3;
class QDebug;

// A rotation as a quaternion with components (x, y, z, w).
//
// Conventions (every user of host rotations relies on them):
// - a * b is the Hamilton product of the components and means "a first, then
//   b": (a * b).multVec(v) == b.multVec(a.multVec(v)).
// - multVec(v) is conj(q) (x) v (x) q, so q stands for the rotation whose
//   ordinary (active, right-handed) unit quaternion is conj(q). In particular
//   setValue(axis, angle) turns vectors by -angle about axis, and
//   getValue(axis, angle) answers the components' own axis and angle.
// - Euler angles (radians) are the values of rotation channels: a positive
//   angle turns vectors right-handed about its axis. In an order they are
//   composed as Q(first) * Q(second) * Q(third), each Q(axis) being
//   setValue(axis, -angle): the first axis of the order is applied first.
//   getValue(order, euler) is the exact inverse with the middle angle in
//   [-pi/2, pi/2].
class HXCORE_EXPORT HxQuat
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr HxQuat() = default;
    constexpr HxQuat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}
    HxQuat(const HxVec3 &axis, float radians) { setValue(axis, radians); }

    static constexpr HxQuat identity() { return HxQuat(); }
    static HxQuat fromAxisAngle(const HxVec3 &axis, float radians) { return HxQuat(axis, radians); }
    static HxQuat fromEuler(const HxRotationOrder &order, const HxVec3 &radians);
    // The quaternion whose multVec is the given rotation matrix (orthonormal,
    // determinant 1).
    static HxQuat fromMatrix(const HxMatrix3 &m);

    void setValue(float qx, float qy, float qz, float qw, bool normalize = false);
    // (axis * sin(angle / 2), cos(angle / 2)) with the axis made unit length; a
    // zero axis gives the identity.
    void setValue(const HxVec3 &axis, float radians);
    // Composes Euler angles (radians, right-handed turns) in the given order.
    void setValue(const HxRotationOrder &order, const HxVec3 &radians);

    void getValue(float &qx, float &qy, float &qz, float &qw) const;
    // Unit axis and angle in [0, pi]; the identity answers axis X, angle 0.
    void getValue(HxVec3 &axis, float &radians) const;
    // Euler angles (radians) in the given order, middle angle in [-pi/2, pi/2].
    // At the poles the third angle is 0.
    void getValue(const HxRotationOrder &order, HxVec3 &radians) const;
    // The Euler angles of this rotation that lie nearest to reference (radians,
    // any range): of the two decompositions, shifted by whole turns, the one
    // closest to reference; at the poles the third angle keeps its reference.
    // Used to solve channels without jumps when a value passes 180 degrees.
    HxVec3 getEulerNear(const HxRotationOrder &order, const HxVec3 &reference) const;

    HxVec3 multVec(const HxVec3 &v) const;
    void multVec(const HxVec3 &src, HxVec3 &dst) const { dst = multVec(src); }
    // The matrix M with M * v == multVec(v) (for a unit quaternion).
    HxMatrix3 toMatrix() const;

    HxQuat conjugate() const { return HxQuat(-x, -y, -z, w); }
    // conjugate / |q|^2; the zero quaternion inverts to the identity.
    HxQuat inverse() const;
    void invert() { *this = inverse(); }
    float length() const;
    float dot(const HxQuat &o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    // Makes the quaternion unit length and returns the length it had; the zero
    // quaternion becomes the identity.
    float normalize();
    HxQuat normalized() const;
    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isFinite() const;
    // Same components within tolerance.
    bool equals(const HxQuat &other, float tolerance) const;
    // Same rotation within tolerance (q and -q are the same rotation).
    bool equalsRotation(const HxQuat &other, float tolerance) const;

    HxQuat operator*(const HxQuat &other) const;
    HxQuat &operator*=(const HxQuat &other)
    {
        *this = *this * other;
        return *this;
    }
    HxQuat operator-() const { return HxQuat(-x, -y, -z, -w); }
    friend bool operator==(const HxQuat &a, const HxQuat &b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend bool operator!=(const HxQuat &a, const HxQuat &b) { return !(a == b); }
};

HXCORE_EXPORT QDebug operator<<(QDebug debug, const HxQuat &q);

Q_DECLARE_METATYPE(HxQuat)
