// The posing tool's rig over a figure's bones and the chain a drag moves.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "posingtool/sharedphysicsworld.h"
#include "posingtool/hxeasyposingtool.h"
#include "stiffness/epdynamicsdata.h"

#include <hxapp.h>
#include <hxbone.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <QtCore/QDir>
#include <QtTest/QtTest>

#include <cmath>

// Limits of one rotation channel, in degrees. The range is written to the channel even when "on"
// is false, so a test can show that an unclamped range is ignored.
struct AxisLimits
{
    bool on;
    float min;
    float max;
};
// Lets the struct travel through QVariant, which the test data columns and QFETCH need. The macro
// has to stand at global scope, after the complete type.
Q_DECLARE_METATYPE(AxisLimits)

class tst_PosingRig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void buildsOverTheFigure();
    void sameFigureKeepsTheRig();
    void bonesUnderTheSkeletonHaveNoJoints();
    void nonBoneChildHidesWhatIsBelow();
    void jointFromLimits_data();
    void jointFromLimits();
    void hingeStopsComeFromTheFreeAxis();
    void motorAxisOrder_data();
    void motorAxisOrder();
    void bodyFollowsTheBone();
    void stopsTurnTheBodyBack_data();
    void stopsTurnTheBodyBack();

    void chainWithoutPins();
    void chainOfTheRootRecord();
    void chainUpToAPin_data();
    void chainUpToAPin();
    void pinnedDraggedBoneIsIgnored();
    void parentWithFollowBonePinsItsChildren();

private:
    HxSkeleton *loadMannequin();
    HxSkeleton *makeArm(const AxisLimits limits[3]);
    HxBone *bone(const QString &label) const;
    int index(const QString &label) const;
    void pin(const QString &label);

    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    // Created by the tests themselves, since some must pose or limit the bones before the rig is
    // built; cleanup() deletes it.
    HxEasyPosingTool *m_tool = nullptr;
    HxSkeleton *m_figure = nullptr;
};

HxSkeleton *tst_PosingRig::loadMannequin()
{
    QString error;
    HxSkeleton *figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    // A failed load adds nothing to the scene and returns null, so callers check the result before
    // they look up bones.
    if (figure)
        m_scene->addNode(figure);
    return figure;
}

// A skeleton with an upper arm and a forearm whose rotation channels have
// the given limits.
HxSkeleton *tst_PosingRig::makeArm(const AxisLimits limits[3])
{
    auto *figure = new HxSkeleton(QStringLiteral("Arm_1"), QStringLiteral("Arm"));
    auto *upper = new HxBone(QStringLiteral("upper"), QStringLiteral("Upper"));
    auto *lower = new HxBone(QStringLiteral("lower"), QStringLiteral("Lower"));
    // The two bones lie end to end along x, each 10 long, and meet at (10, 10, 0). Unturned, their
    // axes match the world axes, which lets a test compare a joint axis with world y.
    upper->setRestOrigin(HxVec3(0, 10, 0));
    upper->setRestEndPoint(HxVec3(10, 10, 0));
    lower->setRestOrigin(HxVec3(10, 10, 0));
    lower->setRestEndPoint(HxVec3(20, 10, 0));
    figure->addNodeChild(upper);
    upper->addNodeChild(lower);
    // Limits go on the forearm alone, because it has a bone as parent and therefore a joint. The
    // range is set before clamping is switched, so clamping starts with the new values.
    for (int axis = 0; axis < 3; ++axis) {
        HxFloatProperty *control = lower->getRotControl(axis);
        control->setMinMax(limits[axis].min, limits[axis].max);
        control->setIsClamped(limits[axis].on);
    }
    m_scene->addNode(figure);
    return figure;
}

HxBone *tst_PosingRig::bone(const QString &label) const
{
    // Works on m_figure, so that must be set first. Tests that keep their figure in a local
    // variable look up bones on it directly.
    return m_figure->findBoneByLabel(label);
}

