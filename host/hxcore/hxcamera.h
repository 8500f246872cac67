#pragma once

#include "hxglobal.h"
#include "hxnode.h"

#include <QtCore/QPointF>
#include <QtCore/QSize>
#include <QtGui/QMatrix4x4>

class HxBox3;

// The eye of a 3D viewport: a node whose world position and rotation place
// the camera (it looks along its local -Z with +Y up, the GL convention), with
// a vertical field of view and clip planes for a perspective projection.
//
// Cameras belong to viewports, not to the scene: moving one is no scene edit,
// so its channels are written with undo recording suspended.
//
// Orbiting keeps the camera level (no roll) and turns it about its focus
// point, which lies getFocusDistance() in front of it.
//
// Pixel positions are widget coordinates (x right, y down, in logical
// pixels); a mouse position (x, y) stands for the pixel centre
// (x + 0.5, y + 0.5).
class HXCORE_EXPORT HxCamera : public HxNode
{
    Q_OBJECT
public:
    explicit HxCamera(const QString &name = QStringLiteral("Camera"), QObject *parent = nullptr);
    ~HxCamera() override;

    // Placement
    HxVec3 getPosition() const { return getWSPos(); }
    void setPosition(const HxVec3 &position);
    // The world rotation (what getWSRot() answers afterwards).
    void setRotation(const HxQuat &rotation);
    // Places the camera at eye looking at target, level; the focus point
    // becomes target. Does nothing when the two coincide.
    void lookAt(const HxVec3 &eye, const HxVec3 &target);
    HxVec3 getForward() const;
    HxVec3 getRight() const;
    HxVec3 getUp() const;

    HxVec3 getFocusPoint() const;
    float getFocusDistance() const;
    // At least a small positive distance.
    void setFocusDistance(float distance);

    // Projection. The field of view is the vertical one, in degrees, kept
    // within [1, 170]; the clip planes satisfy 0 < near < far.
    float getFieldOfView() const;
    void setFieldOfView(float degrees);
    float getNearPlane() const;
    float getFarPlane() const;
    void setClipPlanes(float nearPlane, float farPlane);

    // Navigation. orbit turns about the focus point (positive yaw turns the
    // camera to its right around the focus, positive pitch raises it); the
    // pitch stays within (-89, 89) degrees. pan moves camera and focus along
    // the camera's right and up axes by world distances. zoom scales the
    // distance to the focus (factor > 0).
    void orbit(float yawDegrees, float pitchDegrees);
    void pan(float right, float up);
    void zoom(float factor);
    // Aims at the box's centre from the current direction, near enough for
    // the box to fill a view of the given aspect (width / height).
    void frame(const HxBox3 &box, float aspect = 1.0f);
    // The world length of one pixel at the given depth in a view of the
    // given height.
    float worldUnitsPerPixel(float depth, int viewportHeight) const;

    // The matrices a viewport loads: world to eye, and eye to clip space
    // for a view of the given aspect (width / height).
    QMatrix4x4 getViewMatrix() const;
    QMatrix4x4 getProjectionMatrix(float aspect) const;

    // The ray from the eye through a widget position of a view of the given
    // size; direction has unit length. False for an empty size.
    bool getRay(const QPointF &widgetPos, const QSize &size, HxVec3 &origin, HxVec3 &direction) const;
    // Where a world point shows in a view of the given size, and its distance
    // in front of the eye. False for a point at or behind the eye plane.
    bool project(const HxVec3 &world, const QSize &size, QPointF &widgetPos, float *depth = nullptr) const;

Q_SIGNALS:
    // Placement or projection changed.
    void cameraChanged();

private:
    void place(const HxVec3 &position, double yaw, double pitch);

    struct Private;
    Private *d;
};
