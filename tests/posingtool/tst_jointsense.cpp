// The sense of the rig's joints, asked of the physics engine itself: a
// positive rotation channel is a right-handed turn of the bone about its own
// axis, which the engine's hinge and angular motor read as a negative angle;
// the rig's reversed stops and motor angles must agree with that reading, or
// a stop pushes the bone further out instead of holding it.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposingtool.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfloatproperty.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxundostack.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>

#include <cmath>

namespace {

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

struct Range
{
    float min;
    float max;
};

// The channel values at which the rig's stops sit: the limits shrunk to 90 %
// about their middle.
Range stopRange(float min, float max)
{
    const float middle = (min + max) / 2.0f;
    const float half = (max - min) / 2.0f;
    return {middle - 0.9f * half, middle + 0.9f * half};
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

class tst_JointSense : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void hingeReadsTheChannelReversed_data();
    void hingeReadsTheChannelReversed();
    void motorReadsTheChannelReversed_data();
    void motorReadsTheChannelReversed();
    void dragStopsAtTheLimit_data();
    void dragStopsAtTheLimit();

private:
    // An upper arm along +X from (0, 10, 0) and a forearm after it, both with
    // the rest frame as orientation, so that the forearm's axes are the
    // world's axes while its parent rests. limits: per axis, (min, max) with
    // the limits on.
    void makeArm(const Range limits[3]);

    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxEasyPosingTool *m_tool = nullptr;
    HxSkeleton *m_figure = nullptr;
    HxBone *m_upper = nullptr;
    HxBone *m_lower = nullptr;
};

void tst_JointSense::makeArm(const Range limits[3])
{
    m_figure = new HxSkeleton(QStringLiteral("Arm_1"), QStringLiteral("Arm"));
    m_upper = new HxBone(QStringLiteral("upper"), QStringLiteral("Upper"));
    m_lower = new HxBone(QStringLiteral("lower"), QStringLiteral("Lower"));
    m_upper->setRestOrigin(HxVec3(0, 10, 0));
    m_upper->setRestEndPoint(HxVec3(10, 10, 0));
    m_lower->setRestOrigin(HxVec3(10, 10, 0));
    m_lower->setRestEndPoint(HxVec3(20, 10, 0));
    m_figure->addNodeChild(m_upper);
    m_upper->addNodeChild(m_lower);
    for (int axis = 0; axis < 3; ++axis) {
        HxFloatProperty *control = m_lower->getRotControl(axis);
        control->setMinMax(limits[axis].min, limits[axis].max);
        control->setIsClamped(true);
    }
    m_scene->addNode(m_figure);
}

void tst_JointSense::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = new HxApp(this);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
}

void tst_JointSense::cleanup()
{
    delete m_tool;
    m_tool = nullptr;
    m_scene->clear();
    m_figure = nullptr;
    m_upper = m_lower = nullptr;
    HxUndoStack::instance()->clear();
}

void tst_JointSense::hingeReadsTheChannelReversed_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("value");
    QTest::newRow("+30 from rest") << 0.0f << 30.0f;
    QTest::newRow("-30 from rest") << 0.0f << -30.0f;
    QTest::newRow("+30 from +10") << 10.0f << 30.0f;
    QTest::newRow("-30 from -20") << -20.0f << -30.0f;
}

