/*
 * Exercises the transform, hierarchy, editing and signal behaviour of scene nodes with Qt Test.
 * Most cases pose a small root, parent and child chain through its float channels, then compare
 * world-space results with hand-worked numbers or with a second chain that took another path to
 * the same state. Cases with a companion data function run once per row, and the column names
 * there must match the names fetched in the test body. Setters that take world-space values are
 * checked by reading the pose back, and a snapshot of ten channel values shows when nothing was
 * meant to change.
 */
#include <hxbone.h>
#include <hxfigure.h>
#include <hxfloatproperty.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxundostack.h>
#include <hxundostackhold.h>

#include <QtCore/QRandomGenerator>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr float kPi = 3.14159265358979f;

// Converts for the quaternion constructor, which takes radians, while rotation channels hold
// degrees: 90 becomes about 1.5708.
float radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Draws four components from -1 up to 1 and scales them to unit length, so the result can have any
// axis and a large angle. Successive calls advance the caller's generator, so adding a call shifts
// the later rows.
HxQuat randomRotation(QRandomGenerator &rng)
{
    HxQuat q(float(rng.generateDouble() * 2 - 1), float(rng.generateDouble() * 2 - 1),
             float(rng.generateDouble() * 2 - 1), float(rng.generateDouble() * 2 - 1));
    q.normalize();
    return q;
}

// Snapshot used to prove that a call left a node alone. Slots 0 to 2 are position, 3 to 5
// rotation, 6 to 8 scale per axis, and 9 the general scale.
struct Channels
{
    float values[10];
};

// Copies values, not pointers, so a snapshot taken before a call keeps the old numbers. Each of
// the ten channels must still exist, because every pointer is dereferenced; a node whose channel
// was deleted returns null for it.
Channels channelsOf(const HxNode &n)
{
    const HxFloatProperty *p[10] = {n.getXPosControl(),   n.getYPosControl(),   n.getZPosControl(),
                                    n.getXRotControl(),   n.getYRotControl(),   n.getZRotControl(),
                                    n.getXScaleControl(), n.getYScaleControl(), n.getZScaleControl(),
                                    n.getScaleControl()};
    Channels c;
    for (int i = 0; i < 10; ++i)
        c.values[i] = p[i]->getValue();
    return c;
}

// A parent at (0, 100, 0) with one child bone at (0, 150, 0) ending at (0, 200, 0).
struct Chain
{
    // The only object held by value. The two bones are raw pointers that belong to the tree once
    // attached, and destroying the root deletes them, so a test that takes a bone out of the tree
    // must delete it itself.
    HxSkeleton root{QStringLiteral("root"), QStringLiteral("root")};
    HxBone *parent = new HxBone(QStringLiteral("parent"), QStringLiteral("parent"));
    HxBone *child = new HxBone(QStringLiteral("child"), QStringLiteral("child"));

    Chain()
    {
        root.addNodeChild(parent);
        parent->addNodeChild(child);
        // Rest points are given in the space of the whole figure, not relative to the parent bone.
        // The child therefore lies 50 above its parent's origin, which is the offset that parent
        // rotation and scale act on.
        parent->setRestOrigin(HxVec3(0, 100, 0));
        parent->setRestEndPoint(HxVec3(0, 150, 0));
        child->setRestOrigin(HxVec3(0, 150, 0));
        child->setRestEndPoint(HxVec3(0, 200, 0));
    }
};

} // namespace

// Qt Test runs the private slots as test functions and pairs a slot with the one of the same name
// ending in _data. A new test has to be declared here to be run.
class TestNode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void channelsMoveChildren_data();
    void channelsMoveChildren();
    void worldTransformMapsLocalPoints();
    void cachedTransformsFollowChanges_data();
    void cachedTransformsFollowChanges();
    void topLevelNodeMadeAChildFollowsItsParent_data();
    void topLevelNodeMadeAChildFollowsItsParent();
    void setWSRotRoundTrip_data();
    void setWSRotRoundTrip();
    void clampedLimitsClamp_data();
    void clampedLimitsClamp();
    void setWSRotOfOwnRotationChangesNothing_data();
    void setWSRotOfOwnRotationChangesNothing();
    void setWSPosRoundTrip();
    void boundingBoxes();
    void toolRotationControls_data();
    void toolRotationControls();
    void editBracket();
    void hierarchyAndSkeleton();
    void allBonesOrder();
    void deletionClearsGuards();
    void transformSignal();
};