int tst_PosingRig::index(const QString &label) const
{
    // Gives -1 for a bone the rig has no record for.
    return m_tool->bodyIndexOf(bone(label));
}

void tst_PosingRig::pin(const QString &label)
{
    // Call it after selectSkeleton(), when the pose data is there, and before activateChain(),
    // which turns the pins into marks on the records.
    HxEasyPoseData *data = HxEasyPoseData::find(bone(label));
    QVERIFY(data);
    data->pin = true;
}

void tst_PosingRig::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = new HxApp(this);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
    // The physics world must be there before any tool is made.
    QVERIFY(sharedPhysicsWorld);
}

void tst_PosingRig::cleanup()
{
    // Also runs after a test that failed early, when the tool may still be null; deleting null
    // does nothing.
    delete m_tool;
    m_tool = nullptr;
    m_scene->clear();
    m_figure = nullptr;
    // The stiffness table must go with the tool, or one test's table would reach the next.
    QCOMPARE(sharedDynamicsData, nullptr);
}

void tst_PosingRig::buildsOverTheFigure()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    m_tool = new HxEasyPosingTool;
    QCOMPARE(posingToolInstance, m_tool);
    // A hand deep in the tree is passed on purpose: the rig must still cover the whole figure, not
    // just the part from this bone down.
    m_tool->selectSkeleton(bone(QStringLiteral("Left Hand")));

    const QList<HxBone *> all = m_figure->getAllBones();
    QCOMPARE(m_tool->bodies.size(), all.size());
    QCOMPARE(m_tool->skeleton.data(), m_figure);
    for (int i = 0; i < m_tool->bodies.size(); ++i) {
        const EpBodyData *r = m_tool->bodies[i];
        QVERIFY(r->body);
        QVERIFY(HxEasyPoseData::find(r->bone));
        // The body carries its record's index in the user data pointer, so code that has a body
        // can find the record. Index 0 is stored as a null pointer, which here means the first
        // record and not missing data.
        QCOMPARE(dBodyGetData(r->body), reinterpret_cast<void *>(qintptr(i)));
        // A record without a parent record belongs to a bone directly under the skeleton, and has
        // no joint to hang from.
        if (r->parentIndex < 0) {
            QCOMPARE(r->bone->getNodeParent(), m_figure);
            QVERIFY(!r->parentJoint);
            continue;
        }
        // Depth first: the parent comes first and is the node parent.
        QVERIFY(r->parentIndex < i);
        QCOMPARE(m_tool->bodies[r->parentIndex]->bone, r->bone->getNodeParent());
        QVERIFY(r->parentJoint);
        // The parent is the joint's first body and the child its second. The order matters, since
        // it decides the sign of the angles measured between them.
        QCOMPARE(dJointGetBody(r->parentJoint, 0), m_tool->bodies[r->parentIndex]->body);
        QCOMPARE(dJointGetBody(r->parentJoint, 1), r->body);
        // A ball joint has no stops of its own, so the limits sit on an angular motor beside it; a
        // hinge has stops and needs no motor.
        QCOMPARE(r->motor != nullptr, dJointGetType(r->parentJoint) == dJointTypeBall);
        // Pin joints belong to a drag and must not exist just because a rig was built.
        QVERIFY(!r->pinBall && !r->pinFixed);
    }
    QCOMPARE(m_tool->bodies[0]->bone, bone(QStringLiteral("Hip")));
    QCOMPARE(m_tool->bodies[0]->childCount, 3);
    QCOMPARE(m_tool->bodies[index(QStringLiteral("Left Hand"))]->childCount, 5);
    // The stiffness table comes with the tool and goes with it.
    QVERIFY(sharedDynamicsData);
}