// A hinge about the forearm's X axis: the engine's own angle of the joint
// falls as the channel rises, and the stops sit where the channel reaches its
// limits.
void tst_JointSense::hingeReadsTheChannelReversed()
{
    QFETCH(float, start);
    QFETCH(float, value);
    const Range limits[3] = {{-45, 60}, {0, 0}, {0, 0}};
    makeArm(limits);
    m_lower->getXRotControl()->setValue(start);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(m_lower);
    const EpBodyData *r = m_tool->bodies[1];
    QVERIFY(r->parentJoint && !r->motor);
    QCOMPARE(dJointGetType(r->parentJoint), dJointTypeHinge);

    // The bone's own axis, not reversed.
    dVector3 axis;
    dJointGetHingeAxis(r->parentJoint, axis);
    QVERIFY2(near(axis[0], 1.0, 1e-5), qPrintable(QString::number(axis[0])));
    QVERIFY(near(dJointGetHingeAngle(r->parentJoint), 0.0, 1e-5));

    m_lower->getXRotControl()->setValue(value);
    m_tool->syncBody(0);
    m_tool->syncBody(1);
    const double angle = dJointGetHingeAngle(r->parentJoint);
    QVERIFY2(near(angle, -(value - start) * DegreesToRadians, 1e-4), qPrintable(QString::number(angle)));

    // Turning the forearm right-handed about its axis (the way the channel
    // grows) makes the engine's angle fall.
    dBodySetAngularVel(r->body, 1, 0, 0);
    QVERIFY(near(dJointGetHingeAngleRate(r->parentJoint), -1.0, 1e-5));
    dBodySetAngularVel(r->body, 0, 0, 0);

    // The low stop is where the channel reaches its upper stop value, the high
    // stop where it reaches its lower one.
    const Range stops = stopRange(limits[0].min, limits[0].max);
    QVERIFY(near(dJointGetHingeParam(r->parentJoint, dParamLoStop), -(stops.max - start) * DegreesToRadians, 1e-4));
    QVERIFY(near(dJointGetHingeParam(r->parentJoint, dParamHiStop), -(stops.min - start) * DegreesToRadians, 1e-4));
}

void tst_JointSense::motorReadsTheChannelReversed_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<float>("value");
    for (int axis = 0; axis < 3; ++axis) {
        QTest::addRow("axis %d +30", axis) << axis << 30.0f;
        QTest::addRow("axis %d -30", axis) << axis << -30.0f;
    }
}

// A ball joint with its angular motor: the motor's axes are the bone's own,
// its angles the channels reversed, and the engine reads a right-handed turn
// about an axis as a falling angle, which is what makes the stops hold.
void tst_JointSense::motorReadsTheChannelReversed()
{
    QFETCH(int, axis);
    QFETCH(float, value);
    const Range limits[3] = {{-30, 70}, {-50, 35}, {-60, 40}};
    makeArm(limits);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(m_lower);
    const EpBodyData *r = m_tool->bodies[1];
    QVERIFY(r->motor);
    QCOMPARE(dJointGetType(r->parentJoint), dJointTypeBall);

    m_lower->getRotControl(axis)->setValue(value);
    m_tool->syncBody(0);
    m_tool->syncBody(1);
    // What every step of a drag does.
    m_tool->applyJointParams(1, false);

    const int order = m_lower->getRotationOrder().order();
    int slot = -1;
    for (int k = 0; k < 3; ++k) {
        if (HxEasyPosingTool::motorAxis(order, k) == axis)
            slot = k;
    }
    QVERIFY(slot >= 0);
    dVector3 world;
    dJointGetAMotorAxis(r->motor, slot, world);
    // Turning about its own axis leaves that axis where it was.
    for (int c = 0; c < 3; ++c)
        QVERIFY2(near(world[c], c == axis ? 1.0 : 0.0, 1e-5), qPrintable(QString::number(world[c])));
    for (int k = 0; k < 3; ++k) {
        const double expected = k == slot ? -value * DegreesToRadians : 0.0;
        QVERIFY2(near(dJointGetAMotorAngle(r->motor, k), expected, 1e-4),
                 qPrintable(QStringLiteral("slot %1: %2").arg(k).arg(dJointGetAMotorAngle(r->motor, k))));
    }

    dVector3 spin = {0, 0, 0};
    spin[axis] = 1;
    dBodySetAngularVel(r->body, spin[0], spin[1], spin[2]);
    QVERIFY(near(dJointGetAMotorAngleRate(r->motor, slot), -1.0, 1e-5));
    dBodySetAngularVel(r->body, 0, 0, 0);

    static const int lo[3] = {dParamLoStop, dParamLoStop2, dParamLoStop3};
    static const int hi[3] = {dParamHiStop, dParamHiStop2, dParamHiStop3};
    const Range stops = stopRange(limits[axis].min, limits[axis].max);
    QVERIFY(near(dJointGetAMotorParam(r->motor, lo[slot]), -stops.max * DegreesToRadians, 1e-4));
    QVERIFY(near(dJointGetAMotorParam(r->motor, hi[slot]), -stops.min * DegreesToRadians, 1e-4));
}

