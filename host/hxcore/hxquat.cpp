#include "hxquat.h"

#include "hxmatrix3.h"

#include <QtCore/QDebug>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Below this cosine of the middle angle the first and third axes line up and
// only their combined angle is defined.
constexpr double kPoleCosine = 1e-6;

struct Mat
{
    double m[3][3];
};

// The ordinary (active, right-handed) rotation matrix of the Hamilton
// quaternion with these components, after making it unit length.
Mat standardMatrix(const HxQuat &q)
{
    double x = q.x, y = q.y, z = q.z, w = q.w;
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    Mat r{};
    if (len == 0.0 || !std::isfinite(len)) {
        r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0;
        return r;
    }
    x /= len;
    y /= len;
    z /= len;
    w /= len;
    r.m[0][0] = 1.0 - 2.0 * (y * y + z * z);
    r.m[0][1] = 2.0 * (x * y - z * w);
    r.m[0][2] = 2.0 * (x * z + y * w);
    r.m[1][0] = 2.0 * (x * y + z * w);
    r.m[1][1] = 1.0 - 2.0 * (x * x + z * z);
    r.m[1][2] = 2.0 * (y * z - x * w);
    r.m[2][0] = 2.0 * (x * z - y * w);
    r.m[2][1] = 2.0 * (y * z + x * w);
    r.m[2][2] = 1.0 - 2.0 * (x * x + y * y);
    return r;
}

// Ordinary rotation matrix about a principal axis.
Mat axisMatrix(int axis, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    Mat r{};
    const int i = axis, j = (axis + 1) % 3, k = (axis + 2) % 3;
    r.m[i][i] = 1.0;
    r.m[j][j] = c;
    r.m[k][k] = c;
    r.m[j][k] = -s;
    r.m[k][j] = s;
    return r;
}

Mat multiply(const Mat &a, const Mat &b)
{
    Mat r{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            for (int n = 0; n < 3; ++n)
                r.m[row][col] += a.m[row][n] * b.m[n][col];
    return r;
}

// Angles (a, b, c) with R = Ri(a) Rj(b) Rk(c) for the order's axes i, j, k,
// b in [-pi/2, pi/2]. At the poles c is taken as thirdAtPole.
void decompose(const Mat &r, const HxRotationOrder &order, double thirdAtPole, double &a, double &b, double &c,
               bool &atPole)
{
    const int i = order.axis(0), j = order.axis(1), k = order.axis(2);
    const double s = order.isCyclic() ? 1.0 : -1.0;
    const double cosB = std::sqrt(r.m[i][i] * r.m[i][i] + r.m[i][j] * r.m[i][j]);
    b = std::atan2(s * r.m[i][k], cosB);
    atPole = cosB < kPoleCosine;
    if (!atPole) {
        a = std::atan2(-s * r.m[j][k], r.m[k][k]);
        c = std::atan2(-s * r.m[i][j], r.m[i][i]);
        return;
    }
    // Ri(a) Rj(b) = R Rk(-c); its column j is Ri(a) e_j = cos(a) e_j + s sin(a) e_k.
    c = thirdAtPole;
    const Mat rest = multiply(r, axisMatrix(k, -c));
    a = std::atan2(s * rest.m[k][j], rest.m[j][j]);
}

double nearestTurn(double angle, double reference)
{
    const double turn = 2.0 * kPi;
    return angle + turn * std::round((reference - angle) / turn);
}

} // namespace

HxQuat HxQuat::fromEuler(const HxRotationOrder &order, const HxVec3 &radians)
{
    HxQuat q;
    q.setValue(order, radians);
    return q;
}

HxQuat HxQuat::fromMatrix(const HxMatrix3 &matrix)
{
    // multVec's matrix is the transpose of the components' ordinary matrix.
    double r[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r[row][col] = matrix(col, row);
    double x, y, z, w;
    const double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s;
        x = (r[2][1] - r[1][2]) / s;
        y = (r[0][2] - r[2][0]) / s;
        z = (r[1][0] - r[0][1]) / s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]);
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25 * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    } else if (r[1][1] > r[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]);
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25 * s;
        z = (r[1][2] + r[2][1]) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]);
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25 * s;
    }
    HxQuat q{float(x), float(y), float(z), float(w)};
    q.normalize();
    return q;
}

void HxQuat::setValue(float qx, float qy, float qz, float qw, bool normalizeIt)
{
    x = qx;
    y = qy;
    z = qz;
    w = qw;
    if (normalizeIt)
        normalize();
}

void HxQuat::setValue(const HxVec3 &axis, float radians)
{
    const double len = axis.length();
    if (len == 0.0 || !std::isfinite(len)) {
        *this = HxQuat();
        return;
    }
    const double half = 0.5 * double(radians);
    const double s = std::sin(half) / len;
    x = float(axis.x * s);
    y = float(axis.y * s);
    z = float(axis.z * s);
    w = float(std::cos(half));
}

void HxQuat::setValue(const HxRotationOrder &order, const HxVec3 &radians)
{
    // A channel angle turns vectors right-handed, which setValue(axis, angle)
    // does for the negated angle.
    HxQuat result;
    for (int step = 0; step < 3; ++step) {
        const int axis = order.axis(step);
        result = result * HxQuat(HxVec3::axis(axis), -radians[axis]);
    }
    *this = result;
}

void HxQuat::getValue(float &qx, float &qy, float &qz, float &qw) const
{
    qx = x;
    qy = y;
    qz = z;
    qw = w;
}