// Each row gives a setup string and the child's expected world origin, rotation and end point.
// Rotation channels turn right-handed for positive degrees while the quaternion constructor turns
// the other way, hence the negated angles in the expected values.
void TestNode::channelsMoveChildren_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<HxVec3>("childPos");
    QTest::addColumn<HxQuat>("childRot");
    QTest::addColumn<HxVec3>("childEnd");
    QTest::newRow("rest") << "" << HxVec3(0, 150, 0) << HxQuat() << HxVec3(0, 200, 0);
    // Moving the parent carries the child's origin and end point along by the same 10 units.
    QTest::newRow("parent translate") << "ptx" << HxVec3(10, 150, 0) << HxQuat() << HxVec3(10, 200, 0);
    // zRotate 90 is a right-handed quarter turn, setValue(Z, -90 deg): +Y
    // turns to -X.
    QTest::newRow("parent z rotate") << "prz" << HxVec3(-50, 100, 0) << HxQuat(HxVec3::zAxis(), radians(-90))
                                     << HxVec3(-100, 100, 0);
    // The child's Y channel moves along the parent's turned axes. The local offset 50 + 10 = 60
    // along Y becomes 60 along -X from (0, 100, 0), giving (-60, 100, 0), and the bone's length of
    // 50 puts the end at -110.
    QTest::newRow("parent z rotate, child translate")
        << "prz cty" << HxVec3(-60, 100, 0) << HxQuat(HxVec3::zAxis(), radians(-90)) << HxVec3(-110, 100, 0);
    // Scale is inherited and acts about the parent's origin: 100 + 2 * 50 = 200 for the child's
    // origin, then 200 + 2 * 50 = 300 for its end.
    QTest::newRow("parent scale") << "ps" << HxVec3(0, 200, 0) << HxQuat() << HxVec3(0, 300, 0);
    // A bone turns about its own origin, so the origin stays at (0, 150, 0) and the end swings 50
    // towards -X.
    QTest::newRow("child rotate turns only its end")
        << "crz" << HxVec3(0, 150, 0) << HxQuat(HxVec3::zAxis(), radians(-90)) << HxVec3(-50, 150, 0);
    // With the parent's orientation turning X to -Y, its X channel turns
    // right-handed about world -Y.
    QTest::newRow("parent orientation") << "po prx" << HxVec3(0, 150, 0) << HxQuat(HxVec3::yAxis(), radians(90))
                                        << HxVec3(0, 200, 0);
    // Both points lie on the Y axis through the root, so turning the root about Y leaves them in
    // place and shows only in the rotation.
    QTest::newRow("root skeleton turned") << "rry" << HxVec3(0, 150, 0) << HxQuat(HxVec3::yAxis(), radians(-30))
                                          << HxVec3(0, 200, 0);
}

// Applies the space-separated tokens of the setup from left to right. A token that matches no
// branch leaves the chain untouched, so a new token in the data needs a branch here as well.
void TestNode::channelsMoveChildren()
{
    QFETCH(QString, setup);
    Chain c;
    const QStringList steps = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &s : steps) {
        if (s == QLatin1String("ptx"))
            c.parent->getXPosControl()->setValue(10);
        else if (s == QLatin1String("prz"))
            c.parent->getZRotControl()->setValue(90);
        else if (s == QLatin1String("cty"))
            c.child->getYPosControl()->setValue(10);
        else if (s == QLatin1String("ps"))
            c.parent->getScaleControl()->setValue(2);
        else if (s == QLatin1String("crz"))
            c.child->getZRotControl()->setValue(90);
        else if (s == QLatin1String("po"))
            c.parent->setOrientation(HxQuat(HxVec3::zAxis(), radians(90)));
        else if (s == QLatin1String("prx"))
            c.parent->getXRotControl()->setValue(90);
        else if (s == QLatin1String("rry"))
            c.root.getYRotControl()->setValue(30);
    }
    QFETCH(HxVec3, childPos);
    QFETCH(HxQuat, childRot);
    QFETCH(HxVec3, childEnd);
    // The actual coordinates go into the failure message, because a bare failed comparison would
    // not tell which axis is off.
    const HxVec3 pos = c.child->getWSPos();
    QVERIFY2(pos.equals(childPos, 1e-3f), qPrintable(QStringLiteral("%1 %2 %3").arg(pos.x).arg(pos.y).arg(pos.z)));
    QVERIFY(c.child->getWSRot().equalsRotation(childRot, 1e-5f));
    const HxVec3 end = c.child->getWSEndPoint();
    QVERIFY2(end.equals(childEnd, 1e-3f), qPrintable(QStringLiteral("%1 %2 %3").arg(end.x).arg(end.y).arg(end.z)));
}

void TestNode::cachedTransformsFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("own channel") << "child zRot";
    QTest::newRow("own orientation") << "child orientation";
    QTest::newRow("own rotation order") << "child order";
    QTest::newRow("parent channel") << "parent xRot";
    QTest::newRow("root channel") << "root yRot";
    QTest::newRow("parent translate") << "parent xTran";
    QTest::newRow("parent scale") << "parent scale";
    QTest::newRow("parent orientation") << "parent orientation";
    QTest::newRow("parent rotation order") << "parent order";
    QTest::newRow("parent rest origin") << "parent origin";
    QTest::newRow("reparented") << "reparent";
    QTest::newRow("taken out") << "take";
    QTest::newRow("undone") << "undo";
}