void tst_PosingRig::sameFigureKeepsTheRig()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(bone(QStringLiteral("Left Hand")));
    const dBodyID first = m_tool->bodies[0]->body;
    // Another bone of the same figure must leave the rig alone; the unchanged body handle shows
    // that nothing was built anew.
    m_tool->selectSkeleton(bone(QStringLiteral("Right Toe")));
    QCOMPARE(m_tool->bodies[0]->body, first);

    const AxisLimits off[3] = {{false, 0, 0}, {false, 0, 0}, {false, 0, 0}};
    HxSkeleton *arm = makeArm(off);
    // A bone of another skeleton replaces the rig, and the two records left are those of the arm.
    m_tool->selectSkeleton(arm->findBoneByLabel(QStringLiteral("Lower")));
    QCOMPARE(m_tool->bodies.size(), 2);
    QCOMPARE(m_tool->skeleton.data(), arm);
}

void tst_PosingRig::bonesUnderTheSkeletonHaveNoJoints()
{
    auto *figure = new HxSkeleton(QStringLiteral("Flat_1"), QStringLiteral("Flat"));
    // Three bones side by side under the skeleton: there may be several records without a parent,
    // and they are not joined to each other.
    for (int i = 0; i < 3; ++i)
        figure->addNodeChild(new HxBone(QStringLiteral("b%1").arg(i), QStringLiteral("B%1").arg(i)));
    m_scene->addNode(figure);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(figure->getAllBones().at(1));
    QCOMPARE(m_tool->bodies.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_tool->bodies[i]->parentIndex, -1);
        QVERIFY(!m_tool->bodies[i]->parentJoint);
        QVERIFY(!m_tool->bodies[i]->motor);
    }
}

void tst_PosingRig::nonBoneChildHidesWhatIsBelow()
{
    auto *figure = new HxSkeleton(QStringLiteral("Prop_1"), QStringLiteral("Prop"));
    auto *root = new HxBone(QStringLiteral("root"), QStringLiteral("Root"));
    auto *holder = new HxNode(QStringLiteral("holder"), QStringLiteral("Holder"));
    auto *hidden = new HxBone(QStringLiteral("hidden"), QStringLiteral("Hidden"));
    auto *tip = new HxBone(QStringLiteral("tip"), QStringLiteral("Tip"));
    figure->addNodeChild(root);
    root->addNodeChild(holder);
    // The bone below the plain node is out of reach, because the walk goes from bone to bone and
    // stops at anything else.
    holder->addNodeChild(hidden);
    root->addNodeChild(tip);
    m_scene->addNode(figure);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(root);
    QCOMPARE(m_tool->bodies.size(), 2);
    QCOMPARE(m_tool->bodyIndexOf(hidden), -1);
    // The skipped bone uses up no index, so the tip comes right after the root.
    QCOMPARE(m_tool->bodyIndexOf(tip), 1);
    // The root has two child nodes but only one bone among them, and the count follows the bones.
    QCOMPARE(m_tool->bodies[0]->childCount, 1);
}

void tst_PosingRig::jointFromLimits_data()
{
    QTest::addColumn<AxisLimits>("x");
    QTest::addColumn<AxisLimits>("y");
    QTest::addColumn<AxisLimits>("z");
    QTest::addColumn<bool>("ball");
    QTest::addColumn<float>("lowerX");
    QTest::addColumn<float>("upperX");

    const AxisLimits off{false, -30, 90};
    const AxisLimits zero{true, 0, 0};
    // An unclamped axis gets nine tenths of a full turn each way: 360 * 0.9 = 324 degrees, about
    // 5.655 radians.
    const float full = 0.0174532924f * 360.0f * 0.9f;
    QTest::newRow("limits off") << off << off << off << true << -full << full;
    // The channel range -30 to 90 is mirrored to -90 to 30, because the motor angle runs against
    // the bone's. It then shrinks to nine tenths about its middle: middle -30, half width 60 * 0.9
    // = 54, giving -84 to 24 degrees, or -1.4660766 to 0.4188790 radians.
    QTest::newRow("reversed and shrunk") << AxisLimits{true, -30, 90} << off << off << true << -1.4660766f
                                         << 0.4188790f;
    // Two axes are clamped to zero width, which leaves one to turn about, so a hinge is enough.
    // The stops are computed as for a ball.
    QTest::newRow("one free axis") << AxisLimits{true, -30, 90} << zero << zero << false << -1.4660766f
                                   << 0.4188790f;
    // Two free axes are already too many for a hinge. The locked x axis keeps stops of exactly 0.
    QTest::newRow("two free axes") << zero << AxisLimits{true, -10, 10} << AxisLimits{true, -5, 20} << true
                                   << 0.0f << 0.0f;
    // With nothing free the joint is still a hinge, not a ball.
    QTest::newRow("no free axis") << zero << zero << zero << false << 0.0f << 0.0f;
}

