/*
 * Derives matrices, picking rays and screen positions from the node's world transform and a few
 * projection values, computing them anew on each request. lookAt() and orbit() work in yaw and
 * pitch and end in place(), whereas pan(), zoom() and frame() keep the rotation and move the eye.
 * The focus point is not stored but follows from position, forward axis and focus distance, so
 * orbit() and zoom() read it before they change any of these.
 */
#include "hxcamera.h"

#include "hxbox3.h"
#include "hxfloatproperty.h"
#include "hxundostack.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
// Short of 90 degrees, because looking straight up or down leaves no horizontal direction from
// which directionAngles() could read the yaw.
constexpr double kMaxPitch = 89.0 * kRadiansPerDegree;
constexpr float kMinFocusDistance = 1e-3f;

// Camera moves must not end up in an undo step a tool happens to hold open.
class RecordingPause
{
public:
    RecordingPause() { hxUndoStack()->suspendRecording(); }
    ~RecordingPause() { hxUndoStack()->resumeRecording(); }
    RecordingPause(const RecordingPause &) = delete;
    RecordingPause &operator=(const RecordingPause &) = delete;
};

struct Vec
{
    double x, y, z;
};

Vec toVec(const HxVec3 &v)
{
    return {double(v.x), double(v.y), double(v.z)};
}

// The camera's rotation as rows of the world-to-eye matrix (the transpose of
// the rotation that carries eye axes into the world).
struct Basis
{
    Vec right, up, back;

    explicit Basis(const HxQuat &rotation)
    {
        right = toVec(rotation.multVec(HxVec3::xAxis()));
        up = toVec(rotation.multVec(HxVec3::yAxis()));
        back = toVec(rotation.multVec(HxVec3::zAxis()));
    }
};

double dot(const Vec &a, const Vec &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Level rotation looking along yaw / pitch (radians): yaw 0, pitch 0 looks
// down world -Z; pitch turns about the camera's X first, then yaw about world Y.
HxQuat levelRotation(double yaw, double pitch)
{
    // setValue(axis, angle) turns vectors by -angle, hence the signs.
    return HxQuat(HxVec3::xAxis(), float(-pitch)) * HxQuat(HxVec3::yAxis(), float(-yaw));
}

// Expects a unit vector. Yaw grows to the left: (0, 0, -1) gives yaw 0 and (-1, 0, 0) gives yaw
// +90 degrees. orbit() builds its forward vector with the inverse formula, so the signs in both
// must change together.
void directionAngles(const HxVec3 &forward, double &yaw, double &pitch)
{
    const Vec f = toVec(forward);
    // Rounding can leave a unit vector's y just beyond 1, for which asin would return NaN.
    pitch = std::asin(std::max(-1.0, std::min(1.0, f.y)));
    yaw = std::atan2(-f.x, -f.z);
}

} // namespace

struct HxCamera::Private
{
    float fieldOfView = 45.0f;
    float nearPlane = 1.0f;
    float farPlane = 10000.0f;
    float focusDistance = 400.0f;
};

HxCamera::HxCamera(const QString &name, QObject *parent)
    : HxNode(name, name)
    , d(new Private)
{
    setParent(parent);
    // Looking around never hits a limit.
    const QList<HxFloatProperty *> channels = {getXPosControl(), getYPosControl(), getZPosControl(),
                                               getXRotControl(), getYRotControl(), getZRotControl()};
    for (HxFloatProperty *channel : channels)
        channel->setIsClamped(false);
    // Passes on changes of the node's transform, which is why setPosition() and setRotation() emit
    // nothing themselves.
    connect(this, &HxNode::transformChanged, this, &HxCamera::cameraChanged);
    // A little above a standing figure's middle, in front of it.
    lookAt(HxVec3(0.0f, 150.0f, 400.0f), HxVec3(0.0f, 90.0f, 0.0f));
}

HxCamera::~HxCamera()
{
    delete d;
}

void HxCamera::setPosition(const HxVec3 &position)
{
    RecordingPause pause;
    setWSPos(position);
}

void HxCamera::setRotation(const HxQuat &rotation)
{
    RecordingPause pause;
    setWSRot(rotation.normalized());
}

// Sets a rotation without roll, then the position, under a single recording pause. The pitch is
// clamped and the yaw wrapped to half a turn either way, so 200 degrees becomes -160.
void HxCamera::place(const HxVec3 &position, double yaw, double pitch)
{
    pitch = std::max(-kMaxPitch, std::min(kMaxPitch, pitch));
    yaw = std::remainder(yaw, 2.0 * kPi);
    RecordingPause pause;
    setWSRot(levelRotation(yaw, pitch));
    setWSPos(position);
}