// A node's world transforms are kept between calls; every change above it
// must show. The warm chain has answered before the change, the cold one
// answers for the first time after it.
void TestNode::cachedTransformsFollowChanges()
{
    // Both chains get the same pose and the same change; they differ only in whether transforms
    // were read beforehand. A stale value kept in the warm chain therefore shows up as a
    // difference from the cold one.
    QFETCH(QString, change);
    Chain warm, cold;
    for (Chain *c : {&warm, &cold}) {
        // Several axes are turned at once so that changing a rotation order has a visible effect;
        // with a single non-zero rotation channel every order gives the same result.
        c->root.getZRotControl()->setValue(20);
        c->parent->getYRotControl()->setValue(-35);
        c->parent->getXRotControl()->setValue(25);
        c->child->getXRotControl()->setValue(50);
        c->child->getYRotControl()->setValue(-15);
    }
    // The tip is what gets measured, because turning the child does not move the child's own
    // origin. It also puts one more level below the change, so invalidation has to reach
    // descendants.
    HxBone *grandchild = new HxBone(QStringLiteral("tip"), QStringLiteral("tip"));
    grandchild->setRestOrigin(HxVec3(0, 200, 0));
    warm.child->addNodeChild(grandchild);
    HxBone *coldTip = new HxBone(QStringLiteral("tip"), QStringLiteral("tip"));
    coldTip->setRestOrigin(HxVec3(0, 200, 0));
    cold.child->addNodeChild(coldTip);
    // Alternative parents for the reparent row. They are turned and offset so that the child's
    // world transform really differs after the move, and they own the child from then on.
    HxBone warmOther(QStringLiteral("other"), QStringLiteral("other")), coldOther(QStringLiteral("other"), QStringLiteral("other"));
    warmOther.setRestOrigin(HxVec3(40, 0, 0));
    coldOther.setRestOrigin(HxVec3(40, 0, 0));
    warmOther.getZRotControl()->setValue(90);
    coldOther.getZRotControl()->setValue(90);
    // This read and the two after it must come before the change, since they are what makes the
    // warm chain warm. The position is also kept to show later that the tip moved.
    const HxVec3 before = grandchild->getWSPos();
    (void)warm.child->getWSRot();
    (void)warmOther.getWSPos();

    // One function serves both chains so that they cannot drift apart in what is done to them.
    const auto apply = [&](Chain &c, HxBone &other) {
        if (change == QLatin1String("child zRot"))
            c.child->getZRotControl()->setValue(30);
        else if (change == QLatin1String("child orientation"))
            c.child->setOrientation(HxQuat(HxVec3(3, 1, 2), 0.7f));
        else if (change == QLatin1String("child order"))
            c.child->setRotationOrder(HxRotationOrder(HxRotationOrder::YXZ));
        else if (change == QLatin1String("parent xRot"))
            c.parent->getXRotControl()->setValue(45);
        else if (change == QLatin1String("root yRot"))
            c.root.getYRotControl()->setValue(60);
        else if (change == QLatin1String("parent xTran"))
            c.parent->getXPosControl()->setValue(7);
        else if (change == QLatin1String("parent scale"))
            c.parent->getScaleControl()->setValue(1.5);
        else if (change == QLatin1String("parent orientation"))
            c.parent->setOrientation(HxQuat(HxVec3(1, 2, 3), 0.8f));
        else if (change == QLatin1String("parent order"))
            c.parent->setRotationOrder(HxRotationOrder(HxRotationOrder::ZYX));
        else if (change == QLatin1String("parent origin"))
            c.parent->setRestOrigin(HxVec3(5, 90, 0));
        else if (change == QLatin1String("reparent"))
            other.addNodeChild(c.child);
        else if (change == QLatin1String("take"))
            c.parent->takeNodeChild(c.child);
        else if (change == QLatin1String("undo")) {
            // The undo stack is a shared instance, so it is emptied before this step, to leave
            // only the turn below to undo, and again afterwards, so that nothing reaches the next
            // row with pointers into this chain.
            HxUndoStack::instance()->clear();
            {
                // The inner scope ends the hold before undo() is called. The read that follows it
                // takes in the turned pose, so the undo itself has to make the transforms fresh
                // again; without that read the row would not test this.
                HxUndoStackHold hold;
                c.parent->getXRotControl()->setValue(45);
                hold.accept(QStringLiteral("turn"));
            }
            (void)c.child->getNodeChild(0)->getWSPos();
            HxUndoStack::instance()->undo();
            HxUndoStack::instance()->clear();
        }
    };
    apply(warm, warmOther);
    apply(cold, coldOther);
    const HxNode *warmTip = warm.child->getNodeChild(0);
    const HxNode *coldTipNode = cold.child->getNodeChild(0);
    QVERIFY(warmTip->getWSPos().equals(coldTipNode->getWSPos(), 1e-4f));
    QVERIFY(warmTip->getWSRot().equalsRotation(coldTipNode->getWSRot(), 1e-6f));
    QVERIFY(warmTip->getWSScale().equals(coldTipNode->getWSScale(), 1e-6f));
    QVERIFY(warm.child->getWSPos().equals(cold.child->getWSPos(), 1e-4f));
    // Agreement alone would also be reached if both chains ignored the change, so the tip must
    // have left its old place. Undo is the exception, as it returns to the starting pose.
    if (change != QLatin1String("undo"))
        QVERIFY(!warmTip->getWSPos().equals(before, 1e-3f));
    // After being taken out, the child has no parent to delete it, so it is deleted here together
    // with its tip. In the other rows the tree does this.
    if (change == QLatin1String("take")) {
        delete warm.child;
        delete cold.child;
    }
}

