/*
 * Turns a mouse position into a world point for a running drag. getHitPoint() builds a ray from
 * the drag viewport's camera and meets it with a line, an axis plane or the camera-facing plane,
 * chosen by m_pickedPart and anchored at m_dragPoint. Subclasses must set that state before
 * calling it. The geometry runs in double precision and returns to float at the end.
 */
#include "hxtransformtool.h"

#include "hx3dviewport.h"
#include "hxcamera.h"
#include "hxnode.h"
#include "hxundostackhold.h"

#include <cmath>

namespace {

// Rays nearly parallel to the line or plane give no usable point.
constexpr double kParallel = 1e-6;

struct Vec
{
    double x = 0.0, y = 0.0, z = 0.0;
    Vec() = default;
    Vec(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}
    explicit Vec(const HxVec3 &v) : x(v.x), y(v.y), z(v.z) {}
    HxVec3 toHx() const { return HxVec3(float(x), float(y), float(z)); }
    Vec operator+(const Vec &o) const { return Vec(x + o.x, y + o.y, z + o.z); }
    Vec operator-(const Vec &o) const { return Vec(x - o.x, y - o.y, z - o.z); }
    Vec operator*(double s) const { return Vec(x * s, y * s, z * s); }
    double dot(const Vec &o) const { return x * o.x + y * o.y + z * o.z; }
    Vec cross(const Vec &o) const { return Vec(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    double length() const { return std::sqrt(dot(*this)); }
    // Answers false and leaves the vector unchanged when its length is zero, infinite or not a
    // number; the negated comparison catches the last case.
    bool normalize()
    {
        const double l = length();
        if (!(l > 0.0) || !std::isfinite(l))
            return false;
        x /= l;
        y /= l;
        z /= l;
        return true;
    }
};

// Where the ray meets the plane through point with the given unit normal;
// false when it runs along the plane or meets it behind the eye or beyond
// reach (a plane seen almost edge-on would throw the point far away).
bool intersectPlane(const Vec &origin, const Vec &direction, const Vec &point, const Vec &normal, double reach,
                    Vec &hit)
{
    const double denominator = direction.dot(normal);
    if (std::fabs(denominator) < kParallel)
        return false;
    const double t = (point - origin).dot(normal) / denominator;
    // Written as negated comparisons so that a t that is not a number is rejected too.
    if (!(t > 0.0) || !(t <= reach))
        return false;
    hit = origin + direction * t;
    return true;
}

} // namespace

HxTransformTool::HxTransformTool(const QString &toolName, QObject *parent)
    : HxPickTool(toolName, parent)
{
}

HxTransformTool::~HxTransformTool()
{
    delete m_undoHold;
}

void HxTransformTool::mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier)
{
    HxPickTool::mouseOver(viewport, event, modifier);
}

HxVec3 HxTransformTool::getHitPoint(int x, int y, float &u, float &v)
{
    // Cleared first, so each early return below leaves both at 0. Those returns answer the last
    // hit, which keeps the dragged point where it is.
    u = 0.0f;
    v = 0.0f;
    Hx3DViewport *viewport = m_dragViewport.data();
    HxCamera *camera = viewport ? viewport->getCamera() : nullptr;
    HxVec3 rayOrigin;
    HxVec3 rayDirection;
    // The half pixel aims the ray through the pixel's centre. A missing viewport leaves camera
    // null, so viewport is not dereferenced then.
    if (!camera || !camera->getRay(QPointF(x + 0.5, y + 0.5), viewport->size(), rayOrigin, rayDirection))
        return m_currentHit;
    const Vec origin(rayOrigin);
    const Vec direction(rayDirection);
    const Vec point(m_dragPoint);
    const double reach = camera->getFarPlane();

    Vec hit;
    Vec first;
    Vec second;
    if (m_pickedPart >= 6 && m_pickedPart <= 8) {
        Vec axis(m_axes[m_pickedPart - 6]);
        if (!axis.normalize())
            return m_currentHit;
        // The point of the line nearest to the ray.
        const Vec w = point - origin;
        // With unit vectors, s is the distance along the axis from m_dragPoint to the point
        // closest to the ray. For a drag point at the origin, the x axis and a ray from (3, 0, 10)
        // towards -z, b is 0, w.dot(axis) is -3 and s is 3.
        const double b = axis.dot(direction);
        const double denominator = 1.0 - b * b;
        // This is the squared sine of the angle between axis and ray; near zero, the axis points
        // along the view and s would be unstable.
        if (denominator < kParallel)
            return m_currentHit;
        const double s = (b * w.dot(direction) - w.dot(axis)) / denominator;
        if (!(std::fabs(s) <= reach))
            return m_currentHit;
        hit = point + axis * s;
        u = float(s);
        return hit.toHx();
    }
    if (m_pickedPart >= 9 && m_pickedPart <= 11) {
        const int i = m_pickedPart - 9;
        first = Vec(m_axes[i]);
        // The modulo wraps the last pair: part 11 has i = 2 and combines m_axes[2] with m_axes[0].
        second = Vec(m_axes[(i + 1) % 3]);
        Vec normal = first.cross(second);
        // Parallel axes span no plane; their cross product is zero and fails to normalize.
        if (!first.normalize() || !second.normalize() || !normal.normalize())
            return m_currentHit;
        if (!intersectPlane(origin, direction, point, normal, reach, hit))
            return m_currentHit;
    } else {
        // A free drag moves in the plane facing the camera.
        first = Vec(camera->getRight());
        second = Vec(camera->getUp());
        const Vec normal = Vec(camera->getForward()) * -1.0;
        if (!intersectPlane(origin, direction, point, normal, reach, hit))
            return m_currentHit;
    }
    const Vec offset = hit - point;
    u = float(offset.dot(first));
    v = float(offset.dot(second));
    return hit.toHx();
}