void HxQuat::getValue(HxVec3 &axis, float &radians) const
{
    double vx = x, vy = y, vz = z, vw = w;
    if (vw < 0.0) {
        vx = -vx;
        vy = -vy;
        vz = -vz;
        vw = -vw;
    }
    const double s = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (s == 0.0 || !std::isfinite(s)) {
        axis = HxVec3::xAxis();
        radians = 0.0f;
        return;
    }
    axis = HxVec3(float(vx / s), float(vy / s), float(vz / s));
    radians = float(2.0 * std::atan2(s, vw));
}

void HxQuat::getValue(const HxRotationOrder &order, HxVec3 &radians) const
{
    // The components' ordinary matrix is Ri(-a) Rj(-b) Rk(-c) for the channel
    // angles (a, b, c): decompose it and negate.
    double a, b, c;
    bool atPole;
    decompose(standardMatrix(*this), order, 0.0, a, b, c, atPole);
    radians = HxVec3();
    radians[order.axis(0)] = float(-a);
    radians[order.axis(1)] = float(-b);
    radians[order.axis(2)] = float(-c);
}

HxVec3 HxQuat::getEulerNear(const HxRotationOrder &order, const HxVec3 &reference) const
{
    // Worked in the negated angles of the components' matrix (see getValue).
    const int i = order.axis(0), j = order.axis(1), k = order.axis(2);
    const double refA = -double(reference[i]), refB = -double(reference[j]), refC = -double(reference[k]);
    double a, b, c;
    bool atPole;
    decompose(standardMatrix(*this), order, refC, a, b, c, atPole);

    // The other decomposition of the same rotation: (a + pi, pi - b, c + pi).
    double candidates[2][3] = {{a, b, c}, {a + kPi, kPi - b, c + kPi}};
    const int count = atPole ? 1 : 2;
    int best = 0;
    double bestDistance = 0.0;
    for (int n = 0; n < count; ++n) {
        double *angles = candidates[n];
        angles[0] = nearestTurn(angles[0], refA);
        angles[1] = nearestTurn(angles[1], refB);
        angles[2] = atPole ? refC : nearestTurn(angles[2], refC);
        const double distance = (angles[0] - refA) * (angles[0] - refA) + (angles[1] - refB) * (angles[1] - refB)
            + (angles[2] - refC) * (angles[2] - refC);
        if (n == 0 || distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    HxVec3 result;
    result[i] = float(-candidates[best][0]);
    result[j] = float(-candidates[best][1]);
    result[k] = float(-candidates[best][2]);
    return result;
}

HxVec3 HxQuat::multVec(const HxVec3 &v) const
{
    // conj(q) v q is the ordinary rotation by p = conj(q) = (w, u), scaled by
    // |q|^2: p v conj(p) = (w^2 - u.u) v + 2 (u.v) u + 2 w (u x v). Dividing
    // by |q|^2 turns by the unit quaternion, as the matrix form does; called
    // for every world transform, so without the matrix and its square root.
    const double w = this->w, ux = -double(x), uy = -double(y), uz = -double(z);
    const double n = w * w + ux * ux + uy * uy + uz * uz;
    if (n == 0.0 || !std::isfinite(n))
        return v;
    const double vx = v.x, vy = v.y, vz = v.z;
    const double a = w * w - (ux * ux + uy * uy + uz * uz);
    const double b = 2.0 * (ux * vx + uy * vy + uz * vz);
    const double c = 2.0 * w;
    const double inv = 1.0 / n;
    return HxVec3(float((a * vx + b * ux + c * (uy * vz - uz * vy)) * inv),
                  float((a * vy + b * uy + c * (uz * vx - ux * vz)) * inv),
                  float((a * vz + b * uz + c * (ux * vy - uy * vx)) * inv));
}

HxMatrix3 HxQuat::toMatrix() const
{
    const Mat r = standardMatrix(*this);
    return HxMatrix3(float(r.m[0][0]), float(r.m[1][0]), float(r.m[2][0]), float(r.m[0][1]), float(r.m[1][1]),
                     float(r.m[2][1]), float(r.m[0][2]), float(r.m[1][2]), float(r.m[2][2]));
}

HxQuat HxQuat::inverse() const
{
    const double n = double(x) * x + double(y) * y + double(z) * z + double(w) * w;
    if (n == 0.0 || !std::isfinite(n))
        return HxQuat();
    return HxQuat(float(-x / n), float(-y / n), float(-z / n), float(w / n));
}

float HxQuat::length() const
{
    return float(std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w));
}

float HxQuat::normalize()
{
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (len == 0.0 || !std::isfinite(len)) {
        *this = HxQuat();
        return float(len);
    }
    x = float(x / len);
    y = float(y / len);
    z = float(z / len);
    w = float(w / len);
    return float(len);
}

HxQuat HxQuat::normalized() const
{
    HxQuat q(*this);
    q.normalize();
    return q;
}

bool HxQuat::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

bool HxQuat::equals(const HxQuat &o, float tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance
        && std::fabs(w - o.w) <= tolerance;
}

bool HxQuat::equalsRotation(const HxQuat &other, float tolerance) const
{
    return normalized().equals(other.normalized(), tolerance) || normalized().equals(-other.normalized(), tolerance);
}

HxQuat HxQuat::operator*(const HxQuat &b) const
{
    const HxQuat &a = *this;
    return HxQuat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

QDebug operator<<(QDebug debug, const HxQuat &q)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "HxQuat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
    return debug;
}