void tst_PosingRig::jointFromLimits()
{
    QFETCH(AxisLimits, x);
    QFETCH(AxisLimits, y);
    QFETCH(AxisLimits, z);
    QFETCH(bool, ball);
    QFETCH(float, lowerX);
    QFETCH(float, upperX);

    const AxisLimits limits[3] = {x, y, z};
    m_figure = makeArm(limits);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(bone(QStringLiteral("Lower")));
    // Record 0 is the upper arm and record 1 the forearm, the only one of the two with a parent
    // joint.
    const EpBodyData *r = m_tool->bodies[1];
    QVERIFY(r->parentJoint);
    QCOMPARE(dJointGetType(r->parentJoint), ball ? dJointTypeBall : dJointTypeHinge);
    QCOMPARE(r->motor != nullptr, ball);
    QVERIFY(qAbs(r->lowerLimits.x - lowerX) < 1e-5f);
    QVERIFY(qAbs(r->upperLimits.x - upperX) < 1e-5f);
    if (ball) {
        // The motor holds the stops of the bone axis each of its axes turns
        // about (rotation order XYZ: Z, Y, X).
        QCOMPARE(dJointGetAMotorNumAxes(r->motor), 3);
        QVERIFY(qAbs(dJointGetAMotorParam(r->motor, dParamLoStop3) - r->lowerLimits.x) < 1e-5);
        QVERIFY(qAbs(dJointGetAMotorParam(r->motor, dParamHiStop3) - r->upperLimits.x) < 1e-5);
        QVERIFY(qAbs(dJointGetAMotorParam(r->motor, dParamLoStop) - r->lowerLimits.z) < 1e-5);
        // The motor's largest force is the stiffness from the bone's pose data, so a stiffer bone
        // resists the pull more.
        QCOMPARE(float(dJointGetAMotorParam(r->motor, dParamFMax)), HxEasyPoseData::find(r->bone)->stiffness);
    }
}

void tst_PosingRig::hingeStopsComeFromTheFreeAxis()
{
    // Only y has any width, so it must become the hinge axis.
    const AxisLimits limits[3] = {{true, 0, 0}, {true, -20, 60}, {true, 0, 0}};
    m_figure = makeArm(limits);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(bone(QStringLiteral("Lower")));
    const EpBodyData *r = m_tool->bodies[1];
    QCOMPARE(dJointGetType(r->parentJoint), dJointTypeHinge);
    dVector3 axis;
    dJointGetHingeAxis(r->parentJoint, axis);
    // World y, since the bone is unturned. The absolute value leaves the sign of the axis open.
    QVERIFY(qAbs(qAbs(axis[1]) - 1.0) < 1e-4);
    // A hinge counts its angle from the pose it was set up in, while the limits count from the
    // bone's zero turn. Subtracting the reference angle moves the stops to the hinge's own zero.
    QVERIFY(qAbs(dJointGetHingeParam(r->parentJoint, dParamLoStop) - (r->lowerLimits.y - r->angleReference.y))
            < 1e-5);
    QVERIFY(qAbs(dJointGetHingeParam(r->parentJoint, dParamHiStop) - (r->upperLimits.y - r->angleReference.y))
            < 1e-5);
    // Mirroring a range also swaps its ends; without the swap the lower stop would lie above the
    // upper one.
    QVERIFY(r->lowerLimits.y < r->upperLimits.y);
}