void TestNode::topLevelNodeMadeAChildFollowsItsParent_data()
{
    QTest::addColumn<bool>("inScene");
    QTest::newRow("free node") << false;
    QTest::newRow("top-level node of a scene") << true;
}

// A node without a parent has answered for its world transforms; once it is
// made a child they must follow the new parent (its own subtree too), as for
// a node that was a child from the start.
void TestNode::topLevelNodeMadeAChildFollowsItsParent()
{
    QFETCH(bool, inScene);
    // Declared before the chains and therefore destroyed after them. It stays empty in the free
    // node row.
    HxScene scene;
    Chain warm, cold;
    for (Chain *c : {&warm, &cold}) {
        c->root.getZRotControl()->setValue(20);
        c->parent->getXPosControl()->setValue(12);
        c->parent->getYRotControl()->setValue(-35);
    }
    // Builds a posed bone with one child, still without a parent. The tip lies 30 above the limb's
    // origin, so it shows whether the subtree follows too.
    const auto makeLimb = [] {
        auto *limb = new HxBone(QStringLiteral("limb"), QStringLiteral("limb"));
        limb->setRestOrigin(HxVec3(0, 150, 0));
        limb->getXRotControl()->setValue(40);
        auto *tip = new HxBone(QStringLiteral("tip"), QStringLiteral("tip"));
        tip->setRestOrigin(HxVec3(0, 180, 0));
        limb->addNodeChild(tip);
        return limb;
    };
    HxBone *warmLimb = makeLimb();
    HxBone *coldLimb = makeLimb();
    if (inScene)
        scene.addNode(warmLimb);
    // Reads the world transforms while the limb has no parent. The answer is right at this moment
    // but has to be dropped when the limb is attached; the cold limb is not read until then.
    const HxVec3 alone = warmLimb->getNodeChild(0)->getWSPos();
    (void)warmLimb->getWSRot();

    warm.parent->addNodeChild(warmLimb);
    cold.parent->addNodeChild(coldLimb);
    QCOMPARE(warmLimb->getNodeParent(), warm.parent);
    // In the scene row this proves that attaching a top-level node to a parent also removes it
    // from the scene's root list, so it is not held in two places.
    QCOMPARE(scene.getNumRootNodes(), 0);
    QVERIFY(warmLimb->getWSPos().equals(coldLimb->getWSPos(), 1e-4f));
    QVERIFY(warmLimb->getWSRot().equalsRotation(coldLimb->getWSRot(), 1e-6f));
    const HxNode *warmTip = warmLimb->getNodeChild(0);
    const HxNode *coldTip = coldLimb->getNodeChild(0);
    QVERIFY(warmTip->getWSPos().equals(coldTip->getWSPos(), 1e-4f));
    QVERIFY(warmTip->getWSRot().equalsRotation(coldTip->getWSRot(), 1e-6f));
    QVERIFY(!warmTip->getWSPos().equals(alone, 1e-3f));
}

void TestNode::worldTransformMapsLocalPoints()
{
    Chain c;
    // The parent's stretch along X and the child's turn about X are chosen together: a turn about
    // X leaves a scale along X as it is, so the child's scale matrix stays diagonal at (2, 1, 1).
    c.parent->getZRotControl()->setValue(30);
    c.parent->getXScaleControl()->setValue(2);
    c.child->getXRotControl()->setValue(-20);
    HxVec3 t;
    HxQuat r;
    HxMatrix3 s;
    c.child->getWSTransform(t, r, s);
    QCOMPARE(t, c.child->getWSPos());
    // A tolerance of 0 asks for the very same numbers from the combined call and from the single
    // getters.
    QVERIFY(r.equals(c.child->getWSRot(), 0));
    QVERIFY(s.equals(HxMatrix3::diagonal(HxVec3(2, 1, 1)), 1e-6f));
    QVERIFY(c.child->getWSScale().equals(s, 0));
    // The end point is the local point (end - origin) under the transform.
    const HxVec3 local = c.child->getRestEndPoint() - c.child->getRestOrigin();
    QVERIFY((t + r.multVec(s * local)).equals(c.child->getWSEndPoint(), 1e-4f));
    // A grandchild placed at the child's rest end sits at the child's end point.
    auto *tip = new HxBone(QStringLiteral("tip"), QStringLiteral("tip"));
    tip->setRestOrigin(c.child->getRestEndPoint());
    c.child->addNodeChild(tip);
    QVERIFY(tip->getWSPos().equals(c.child->getWSEndPoint(), 1e-3f));
}

