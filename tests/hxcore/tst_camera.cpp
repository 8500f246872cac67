// The viewport camera: placement, navigation, rays and projection agreeing
// with its matrices, and camera moves staying out of undo.

#include <hxcamera.h>
#include <hxundostack.h>
#include <hxundostackhold.h>

#include <QtCore/QLineF>
#include <QtTest/QtTest>

#include <cmath>

namespace {

// Compares element by element with an absolute tolerance of 1e-4, since recomputed matrices may
// differ by float rounding.
bool sameMatrix(const QMatrix4x4 &a, const QMatrix4x4 &b)
{
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.constData()[i] - b.constData()[i]) > 1e-4f)
            return false;
    }
    return true;
}

} // namespace

class TestCamera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rayAndProjection_data();
    void rayAndProjection();
    void orbitKeepsFocus();
    void movesAreNoUndoStep();
    void refusesBadValues();
};

// The rows vary direction, field of view and aspect ratio together; at 4:3, 3:1 and 2:7 a mix-up
// of width and height shows.
void TestCamera::rayAndProjection_data()
{
    QTest::addColumn<HxVec3>("eye");
    QTest::addColumn<HxVec3>("target");
    QTest::addColumn<float>("fov");
    QTest::addColumn<QSize>("size");

    QTest::newRow("front") << HxVec3(0, 90, 400) << HxVec3(0, 90, 0) << 45.0f << QSize(640, 480);
    QTest::newRow("from above, wide") << HxVec3(-50, 300, 80) << HxVec3(10, 0, -20) << 70.0f << QSize(900, 300);
    QTest::newRow("from behind, tall") << HxVec3(20, 50, -200) << HxVec3(0, 60, 0) << 30.0f << QSize(200, 700);
}

void TestCamera::rayAndProjection()
{
    QFETCH(HxVec3, eye);
    QFETCH(HxVec3, target);
    QFETCH(float, fov);
    QFETCH(QSize, size);

    HxCamera camera;
    camera.setFieldOfView(fov);
    camera.lookAt(eye, target);
    QVERIFY(camera.getPosition().equals(eye, 1e-3f));
    QVERIFY(camera.getFocusPoint().equals(target, 1e-2f));
    // Level: the camera's right axis stays horizontal.
    QVERIFY(std::fabs(camera.getRight().y) < 1e-5f);

    // The target shows in the middle.
    QPointF shown;
    float depth = 0.0f;
    QVERIFY(camera.project(target, size, shown, &depth));
    QVERIFY(QLineF(shown, QPointF(size.width() / 2.0, size.height() / 2.0)).length() < 1e-3);
    // Depth is a distance in scene units, not a 0 to 1 buffer value: in the first row the eye is
    // 400 away from the target, so depth must be 400.
    QVERIFY(std::fabs(depth - (target - eye).length()) < 1e-2f);

    // Rays and projection agree, and with the matrices.
    const QMatrix4x4 clip = camera.getProjectionMatrix(float(size.width()) / size.height()) * camera.getViewMatrix();
    for (const QPointF &pixel : {QPointF(0.5, 0.5), QPointF(size.width() - 3.25, 17.0), QPointF(100.0, 200.5)}) {
        HxVec3 origin;
        HxVec3 direction;
        QVERIFY(camera.getRay(pixel, size, origin, direction));
        QVERIFY(std::fabs(direction.length() - 1.0f) < 1e-5f);
        // A point along the ray must project back to the pixel the ray was cast from, whatever its
        // distance; 250 units is one sample.
        const HxVec3 far = origin + direction * 250.0f;
        QVERIFY(camera.project(far, size, shown, &depth));
        QVERIFY(QLineF(shown, pixel).length() < 1e-2);
        // QMatrix4x4::map divides by w, so x and y run from -1 to 1 inside the view. Pixel y grows
        // downwards while this y grows upwards, hence 1 - y: on 640 x 480, (0, 0) becomes pixel
        // (320, 240) and (-1, 1) becomes (0, 0).
        const QVector3D ndc = clip.map(QVector3D(far.x, far.y, far.z));
        const QPointF fromMatrix((ndc.x() + 1.0) * 0.5 * size.width(), (1.0 - ndc.y()) * 0.5 * size.height());
        QVERIFY(QLineF(fromMatrix, pixel).length() < 1e-2);
    }
    // Behind the eye nothing shows.
    QVERIFY(!camera.project(eye - camera.getForward() * 10.0f, size, shown));
}