void tst_PosingRig::motorAxisOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<int>>("axes");
    // Each list is the rotation order read backwards: for XYZ the first motor axis turns about Z
    // (2), the second about Y (1) and the third about X (0).
    QTest::newRow("XYZ") << 0 << QVector<int>{2, 1, 0};
    QTest::newRow("XZY") << 1 << QVector<int>{1, 2, 0};
    QTest::newRow("YXZ") << 2 << QVector<int>{2, 0, 1};
    QTest::newRow("YZX") << 3 << QVector<int>{0, 2, 1};
    QTest::newRow("ZXY") << 4 << QVector<int>{1, 0, 2};
    QTest::newRow("ZYX") << 5 << QVector<int>{0, 1, 2};
    // A code outside 0 to 5 gives the same axes as XYZ.
    QTest::newRow("outside") << 9 << QVector<int>{2, 1, 0};
}

void tst_PosingRig::motorAxisOrder()
{
    QFETCH(int, order);
    QFETCH(QVector<int>, axes);
    // The function is static and depends on its two arguments alone, so this test needs neither
    // figure nor tool.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(HxEasyPosingTool::motorAxis(order, k), axes.at(k));
}

void tst_PosingRig::bodyFollowsTheBone()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    HxBone *forearm = bone(QStringLiteral("Left Forearm"));
    // The pose is set before the rig is built, so the bodies must take it over at creation. The
    // turned shoulder makes the forearm's world rotation differ from its turn relative to the
    // parent, so mixing up the two would show.
    forearm->getXRotControl()->setValue(25.0f);
    bone(QStringLiteral("Left Shoulder"))->getZRotControl()->setValue(-40.0f);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(forearm);
    const int i = index(QStringLiteral("Left Forearm"));
    const EpBodyData *r = m_tool->bodies[i];
    // The body's rotation includes the bone's own orientation; taking that off on the left leaves
    // the bone's world rotation.
    const HxQuat back = forearm->getOrientation(false).inverse() * HxEasyPosingTool::bodyHostQuat(r->body);
    QVERIFY(back.equalsRotation(forearm->getWSRot(), 1e-4f));
    const dReal *p = dBodyGetPosition(r->body);
    // The body's position is the bone's origin, not the middle of its box; centre and tip are
    // worked out from it and must agree with the bone's.
    QVERIFY((HxVec3(float(p[0]), float(p[1]), float(p[2])) - forearm->getWSPos()).length() < 1e-3f);
    QVERIFY((m_tool->bodyCentrePoint(i) - m_tool->boneBoxCentre(i)).length() < 1e-3f);
    QVERIFY((m_tool->bodyTipPoint(i) - m_tool->boneEndPoint(i)).length() < 1e-3f);
    // The motor's angles undo the bone's turn relative to its parent.
    HxVec3 euler;
    // The angles are taken apart in the bone's own rotation order, because the same rotation gives
    // other angles in another order.
    m_tool->relativeRotation(i).getValue(forearm->getRotationOrder(), euler);
    // The reference angles are the negatives of these, so the sum is zero.
    QVERIFY((r->angleReference + euler).length() < 1e-5f);
    // Only the forearm's own 25 degrees (about 0.436 radians) appear; the shoulder's -40 drop out
    // because the rotation is relative to the parent.
    QVERIFY(qAbs(qAbs(euler.x) - qDegreesToRadians(25.0f)) < 1e-3f);
}

void tst_PosingRig::stopsTurnTheBodyBack_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<float>("spin");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    // A positive spin about a bone axis turns the forearm right-handed, the
    // way its channel grows: towards the upper limit.
    QTest::newRow("past the upper limit about X") << 0 << 3.0f << -20.0f << 20.0f;
    QTest::newRow("past the lower limit about X") << 0 << -3.0f << -20.0f << 20.0f;
    QTest::newRow("past a limit about Z") << 2 << 3.0f << -20.0f << 20.0f;
    // Unequal limits tell the two sides apart. With -20 to 20, stops whose ends were mixed up
    // would look the same; with -60 to 10 they would not.
    QTest::newRow("past the near upper limit about Y") << 1 << 3.0f << -60.0f << 10.0f;
    QTest::newRow("past the near lower limit about Y") << 1 << -3.0f << -10.0f << 60.0f;
}

