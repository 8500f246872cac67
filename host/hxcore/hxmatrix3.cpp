/*
 * Implements a small 3x3 float matrix as a value type: the operations return new matrices and
 * leave their operands unchanged. Products are built from row and column dot products, while the
 * determinant and inverse compute in double and round to float at the end. Comparison is exact
 * with == and within a tolerance with equals().
 */
#include "hxmatrix3.h"

#include <QtCore/QDebug>

#include <cmath>

HxMatrix3::HxMatrix3() : HxMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1) {}

HxMatrix3::HxMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                     float m22)
{
    m_m[0][0] = m00;
    m_m[0][1] = m01;
    m_m[0][2] = m02;
    m_m[1][0] = m10;
    m_m[1][1] = m11;
    m_m[1][2] = m12;
    m_m[2][0] = m20;
    m_m[2][1] = m21;
    m_m[2][2] = m22;
}

HxMatrix3 HxMatrix3::diagonal(const HxVec3 &d)
{
    return HxMatrix3(d.x, 0, 0, 0, d.y, 0, 0, 0, d.z);
}

HxMatrix3 HxMatrix3::fromRows(const HxVec3 &r0, const HxVec3 &r1, const HxVec3 &r2)
{
    return HxMatrix3(r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z);
}

HxMatrix3 HxMatrix3::fromColumns(const HxVec3 &c0, const HxVec3 &c1, const HxVec3 &c2)
{
    // The constructor takes its arguments row by row, so each row gathers one component from all
    // three columns.
    return HxMatrix3(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
}

bool HxMatrix3::isIdentity() const
{
    // Exact, so a matrix that is off by a rounding error does not count; equals() is there for
    // that.
    return *this == HxMatrix3();
}

bool HxMatrix3::isDiagonal() const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r != c && m_m[r][c] != 0.0f)
                return false;
    return true;
}

// Expands along the first row. A product of two floats is exact in double, which keeps the
// subtractions accurate. For the diagonal 2, 3, 4 only the first term remains: 2 * (3 * 4 - 0) =
// 24.
float HxMatrix3::determinant() const
{
    const double a = double(m_m[0][0]) * (double(m_m[1][1]) * m_m[2][2] - double(m_m[1][2]) * m_m[2][1]);
    const double b = double(m_m[0][1]) * (double(m_m[1][0]) * m_m[2][2] - double(m_m[1][2]) * m_m[2][0]);
    const double c = double(m_m[0][2]) * (double(m_m[1][0]) * m_m[2][1] - double(m_m[1][1]) * m_m[2][0]);
    return float(a - b + c);
}

HxMatrix3 HxMatrix3::transposed() const
{
    // Row i of this matrix becomes column i of the result.
    return fromColumns(row(0), row(1), row(2));
}

HxMatrix3 HxMatrix3::inverted(bool *ok) const
{
    // The determinant arrives as a float, so the singular case also covers products outside
    // float's range: a diagonal of three 1e-16 gives 1e-48, which becomes 0, and three 1e13 give
    // infinity.
    const double det = determinant();
    if (det == 0.0 || !std::isfinite(det)) {
        if (ok)
            *ok = false;
        return HxMatrix3();
    }
    const auto m = [this](int r, int c) { return double(m_m[r][c]); };
    const double inv = 1.0 / det;
    // The transposed cofactors divided by the determinant. For the diagonal 2, 4, 5 the
    // determinant is 40, and the first entry is (4 * 5 - 0) / 40 = 0.5, the inverse of 2.
    HxMatrix3 result(float((m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv),
                     float((m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2)) * inv),
                     float((m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inv),
                     float((m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2)) * inv),
                     float((m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inv),
                     float((m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)) * inv),
                     float((m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inv),
                     float((m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)) * inv),
                     float((m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inv));
    if (ok)
        *ok = true;
    return result;
}

bool HxMatrix3::equals(const HxMatrix3 &other, float tolerance) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(m_m[r][c] - other.m_m[r][c]) > tolerance)
                return false;
    return true;
}

HxVec3 HxMatrix3::operator*(const HxVec3 &v) const
{
    return HxVec3(row(0).dot(v), row(1).dot(v), row(2).dot(v));
}

// With column vectors, (A * B) * v applies B first and then A, so the order of the factors
// matters.
HxMatrix3 HxMatrix3::operator*(const HxMatrix3 &other) const
{
    // Filled apart from the operands, so multiplying a matrix by itself reads unchanged values.
    HxMatrix3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m_m[r][c] = row(r).dot(other.column(c));
    return result;
}

HxMatrix3 HxMatrix3::operator*(float s) const
{
    HxMatrix3 result(*this);
    for (auto &r : result.m_m)
        for (float &v : r)
            v *= s;
    return result;
}

bool operator==(const HxMatrix3 &a, const HxMatrix3 &b)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (a.m_m[r][c] != b.m_m[r][c])
                return false;
    return true;
}

QDebug operator<<(QDebug debug, const HxMatrix3 &m)
{
    // Restores the stream's spacing on return, so nospace() does not affect what the caller prints
    // next.
    QDebugStateSaver saver(debug);
    debug.nospace() << "HxMatrix3(" << m.row(0) << ", " << m.row(1) << ", " << m.row(2) << ')';
    return debug;
}