void tst_JointSense::dragStopsAtTheLimit_data()
{
    QTest::addColumn<bool>("hinge");
    QTest::addColumn<int>("pull");
    // Z turns the forearm in the picture's plane: up on screen is towards the
    // upper limit (a right-handed turn about +Z lifts +X towards +Y).
    QTest::newRow("hinge, pulled up") << true << -1;
    QTest::newRow("hinge, pulled down") << true << 1;
    QTest::newRow("ball, pulled up") << false << -1;
    QTest::newRow("ball, pulled down") << false << 1;
}

// Dragged far past a limit, the forearm's body stops at it: the solved pose
// lies inside the limits, so the clamped channel shows what the engine
// solved, and the forearm went the way it was pulled.
void tst_JointSense::dragStopsAtTheLimit()
{
    QFETCH(bool, hinge);
    QFETCH(int, pull);
    const Range z{-10, 60};
    const Range limits[3] = {hinge ? Range{0, 0} : Range{-5, 5}, hinge ? Range{0, 0} : Range{-5, 5}, z};
    makeArm(limits);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(m_lower);
    const EpBodyData *r = m_tool->bodies[1];
    QCOMPARE(r->motor == nullptr, hinge);

    Hx3DViewport view;
    view.resize(400, 300);
    view.getCamera()->lookAt(HxVec3(10, 10, 120), HxVec3(10, 10, 0));
    QPointF shown;
    QVERIFY(view.getCamera()->project(m_tool->boneBoxCentre(1), view.size(), shown));
    const QPoint start = shown.toPoint();

    m_scene->setSelection({m_lower});
    m_scene->setHighlightNode(m_lower);
    m_tool->pickedNode = m_lower;
    QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(m_tool->mousePress(&view, &press, HxViewportMgr::mouseModifierFor(Qt::NoModifier)));
    const QPoint target = start + QPoint(0, pull * 140);
    for (int i = 0; i < 80; ++i) {
        QMouseEvent move(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        m_tool->mouseMove(&view, &move, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    }
    // The body as the engine solved it, before the release.
    const HxQuat solved = m_lower->getOrientation(false).inverse() * HxEasyPosingTool::bodyHostQuat(r->body);
    QMouseEvent release(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_tool->mouseRelease(&view, &release, HxViewportMgr::mouseModifierFor(Qt::NoModifier));

    const float value = m_lower->getZRotControl()->getValue();
    const Range stops = stopRange(z.min, z.max);
    // Most of the way to the stop on the pulled side.
    const float reached = pull < 0 ? value / stops.max : value / stops.min;
    QVERIFY2(reached > 0.6f, qPrintable(QStringLiteral("channel %1").arg(value)));
    // The channel is clamped to the limits; the body agrees with it, so the
    // stop held the body inside them.
    HxVec3 axis;
    float angle = 0.0f;
    (solved * m_lower->getWSRot().inverse()).getValue(axis, angle);
    QVERIFY2(angle < float(2.0 * DegreesToRadians),
             qPrintable(QStringLiteral("channel %1, body off by %2 degrees").arg(value).arg(angle / DegreesToRadians)));
}

QTEST_MAIN(tst_JointSense)
#include "tst_jointsense.moc"