// A forearm spun far past its limits comes back inside them once the motor
// is refreshed as the drag does after every step.
void tst_PosingRig::stopsTurnTheBodyBack()
{
    QFETCH(int, axis);
    QFETCH(float, spin);
    QFETCH(float, min);
    QFETCH(float, max);
    // All three axes get a width, so the joint is a ball and the stops under test are those of its
    // motor.
    const AxisLimits limits[3] = {{true, min, max}, {true, min, max}, {true, min, max}};
    m_figure = makeArm(limits);
    m_tool = new HxEasyPosingTool;
    m_tool->selectSkeleton(bone(QStringLiteral("Lower")));
    const EpBodyData *upper = m_tool->bodies[0];
    const EpBodyData *lower = m_tool->bodies[1];
    QVERIFY(lower->motor);
    // The upper arm held in place, the forearm turned well past 20 degrees.
    dJointID hold = dJointCreateFixed(sharedPhysicsWorld, nullptr);
    dJointAttach(hold, upper->body, nullptr);
    dJointSetFixed(hold);
    // Each step corrects about half of a joint's error, and the small CFM leaves the constraints
    // slightly soft. Overshoot is thus worked off over several steps, not in one jump.
    dWorldSetERP(sharedPhysicsWorld, 0.5);
    dWorldSetCFM(sharedPhysicsWorld, 0.0001);
    HxVec3 w;
    w[axis] = spin;
    dBodySetAngularVel(lower->body, w.x, w.y, w.z);
    // Unchecked, a spin of 3 over five steps of 0.15 would turn the forearm 2.25 radians, about
    // 129 degrees, far beyond every limit in the table.
    for (int step = 0; step < 5; ++step) {
        dWorldStep(sharedPhysicsWorld, 0.15);
        // The motor has to follow the body after each step; with old angles its stops would act on
        // a pose the body has already left.
        m_tool->applyJointParams(1, false);
    }
    // Takes away what is left of the spin, so the way back is the work of the stops.
    dBodySetAngularVel(lower->body, 0, 0, 0);
    for (int step = 0; step < 60; ++step) {
        dWorldStep(sharedPhysicsWorld, 0.15);
        m_tool->applyJointParams(1, false);
    }
    // Destroyed before the checks, since a failed one returns at once and would leave the joint in
    // the shared world.
    dJointDestroy(hold);
    // All three axes are checked, not just the spun one, because a motor that mixed up its axes
    // could push the turn into another. The margin of 0.05 radians is just under 3 degrees.
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(lower->motorAngles[k] >= lower->lowerLimits[k] - 0.05f
                     && lower->motorAngles[k] <= lower->upperLimits[k] + 0.05f,
                 qPrintable(QStringLiteral("axis %1: %2").arg(k).arg(lower->motorAngles[k])));
    }
}