void TestNode::setWSRotRoundTrip_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<HxQuat>("orientation");
    QTest::addColumn<HxQuat>("parentRotation");
    QTest::addColumn<HxQuat>("target");
    // The fixed seed keeps the rows the same from run to run, so a failing row can be run again by
    // name.
    QRandomGenerator rng(2024);
    // The position in this array is the integer passed to HxRotationOrder, so the names must stay
    // in this sequence. Six orders with five rows each make 30 cases.
    const char *names[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
    for (int order = 0; order < 6; ++order) {
        for (int i = 0; i < 4; ++i)
            QTest::addRow("%s random %d", names[order], i)
                << order << randomRotation(rng) << randomRotation(rng) << randomRotation(rng);
        QTest::addRow("%s identity orientation", names[order])
            << order << HxQuat() << HxQuat() << HxQuat(HxVec3(1, 2, 3), 2.5f);
    }
}

void TestNode::setWSRotRoundTrip()
{
    QFETCH(int, order);
    QFETCH(HxQuat, orientation);
    QFETCH(HxQuat, parentRotation);
    QFETCH(HxQuat, target);
    Chain c;
    // Give the parent that world rotation through its own channels.
    c.parent->setRotationOrder(HxRotationOrder(HxRotationOrder::ZXY));
    // The parent is posed first because the child's channels are solved against the parent's world
    // rotation; turning the parent afterwards would carry the child away from its target.
    c.parent->setWSRot(parentRotation);
    QVERIFY(c.parent->getWSRot().equalsRotation(parentRotation, 1e-4f));

    c.child->setOrientation(orientation);
    c.child->setRotationOrder(HxRotationOrder(order));
    c.child->setWSRot(target);
    QVERIFY(c.child->getWSRot().equalsRotation(target, 2e-4f));
    // The child's origin did not move.
    QVERIFY(c.child->getWSPos().equals(c.parent->localToWorld(HxVec3(0, 50, 0)), 1e-3f));
}

// The axis is 0, 1 or 2 for X, Y or Z, and the limits are -30 to 70. Clamped, a wanted 100 ends at
// 70 and -50 at -30; unclamped, the same limits are present but 100 stays 100.
void TestNode::clampedLimitsClamp_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<float>("wanted");
    QTest::addColumn<float>("expected");
    QTest::newRow("x inside") << 0 << true << 40.0f << 40.0f;
    QTest::newRow("x above") << 0 << true << 100.0f << 70.0f;
    QTest::newRow("x below") << 0 << true << -50.0f << -30.0f;
    QTest::newRow("y above") << 1 << true << 80.0f << 70.0f;
    QTest::newRow("z below") << 2 << true << -120.0f << -30.0f;
    QTest::newRow("x above unclamped") << 0 << false << 100.0f << 100.0f;
    QTest::newRow("z far unclamped") << 2 << false << -120.0f << -120.0f;
}

void TestNode::clampedLimitsClamp()
{
    QFETCH(int, axis);
    QFETCH(bool, clamped);
    QFETCH(float, wanted);
    QFETCH(float, expected);
    Chain c;
    c.parent->getYRotControl()->setValue(25);
    c.child->setOrientation(HxQuat(HxVec3(1, 1, 0), 0.6f));
    HxFloatProperty *channel = c.child->getRotControl(axis);
    channel->setMinMax(-30, 70);
    channel->setIsClamped(clamped);

    // The rotation the channel alone would give, built from the model.
    const HxQuat o = c.child->getOrientation();
    const HxQuat q(HxVec3::axis(axis), -radians(wanted));
    // The leftmost factor acts first: out of the child's orientation, the channel's turn, back
    // into the orientation, then the parent. With this target the solver has to find the wanted
    // angle on one channel and zero on the others.
    const HxQuat world = o.inverse() * q * o * c.parent->getWSRot();
    c.child->setWSRot(world);
    QVERIFY2(std::fabs(channel->getValue() - expected) < 1e-2f, qPrintable(QString::number(channel->getValue())));
    // What the clamp cuts off must not be spread over the other two axes, which stay at 0.
    for (int other = 0; other < 3; ++other) {
        if (other != axis)
            QVERIFY(std::fabs(c.child->getRotControl(other)->getValue()) < 1e-2f);
    }
}

