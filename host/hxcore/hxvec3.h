#pragma once

#include "hxglobal.h"

#include <QtCore/QMetaType>

class QDebug;

// A point or direction in 3D, single precision. The three components are
// contiguous, so data() can be handed to GL calls taking a float[3].
class HXCORE_EXPORT HxVec3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr HxVec3() = default;
    constexpr HxVec3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    static constexpr HxVec3 xAxis() { return HxVec3(1.0f, 0.0f, 0.0f); }
    static constexpr HxVec3 yAxis() { return HxVec3(0.0f, 1.0f, 0.0f); }
    static constexpr HxVec3 zAxis() { return HxVec3(0.0f, 0.0f, 1.0f); }
    // Unit vector of axis 0, 1 or 2.
    static HxVec3 axis(int index);

    void setValue(float vx, float vy, float vz)
    {
        x = vx;
        y = vy;
        z = vz;
    }
    void getValue(float &vx, float &vy, float &vz) const
    {
        vx = x;
        vy = y;
        vz = z;
    }

    // Component 0, 1 or 2; any other index is clamped into that range.
    float &operator[](int index);
    float operator[](int index) const;
    float *data() { return &x; }
    const float *data() const { return &x; }

    float dot(const HxVec3 &other) const { return x * other.x + y * other.y + z * other.z; }
    HxVec3 cross(const HxVec3 &other) const
    {
        return HxVec3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
    }
    float length() const;
    float lengthSquared() const { return dot(*this); }
    // Scales the vector to unit length in place and returns the length it had.
    // A zero vector stays zero.
    float normalize();
    HxVec3 normalized() const;
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isFinite() const;
    bool equals(const HxVec3 &other, float tolerance) const;

    HxVec3 &operator+=(const HxVec3 &o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    HxVec3 &operator-=(const HxVec3 &o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    HxVec3 &operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    HxVec3 &operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend HxVec3 operator+(const HxVec3 &a, const HxVec3 &b) { return HxVec3(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend HxVec3 operator-(const HxVec3 &a, const HxVec3 &b) { return HxVec3(a.x - b.x, a.y - b.y, a.z - b.z); }
    friend HxVec3 operator-(const HxVec3 &a) { return HxVec3(-a.x, -a.y, -a.z); }
    friend HxVec3 operator*(const HxVec3 &a, float s) { return HxVec3(a.x * s, a.y * s, a.z * s); }
    friend HxVec3 operator*(float s, const HxVec3 &a) { return HxVec3(a.x * s, a.y * s, a.z * s); }
    friend HxVec3 operator/(const HxVec3 &a, float s) { return HxVec3(a.x / s, a.y / s, a.z / s); }
    // Exact comparison; use equals() for computed values.
    friend bool operator==(const HxVec3 &a, const HxVec3 &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend bool operator!=(const HxVec3 &a, const HxVec3 &b) { return !(a == b); }
};

HXCORE_EXPORT QDebug operator<<(QDebug debug, const HxVec3 &v);

Q_DECLARE_METATYPE(HxVec3)