void tst_PosingRig::chainWithoutPins()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    m_tool = new HxEasyPosingTool;
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    m_tool->selectSkeleton(hand);
    // Sets up by hand what a drag needs: the picked bone and its index first, then the marks of
    // activateChain(), then the joints that rebuildJoints() makes from those marks.
    m_tool->pickedNode = hand;
    m_tool->draggedIndex = index(QStringLiteral("Left Hand"));
    m_tool->activateChain(hand);
    m_tool->rebuildJoints(false);

    QVERIFY(!m_tool->anyPin);
    QCOMPARE(m_tool->anchorParent, -1);
    // With no pin, the anchor is the last chain record before the root, so the hip is held from
    // its child's side and does not drift with the pull.
    QCOMPARE(m_tool->implicitAnchor, index(QStringLiteral("Abdomen")));
    const QStringList chain = {QStringLiteral("Left Hand"),     QStringLiteral("Left Forearm"),
                               QStringLiteral("Left Shoulder"), QStringLiteral("Left Collar"),
                               QStringLiteral("Chest"),         QStringLiteral("Abdomen"),
                               QStringLiteral("Hip")};
    for (int i = 0; i < m_tool->bodies.size(); ++i) {
        const EpBodyData *r = m_tool->bodies[i];
        const bool on = chain.contains(r->bone->getLabel());
        // Without pins, being on the chain and being active are the same thing; a pin can set them
        // apart.
        QCOMPARE(r->onChain, on);
        QCOMPARE(r->active, on);
    }
    // The anchor holds record 0 through the fixed joint on its parent.
    const EpBodyData *anchor = m_tool->bodies[m_tool->implicitAnchor];
    QVERIFY(anchor->pinBall && anchor->pinFixed);
    QCOMPARE(dJointGetBody(anchor->pinFixed, 0), m_tool->bodies[0]->body);
    // Inactive records hang loose from their parents.
    const EpBodyData *thigh = m_tool->bodies[index(QStringLiteral("Left Thigh"))];
    // A joint with no bodies has no effect in the simulation. The thigh's parent, the hip, is
    // active, but the thigh must not weigh on it.
    QVERIFY(!dJointGetBody(thigh->parentJoint, 0) && !dJointGetBody(thigh->parentJoint, 1));
}

void tst_PosingRig::chainOfTheRootRecord()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    m_tool = new HxEasyPosingTool;
    HxBone *hip = bone(QStringLiteral("Hip"));
    m_tool->selectSkeleton(hip);
    m_tool->pickedNode = hip;
    // The root has nothing above it, so there is no place for an anchor: it moves alone and its
    // children stay inactive.
    m_tool->draggedIndex = 0;
    m_tool->activateChain(hip);
    m_tool->rebuildJoints(false);
    QCOMPARE(m_tool->implicitAnchor, -1);
    for (int i = 0; i < m_tool->bodies.size(); ++i) {
        QCOMPARE(m_tool->bodies[i]->active, i == 0);
        QVERIFY(!m_tool->bodies[i]->pinBall);
    }
}

void tst_PosingRig::chainUpToAPin_data()
{
    // "pinPosition" selects which end of a pinned bone is held: 0 its origin, 1 its end, 2 both.
    // "held" lists the records that must carry the pin.
    QTest::addColumn<int>("pinPosition");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("anchorParent");

    // Chest is pinned; a hand is dragged.
    QTest::newRow("origin") << 0 << QStringList{QStringLiteral("Chest")} << QStringLiteral("Abdomen");
    // A bone's end is held through its children, whose origins hang on it, so all five children of
    // the chest are held and the chest itself is not.
    QTest::newRow("end") << 1
                         << QStringList{QStringLiteral("Neck"), QStringLiteral("Left Pectoral"),
                                        QStringLiteral("Right Pectoral"), QStringLiteral("Left Collar"),
                                        QStringLiteral("Right Collar")}
                         << QStringLiteral("Chest");
    // Going up from the hand, the first held record is now the left collar, so the anchor parent
    // is the chest, as in the row above. With the origin alone it was the chest's own parent.
    QTest::newRow("both") << 2
                          << QStringList{QStringLiteral("Chest"), QStringLiteral("Neck"),
                                         QStringLiteral("Left Pectoral"), QStringLiteral("Right Pectoral"),
                                         QStringLiteral("Left Collar"), QStringLiteral("Right Collar")}
                          << QStringLiteral("Chest");
}