// Picks angles that cannot be recovered uniquely from a rotation. A channel at 200 gives the same
// rotation as one at -160, and with order 5 (ZYX) a middle Y of 90 lines up the outer axes so that
// only a combination of them is determined.
void TestNode::setWSRotOfOwnRotationChangesNothing_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<HxVec3>("degrees");
    QTest::addColumn<bool>("clamped");
    QTest::newRow("zero") << 0 << HxVec3() << false;
    QTest::newRow("ordinary") << 2 << HxVec3(10, -35, 60) << false;
    QTest::newRow("past 180") << 4 << HxVec3(200, 15, -190) << false;
    QTest::newRow("middle past 90") << 3 << HxVec3(20, 30, 120) << false;
    QTest::newRow("at the pole") << 5 << HxVec3(33, 90, 10) << false;
    QTest::newRow("clamped at limits") << 1 << HxVec3(-30, 70, 70) << true;
}

void TestNode::setWSRotOfOwnRotationChangesNothing()
{
    QFETCH(int, order);
    QFETCH(HxVec3, degrees);
    QFETCH(bool, clamped);
    Chain c;
    c.parent->getXRotControl()->setValue(-15);
    c.parent->getYRotControl()->setValue(40);
    c.child->setOrientation(HxQuat(HxVec3(0.2f, 1, -0.4f), 1.1f));
    c.child->setRotationOrder(HxRotationOrder(order));
    for (int axis = 0; axis < 3; ++axis) {
        HxFloatProperty *p = c.child->getRotControl(axis);
        if (clamped) {
            // Limits go on before the value is set. The clamped row uses values exactly on them,
            // -30 and 70, where a small rounding error in a solved angle could otherwise be cut
            // off or written back.
            p->setMinMax(-30, 70);
            p->setIsClamped(true);
        }
        p->setValue(degrees[axis]);
    }
    const Channels before = channelsOf(*c.child);
    // The spy is attached after the pose is built, so it counts only what the three write-backs
    // below cause. Writing a node's own world rotation or position back has to be silent as well
    // as harmless to the values.
    QSignalSpy spy(c.child, &HxNode::transformChanged);
    c.child->setWSRot(c.child->getWSRot());
    c.child->setWSPos(c.child->getWSPos());
    c.parent->setWSRot(c.parent->getWSRot());
    QCOMPARE(spy.count(), 0);
    const Channels after = channelsOf(*c.child);
    // QCOMPARE on floats allows a small relative difference, which shrinks to nothing at zero: a
    // channel that was 0 must still be exactly 0.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(after.values[i], before.values[i]);
}

void TestNode::setWSPosRoundTrip()
{
    Chain c;
    // Turn, uneven scale and offset on the parent all have to be undone to turn the world target
    // into the child's channel values.
    c.parent->getZRotControl()->setValue(50);
    c.parent->getXScaleControl()->setValue(1.5f);
    c.parent->getYPosControl()->setValue(-5);
    const HxVec3 target(12, 130, -7);
    c.child->setWSPos(target);
    QVERIFY(c.child->getWSPos().equals(target, 1e-3f));
    // The root has no parent and rests at the origin, so the world position lands directly in its
    // channels.
    c.root.setWSPos(HxVec3(5, 0, 0));
    QVERIFY(c.root.getWSPos().equals(HxVec3(5, 0, 0), 1e-6f));
    QCOMPARE(c.root.getXPosControl()->getValue(), 5.0f);
    // A collapsed parent scale cannot be solved through: nothing changes.
    c.parent->getScaleControl()->setValue(0);
    const Channels before = channelsOf(*c.child);
    c.child->setWSPos(HxVec3(1, 1, 1));
    const Channels after = channelsOf(*c.child);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(after.values[i], before.values[i]);
}

void TestNode::boundingBoxes()
{
    Chain c;
    // The box is in the bone's own space, with its origin at 0. The bone runs from 0 to 50 along Y
    // and the box reaches 5 further on every side, giving -5 to 55.
    const HxBox3 box = c.child->getLocalBoundingBox();
    QVERIFY(box.getMin().equals(HxVec3(-5, -5, -5), 1e-5f));
    QVERIFY(box.getMax().equals(HxVec3(5, 55, 5), 1e-5f));
    // Zero length: a unit cube about the origin.
    HxBone point;
    const HxBox3 cube = point.getLocalBoundingBox();
    QCOMPARE(cube.getMin(), HxVec3(-0.5f, -0.5f, -0.5f));
    QCOMPARE(cube.getMax(), HxVec3(0.5f, 0.5f, 0.5f));
    QVERIFY((cube.getMax() - cube.getMin()).length() > 0);

    // The box centre in the world follows the pose.
    c.parent->getZRotControl()->setValue(90);
    // The local centre is (0, 25, 0). The parent's quarter turn puts the child's origin at (-50,
    // 100, 0) with its Y axis along -X, so the centre is 25 further on, at (-75, 100, 0).
    const HxVec3 centre = c.child->localToWorld(box.getCenter());
    QVERIFY(centre.equals(HxVec3(-75, 100, 0), 1e-3f));
    const HxOrientedBox3 obox = c.child->getWSOrientedBox();
    QVERIFY(obox.getCenter().equals(centre, 1e-3f));
    QVERIFY(obox.getAxis(1).equals(HxVec3(-1, 0, 0), 1e-5f));
    // Half extents stay in the box's own axes and do not change with the turn: the Y side is 60
    // long, half of which is 30.
    QVERIFY(obox.getHalfExtents().equals(HxVec3(5, 30, 5), 1e-4f));
}

