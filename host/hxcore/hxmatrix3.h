#pragma once

#include "hxglobal.h"
#include "hxvec3.h"

#include <QtCore/QMetaType>

class QDebug;

// A 3x3 matrix acting on column vectors (M * v), stored by rows. The world
// scale of a node is a diagonal one.
class HXCORE_EXPORT HxMatrix3
{
public:
    // The identity.
    HxMatrix3();
    HxMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    static HxMatrix3 identity() { return HxMatrix3(); }
    static HxMatrix3 diagonal(const HxVec3 &d);
    static HxMatrix3 diagonal(float s) { return diagonal(HxVec3(s, s, s)); }
    static HxMatrix3 fromRows(const HxVec3 &r0, const HxVec3 &r1, const HxVec3 &r2);
    static HxMatrix3 fromColumns(const HxVec3 &c0, const HxVec3 &c1, const HxVec3 &c2);

    float &operator()(int row, int column) { return m_m[row][column]; }
    float operator()(int row, int column) const { return m_m[row][column]; }
    HxVec3 row(int r) const { return HxVec3(m_m[r][0], m_m[r][1], m_m[r][2]); }
    HxVec3 column(int c) const { return HxVec3(m_m[0][c], m_m[1][c], m_m[2][c]); }
    HxVec3 getDiagonal() const { return HxVec3(m_m[0][0], m_m[1][1], m_m[2][2]); }

    bool isIdentity() const;
    bool isDiagonal() const;
    float determinant() const;
    HxMatrix3 transposed() const;
    // The inverse, or the identity when the matrix is singular (*ok false).
    HxMatrix3 inverted(bool *ok = nullptr) const;
    bool equals(const HxMatrix3 &other, float tolerance) const;

    HxVec3 operator*(const HxVec3 &v) const;
    HxMatrix3 operator*(const HxMatrix3 &other) const;
    HxMatrix3 operator*(float s) const;
    friend bool operator==(const HxMatrix3 &a, const HxMatrix3 &b);
    friend bool operator!=(const HxMatrix3 &a, const HxMatrix3 &b) { return !(a == b); }

private:
    float m_m[3][3];
};

HXCORE_EXPORT QDebug operator<<(QDebug debug, const HxMatrix3 &m);

Q_DECLARE_METATYPE(HxMatrix3)