void tst_PosingRig::chainUpToAPin()
{
    QFETCH(int, pinPosition);
    QFETCH(QStringList, held);
    QFETCH(QString, anchorParent);

    m_figure = loadMannequin();
    QVERIFY(m_figure);
    m_tool = new HxEasyPosingTool;
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    m_tool->selectSkeleton(hand);
    // Set after the rig is built and before the chain is marked.
    pin(QStringLiteral("Chest"));
    m_tool->pinPosition = pinPosition;
    m_tool->pickedNode = hand;
    m_tool->draggedIndex = index(QStringLiteral("Left Hand"));
    m_tool->activateChain(hand);
    m_tool->rebuildJoints(false);

    QVERIFY(m_tool->anyPin);
    // A real pin takes over from the anchor that is used when nothing is pinned.
    QCOMPARE(m_tool->implicitAnchor, -1);
    QCOMPARE(m_tool->anchorParent, index(anchorParent));
    for (int i = 0; i < m_tool->bodies.size(); ++i) {
        const EpBodyData *r = m_tool->bodies[i];
        const bool isHeld = held.contains(r->bone->getLabel());
        // The mark comes from activateChain() and the two joints from rebuildJoints(), so mark and
        // joints must agree on every record.
        QCOMPARE(r->pinHere, isHeld);
        QCOMPARE(r->pinBall != nullptr, isHeld);
        QCOMPARE(r->pinFixed != nullptr, isHeld);
    }
    // Nothing above the anchor parent moves; the hip is never part of it.
    QVERIFY(!m_tool->bodies[0]->active);
    QVERIFY(m_tool->bodies[index(QStringLiteral("Left Forearm"))]->active);
    // The right hand also lies below the chest, but it is off the dragged chain and stays still.
    QVERIFY(!m_tool->bodies[index(QStringLiteral("Right Hand"))]->active);
    // Active in every row: with the origin pinned the chest may still turn about it, and otherwise
    // it is the anchor parent.
    QCOMPARE(m_tool->bodies[index(QStringLiteral("Chest"))]->active, true);
}

void tst_PosingRig::pinnedDraggedBoneIsIgnored()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    m_tool = new HxEasyPosingTool;
    HxBone *forearm = bone(QStringLiteral("Left Forearm"));
    m_tool->selectSkeleton(forearm);
    pin(QStringLiteral("Left Forearm"));
    // An end pin on the forearm would hold the left hand, so both records are checked. Neither may
    // be held, or the pin would work against the very bone being dragged.
    m_tool->pinPosition = 1;
    m_tool->pickedNode = forearm;
    m_tool->draggedIndex = index(QStringLiteral("Left Forearm"));
    m_tool->activateChain(forearm);
    QVERIFY(!m_tool->bodies[index(QStringLiteral("Left Forearm"))]->pinHere);
    QVERIFY(!m_tool->bodies[index(QStringLiteral("Left Hand"))]->pinHere);
    QVERIFY(!m_tool->anyPin);
    // The same anchor as with no pins at all. The joints are not rebuilt, because these checks
    // read the marks alone.
    QCOMPARE(m_tool->implicitAnchor, index(QStringLiteral("Abdomen")));
}

void tst_PosingRig::parentWithFollowBonePinsItsChildren()
{
    m_figure = loadMannequin();
    QVERIFY(m_figure);
    // No pin flag is set in this test; the follow bone by itself must have the effect of a pin on
    // the foot's child, the toe.
    bone(QStringLiteral("Left Foot"))->setFollowBone(bone(QStringLiteral("Right Foot")));
    m_tool = new HxEasyPosingTool;
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    m_tool->selectSkeleton(hand);
    m_tool->pickedNode = hand;
    m_tool->draggedIndex = index(QStringLiteral("Left Hand"));
    m_tool->activateChain(hand);
    QVERIFY(m_tool->anyPin);
    QVERIFY(m_tool->bodies[index(QStringLiteral("Left Toe"))]->pinHere);
    // The pin lies off the chain: the chain runs to the root and everything
    // marked below a pin moves.
    QCOMPARE(m_tool->anchorParent, -1);
    QVERIFY(m_tool->bodies[0]->active);
    // The left shin is on the way from the root to the held toe, so it moves although the drag is
    // on an arm. The right leg stays still: being followed does not make a bone pinned.
    QVERIFY(m_tool->bodies[index(QStringLiteral("Left Shin"))]->active);
    QVERIFY(!m_tool->bodies[index(QStringLiteral("Right Shin"))]->active);
}

QTEST_MAIN(tst_PosingRig)
#include "tst_posingrig.moc"