// Lists, for each rotation order, which axis comes first, second and third. Order 1 (XZY) gives 0,
// 2, 1.
void TestNode::toolRotationControls_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("third");
    QTest::newRow("XYZ") << 0 << 0 << 1 << 2;
    QTest::newRow("XZY") << 1 << 0 << 2 << 1;
    QTest::newRow("YXZ") << 2 << 1 << 0 << 2;
    QTest::newRow("YZX") << 3 << 1 << 2 << 0;
    QTest::newRow("ZXY") << 4 << 2 << 0 << 1;
    QTest::newRow("ZYX") << 5 << 2 << 1 << 0;
}

void TestNode::toolRotationControls()
{
    QFETCH(int, order);
    HxNode n;
    n.setRotationOrder(HxRotationOrder(order));
    // Controls asked for by axis letter do not depend on the rotation order, whereas the first,
    // second and third ones below follow it.
    QCOMPARE(n.getToolXRotControl(), n.getXRotControl());
    QCOMPARE(n.getToolYRotControl(), n.getYRotControl());
    QCOMPARE(n.getToolZRotControl(), n.getZRotControl());
    // Turns the returned pointer back into an axis number, which QTEST compares with the column
    // named in its second argument.
    QTEST(n.getRotControl(0) == n.getToolFirstAxisRotControl() ? 0
              : n.getRotControl(1) == n.getToolFirstAxisRotControl() ? 1 : 2,
          "first");
    QTEST(n.getRotControl(0) == n.getToolSecondAxisRotControl() ? 0
              : n.getRotControl(1) == n.getToolSecondAxisRotControl() ? 1 : 2,
          "second");
    QTEST(n.getRotControl(0) == n.getToolThirdAxisRotControl() ? 0
              : n.getRotControl(1) == n.getToolThirdAxisRotControl() ? 1 : 2,
          "third");
}

void TestNode::editBracket()
{
    HxNode n;
    // Cancelling takes back everything since beginEdit, here both a position set in world space
    // and a rotation set directly on a channel.
    n.beginEdit();
    QVERIFY(n.isEditing());
    n.setWSPos(HxVec3(1, 2, 3));
    n.getZRotControl()->setValue(45);
    n.cancelEdit();
    QVERIFY(!n.isEditing());
    QCOMPARE(n.getWSPos(), HxVec3());
    QCOMPARE(n.getZRotControl()->getValue(), 0.0f);

    n.beginEdit();
    n.getZRotControl()->setValue(45);
    // Finishing closes the edit and keeps the value, so 45 survives the cancel that follows.
    n.finishEdit();
    n.cancelEdit(); // no edit open: nothing to undo
    QCOMPARE(n.getZRotControl()->getValue(), 45.0f);
}

void TestNode::hierarchyAndSkeleton()
{
    HxFigure figure(QStringLiteral("Mannequin_1"), QStringLiteral("Mannequin"));
    auto *hip = new HxBone(QStringLiteral("hip"), QStringLiteral("hip"));
    auto *prop = new HxNode(QStringLiteral("prop"), QStringLiteral("prop"));
    figure.addNodeChild(hip);
    hip->addNodeChild(prop);
    // A figure counts as its own skeleton, and its descendants report it even through a plain
    // node's bone parent.
    QCOMPARE(figure.getSkeleton(), &figure);
    QCOMPARE(hip->getSkeleton(), &figure);
    QCOMPARE(prop->getSkeleton(), &figure);
    QCOMPARE(prop->getNodeParent(), hip);
    QCOMPARE(hip->getNumNodeChildren(), 1);
    QCOMPARE(hip->getNodeChild(0), prop);
    // An index past the last child gives null.
    QVERIFY(!hip->getNodeChild(5));
    HxNode loose;
    QVERIFY(!loose.getSkeleton());

    // Cycles are refused; moving keeps one parent.
    QVERIFY(!prop->addNodeChild(hip));
    QVERIFY(!hip->addNodeChild(hip));
    // Adding a node that already has a parent moves it: the old parent loses the child in the same
    // call.
    QVERIFY(figure.addNodeChild(prop));
    QCOMPARE(prop->getNodeParent(), &figure);
    QCOMPARE(hip->getNumNodeChildren(), 0);
    // Taking a child out hands it back to the caller, hence the delete.
    QVERIFY(figure.takeNodeChild(prop));
    QVERIFY(!prop->getNodeParent());
    delete prop;

    figure.setAssetUri(HxUri(QStringLiteral("/Figures/Mannequin/mannequin.hxfig")));
    QCOMPARE(figure.getAssetUri().getFilePath(), QStringLiteral("/Figures/Mannequin/mannequin.hxfig"));

    // A bone cannot follow itself, so the request leaves no follow bone set.
    hip->setFollowBone(hip);
    QVERIFY(!hip->getFollowBone());
    auto *other = new HxBone;
    figure.addNodeChild(other);
    hip->setFollowBone(other);
    QCOMPARE(hip->getFollowBone(), other);
    // Deleting the followed bone clears the reference, so the follower does not keep a dangling
    // pointer.
    delete other;
    QVERIFY(!hip->getFollowBone());
}