void HxCamera::lookAt(const HxVec3 &eye, const HxVec3 &target)
{
    HxVec3 direction = target - eye;
    const float distance = direction.normalize();
    // The negated test catches a NaN distance as well as zero. Nothing has been modified yet, so a
    // refused call leaves the camera as it was.
    if (!(distance > 0.0f) || !eye.isFinite() || !target.isFinite())
        return;
    double yaw = 0.0;
    double pitch = 0.0;
    directionAngles(direction, yaw, pitch);
    // Stored before place() moves the node, so that a listener reacting to the move already reads
    // the new focus distance.
    d->focusDistance = std::max(distance, kMinFocusDistance);
    place(eye, yaw, pitch);
    // Needed even when the transform stays the same: a target farther along the current line of
    // sight alters only the focus distance.
    Q_EMIT cameraChanged();
}

HxVec3 HxCamera::getForward() const
{
    return getWSRot().multVec(HxVec3(0.0f, 0.0f, -1.0f));
}

HxVec3 HxCamera::getRight() const
{
    return getWSRot().multVec(HxVec3::xAxis());
}

HxVec3 HxCamera::getUp() const
{
    return getWSRot().multVec(HxVec3::yAxis());
}

HxVec3 HxCamera::getFocusPoint() const
{
    // Being derived, the focus travels with the camera in pan() and swings around the eye in
    // setRotation().
    return getPosition() + getForward() * d->focusDistance;
}

float HxCamera::getFocusDistance() const
{
    return d->focusDistance;
}

void HxCamera::setFocusDistance(float distance)
{
    if (!std::isfinite(distance))
        return;
    // Moves the focus point along the line of sight; the camera itself stays in place.
    d->focusDistance = std::max(distance, kMinFocusDistance);
    Q_EMIT cameraChanged();
}

float HxCamera::getFieldOfView() const
{
    return d->fieldOfView;
}

void HxCamera::setFieldOfView(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    const float clamped = std::max(1.0f, std::min(170.0f, degrees));
    // Compares the clamped value, so asking for 200 degrees when already at 170 emits no signal.
    if (clamped == d->fieldOfView)
        return;
    d->fieldOfView = clamped;
    Q_EMIT cameraChanged();
}

float HxCamera::getNearPlane() const
{
    return d->nearPlane;
}

float HxCamera::getFarPlane() const
{
    return d->farPlane;
}

void HxCamera::setClipPlanes(float nearPlane, float farPlane)
{
    // The planes are taken as a pair or not at all. The negated comparisons also turn away NaN.
    if (!(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane))
        return;
    d->nearPlane = nearPlane;
    d->farPlane = farPlane;
    Q_EMIT cameraChanged();
}

void HxCamera::orbit(float yawDegrees, float pitchDegrees)
{
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees))
        return;
    // Must be read before the turn, since it depends on the current rotation.
    const HxVec3 focus = getFocusPoint();
    double yaw = 0.0;
    double pitch = 0.0;
    directionAngles(getForward(), yaw, pitch);
    yaw += double(yawDegrees) * kRadiansPerDegree;
    // Subtracted because a camera that rises around the focus has to look further down. From yaw
    // 0, pitch 0 and distance 400, a pitch of 30 gives -30, which puts the eye 200 above the focus
    // and about 346 away along +Z.
    pitch -= double(pitchDegrees) * kRadiansPerDegree;
    // place() clamps too, but the eye position below is computed from this pitch; without the
    // clamp here, position and rotation would disagree at the limit and the focus would drift.
    pitch = std::max(-kMaxPitch, std::min(kMaxPitch, pitch));
    const double cp = std::cos(pitch);
    const HxVec3 forward(float(-cp * std::sin(yaw)), float(std::sin(pitch)), float(-cp * std::cos(yaw)));
    place(focus - forward * d->focusDistance, yaw, pitch);
}

void HxCamera::pan(float right, float up)
{
    if (!std::isfinite(right) || !std::isfinite(up))
        return;
    setPosition(getPosition() + getRight() * right + getUp() * up);
}

void HxCamera::zoom(float factor)
{
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return;
    const HxVec3 focus = getFocusPoint();
    // Half the far plane caps the distance, so zooming out cannot carry the focus past the clip
    // range: with a far plane of 10000 it stops at 5000.
    const float distance = std::max(kMinFocusDistance, std::min(d->focusDistance * factor, 0.5f * d->farPlane));
    d->focusDistance = distance;
    setPosition(focus - getForward() * distance);
    Q_EMIT cameraChanged();
}