void TestCamera::orbitKeepsFocus()
{
    HxCamera camera;
    camera.lookAt(HxVec3(0, 100, 300), HxVec3(0, 100, 0));
    const HxVec3 focus = camera.getFocusPoint();
    camera.orbit(90.0f, 0.0f);
    // A quarter turn to the right: the camera now looks from +X.
    QVERIFY(camera.getPosition().equals(HxVec3(300, 100, 0), 1e-2f));
    QVERIFY(camera.getFocusPoint().equals(focus, 1e-2f));
    // Pitch stops short of the pole.
    camera.orbit(0.0f, 200.0f);
    // A pitch of 200 degrees would carry the camera over the top. It has to stop while still above
    // the focus and looking almost straight down; at exactly -1 the view direction would be
    // parallel to the vertical axis and fix no sideways direction.
    QVERIFY(camera.getPosition().y > focus.y);
    QVERIFY(camera.getForward().y > -1.0f && camera.getForward().y < -0.99f);
    QVERIFY(camera.getFocusPoint().equals(focus, 1e-2f));
    camera.zoom(0.5f);
    // The factor scales the distance to the focus: 300 * 0.5 = 150.
    QVERIFY(std::fabs((camera.getPosition() - focus).length() - 150.0f) < 1e-2f);
    camera.pan(10.0f, 0.0f);
    // Unlike orbit and zoom, a pan carries the focus along, here 10 units on the camera's right
    // axis.
    QVERIFY(camera.getFocusPoint().equals(focus + camera.getRight() * 10.0f, 1e-2f));
}

void TestCamera::movesAreNoUndoStep()
{
    HxUndoStack *stack = hxUndoStack();
    stack->clear();
    HxCamera camera;
    camera.lookAt(HxVec3(0, 100, 300), HxVec3(0, 100, 0));
    {
        HxUndoStackHold hold;
        camera.orbit(30.0f, 10.0f);
        camera.zoom(0.7f);
        hold.accept(QStringLiteral("Step"));
    }
    // The accepted hold makes one step although only the camera moved inside it; undoing that step
    // must leave the view where the moves put it.
    QCOMPARE(stack->count(), 1);
    const QMatrix4x4 moved = camera.getViewMatrix();
    stack->undo();
    QVERIFY(sameMatrix(camera.getViewMatrix(), moved));
    stack->clear();
}

void TestCamera::refusesBadValues()
{
    HxCamera camera;
    camera.lookAt(HxVec3(0, 100, 300), HxVec3(0, 100, 0));
    const QMatrix4x4 view = camera.getViewMatrix();
    // The spy starts after the valid lookAt, so its count covers only the refused calls: eye equal
    // to target, a zoom factor of zero or less, NaN, infinity, and clip planes in falling order or
    // starting at zero.
    QSignalSpy changes(&camera, &HxCamera::cameraChanged);
    camera.lookAt(HxVec3(1, 2, 3), HxVec3(1, 2, 3));
    camera.zoom(0.0f);
    camera.zoom(-2.0f);
    camera.orbit(std::nanf(""), 0.0f);
    camera.pan(INFINITY, 0.0f);
    camera.setClipPlanes(10.0f, 5.0f);
    camera.setClipPlanes(0.0f, 5.0f);
    QVERIFY(sameMatrix(camera.getViewMatrix(), view));
    QCOMPARE(changes.count(), 0);
    // The field of view is clamped instead of refused: 500 becomes 170 and 0 becomes 1.
    camera.setFieldOfView(500.0f);
    QCOMPARE(camera.getFieldOfView(), 170.0f);
    camera.setFieldOfView(0.0f);
    QCOMPARE(camera.getFieldOfView(), 1.0f);
}

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"