void TestNode::allBonesOrder()
{
    HxSkeleton s(QStringLiteral("s"), QStringLiteral("S"));
    auto *hip = new HxBone(QStringLiteral("hip"), QStringLiteral("hip"));
    auto *abdomen = new HxBone(QStringLiteral("abdomen"), QStringLiteral("abdomen"));
    auto *lThigh = new HxBone(QStringLiteral("lThigh"), QStringLiteral("lThigh"));
    auto *group = new HxNode(QStringLiteral("group"), QStringLiteral("group"));
    // Shares its label with the thigh above but not its name, to show which one a search by label
    // returns.
    auto *inGroup = new HxBone(QStringLiteral("inGroup"), QStringLiteral("lThigh"));
    auto *nested = new HxSkeleton(QStringLiteral("hat"), QStringLiteral("hat"));
    auto *hatBone = new HxBone(QStringLiteral("hatBone"), QStringLiteral("hatBone"));
    s.addNodeChild(hip);
    hip->addNodeChild(abdomen);
    hip->addNodeChild(lThigh);
    s.addNodeChild(group);
    group->addNodeChild(inGroup);
    abdomen->addNodeChild(nested);
    nested->addNodeChild(hatBone);

    const QList<HxBone *> bones = s.getAllBones();
    // Parents come before their bones and siblings keep the order they were added in. The search
    // passes through a plain node to the bone inside it, but stops at a nested skeleton, which
    // keeps its bones to itself.
    QCOMPARE(bones, (QList<HxBone *>{hip, abdomen, lThigh, inGroup}));
    // With two bones carrying the label, the one earlier in the list wins.
    QCOMPARE(s.findBoneByLabel(QStringLiteral("lThigh")), lThigh);
    QVERIFY(!s.findBoneByLabel(QStringLiteral("hatBone")));
    QCOMPARE(nested->getAllBones(), (QList<HxBone *>{hatBone}));
    QCOMPARE(hatBone->getSkeleton(), nested);
}

void TestNode::deletionClearsGuards()
{
    auto *s = new HxSkeleton;
    auto *bone = new HxBone;
    s->addNodeChild(bone);
    // QPointer turns null when its object is destroyed, so the two guards show that deleting the
    // skeleton reaches the bone and also the bone's channels.
    QPointer<HxBone> boneGuard(bone);
    QPointer<HxFloatProperty> channelGuard(bone->getXRotControl());
    delete s;
    QVERIFY(!boneGuard);
    QVERIFY(!channelGuard);

    HxSkeleton parent;
    auto *child = new HxBone;
    parent.addNodeChild(child);
    // A child deleted directly takes itself off its parent's list, so the parent does not delete
    // it a second time.
    delete child;
    QCOMPARE(parent.getNumNodeChildren(), 0);

    // A deleted channel reads as its rest value rather than crashing.
    HxNode n;
    n.getXRotControl()->setValue(30);
    delete n.getXRotControl();
    QVERIFY(!n.getXRotControl());
    QVERIFY(n.getWSRot().equalsRotation(HxQuat(), 1e-6f));
    // Has no check after it: the point is that solving a rotation returns normally with the X
    // channel gone.
    n.setWSRot(HxQuat(HxVec3::xAxis(), 1.0f));
}

void TestNode::transformSignal()
{
    Chain c;
    QSignalSpy spy(c.child, &HxNode::transformChanged);
    c.child->getYRotControl()->setValue(10);
    c.child->getYRotControl()->setValue(10);
    c.child->setRestEndPoint(HxVec3(0, 210, 0));
    // Two signals from three calls: setting 10 again changes nothing and stays silent, while
    // moving the rest end point counts as a transform change.
    QCOMPARE(spy.count(), 2);
    QSignalSpy drawSpy(c.child, &HxNode::drawChanged);
    c.child->setManipOverColor(QColor(Qt::green).lighter(150));
    QVERIFY(c.child->hasManipOverColor());
    QCOMPARE(c.child->getManipOverColor(), QColor(Qt::green).lighter(150));
    c.child->clearManipOverColor();
    QVERIFY(!c.child->getManipOverColor().isValid());
    c.child->setHidden(true);
    QVERIFY(c.child->isHidden());
    // One signal each for setting the colour, clearing it and hiding the node. An invalid colour
    // stands for no override.
    QCOMPARE(drawSpy.count(), 3);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNode)
#include "tst_node.moc"