void HxCamera::frame(const HxBox3 &box, float aspect)
{
    if (box.isEmpty())
        return;
    // Half the diagonal is the radius of the sphere around the box, so the fit holds from any
    // direction. The floor of 1 keeps a box of zero size from pulling the eye onto its centre.
    const float radius = std::max(0.5f * box.getSize().length(), 1.0f);
    const double halfHeight = 0.5 * double(d->fieldOfView) * kRadiansPerDegree;
    // The horizontal half angle follows from the vertical one through the tangent, not by scaling
    // the angle itself. The smaller of the two decides the fit.
    const double halfWidth = std::atan(std::tan(halfHeight) * std::max(double(aspect), 1e-3));
    const double half = std::min(halfHeight, halfWidth);
    // The sine places the eye where the edges of the view just touch the sphere. With radius 100
    // and a 45 degree field, aspect 1 gives about 261, while aspect 0.5 narrows the half angle to
    // about 11.7 degrees and gives about 493.
    const float distance = float(radius / std::sin(half));
    d->focusDistance = std::max(distance, kMinFocusDistance);
    setPosition(box.getCenter() - getForward() * d->focusDistance);
    Q_EMIT cameraChanged();
}

float HxCamera::worldUnitsPerPixel(float depth, int viewportHeight) const
{
    if (viewportHeight <= 0)
        return 0.0f;
    const double halfHeight = 0.5 * double(d->fieldOfView) * kRadiansPerDegree;
    // The visible height at that depth divided by the pixel rows: depth 400, 45 degrees and 800
    // rows give about 0.41. Depth is measured along the viewing axis, as project() reports it.
    return float(2.0 * double(depth) * std::tan(halfHeight) / viewportHeight);
}

QMatrix4x4 HxCamera::getViewMatrix() const
{
    const Basis b(getWSRot());
    const Vec p = toVec(getPosition());
    // The constructor takes its values row by row. The last column moves the eye to the origin
    // before the axes are applied.
    return QMatrix4x4(float(b.right.x), float(b.right.y), float(b.right.z), float(-dot(b.right, p)),
                      float(b.up.x), float(b.up.y), float(b.up.z), float(-dot(b.up, p)),
                      float(b.back.x), float(b.back.y), float(b.back.z), float(-dot(b.back, p)),
                      0.0f, 0.0f, 0.0f, 1.0f);
}

QMatrix4x4 HxCamera::getProjectionMatrix(float aspect) const
{
    QMatrix4x4 m;
    // A zero, negative or NaN aspect falls back to a square view.
    m.perspective(d->fieldOfView, aspect > 0.0f ? aspect : 1.0f, d->nearPlane, d->farPlane);
    return m;
}

// The inverse of project(). The position is used as given, with no half-pixel shift, and on false
// both outputs are left untouched.
bool HxCamera::getRay(const QPointF &widgetPos, const QSize &size, HxVec3 &origin, HxVec3 &direction) const
{
    if (size.isEmpty())
        return false;
    const double w = size.width();
    const double h = size.height();
    const double tanHalf = std::tan(0.5 * double(d->fieldOfView) * kRadiansPerDegree);
    // Maps the widget to -1..1 and scales it to the view plane one unit ahead. In an 800 x 600
    // view, (400, 300) gives 0, 0 and so the forward axis. The y term is flipped because widget y
    // runs downwards.
    const double ex = (2.0 * widgetPos.x() / w - 1.0) * tanHalf * (w / h);
    const double ey = (1.0 - 2.0 * widgetPos.y() / h) * tanHalf;
    const Basis b(getWSRot());
    // Eye direction (ex, ey, -1) in world axes.
    Vec dir = {b.right.x * ex + b.up.x * ey - b.back.x, b.right.y * ex + b.up.y * ey - b.back.y,
               b.right.z * ex + b.up.z * ey - b.back.z};
    const double length = std::sqrt(dot(dir, dir));
    if (!(length > 0.0))
        return false;
    direction = HxVec3(float(dir.x / length), float(dir.y / length), float(dir.z / length));
    origin = getPosition();
    return true;
}

bool HxCamera::project(const HxVec3 &world, const QSize &size, QPointF &widgetPos, float *depth) const
{
    if (size.isEmpty())
        return false;
    const Basis b(getWSRot());
    const Vec p = toVec(getPosition());
    const Vec v = {double(world.x) - p.x, double(world.y) - p.y, double(world.z) - p.z};
    // The back axis points away from the view, so its negated dot product is positive for points
    // in front.
    const double ahead = -dot(b.back, v);
    // Also prevents a division by almost zero below. Nothing else is tested: a point outside the
    // view or the clip planes still succeeds, with a position that may lie outside the widget.
    if (!(ahead > 1e-6))
        return false;
    const double w = size.width();
    const double h = size.height();
    const double tanHalf = std::tan(0.5 * double(d->fieldOfView) * kRadiansPerDegree);
    const double nx = dot(b.right, v) / ahead / (tanHalf * (w / h));
    const double ny = dot(b.up, v) / ahead / tanHalf;
    // With the eye at the origin, unrotated, a 90 degree field and an 800 x 600 view, the point
    // (100, 0, -200) has nx 0.375 and lands at (550, 300).
    widgetPos = QPointF((nx + 1.0) * 0.5 * w, (1.0 - ny) * 0.5 * h);
    if (depth)
        *depth = float(ahead);
    return true;
}
