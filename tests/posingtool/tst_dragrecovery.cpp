// The posing tool's drag under bad input, after a failed engine step and
// when its rig goes away or is rebuilt while the drag runs.
#include "posingdragharness.h"
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/enginestep.h"
#include "posingtool/sharedphysicsworld.h"

#include <QtCore/QDir>
#include <QtTest/QtTest>

#include <limits>
#include <memory>

using KorrinTest::DragWarningCounter;
using KorrinTest::PosingDragHarness;

namespace {

// The tests compare the whole status line with this text, so it has to match the tool's message
// character for character.
const QString StepError = QStringLiteral(
    "Swayle has encountered an error. Too many bones may be active, or too many bones may be pinned.");

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Checks what the engine integrates for a body: position, both velocities and orientation. The
// quaternion has four components, so it is tested apart from the loop over three.
bool bodyIsFinite(dBodyID body)
{
    const dReal *p = dBodyGetPosition(body);
    const dReal *q = dBodyGetQuaternion(body);
    const dReal *v = dBodyGetLinearVel(body);
    const dReal *w = dBodyGetAngularVel(body);
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(p[i]) || !std::isfinite(v[i]) || !std::isfinite(w[i]))
            return false;
    }
    return std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]) && std::isfinite(q[3]);
}

} // namespace

// Drives the posing tool through simulated mouse input. init() gives each test or data row a new
// harness with its own figures and tool, and cleanup() destroys it, so a test may delete figures
// or leave the tool in an odd state. The undo stack and the physics world are reached through
// globals instead, which is why init() clears the one and engineErrorPathKeepsNoMemory() removes
// its own bodies from the other.
class tst_DragRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void badHitPointIsRefused_data();
    void badHitPointIsRefused();
    void failedStepRecovers_data();
    void failedStepRecovers();
    void engineErrorPathKeepsNoMemory();

    void rigReleaseEndsTheDrag_data();
    void rigReleaseEndsTheDrag();
    void selectionRebuildWaitsForTheRelease();
    void bracketClosesByItsOwnCount_data();
    void bracketClosesByItsOwnCount();
    void writeBackPosesTheRigsFigure_data();
    void writeBackPosesTheRigsFigure();
    void outOfRangePinPositionReadsAsBoth();

private:
    // Goes through h->figure on each call, so it can't be used once a test has deleted the figure
    // or set that pointer to null.
    HxBone *bone(const QString &label) const { return h->figure->findBoneByLabel(label); }
    // A press on the left hand and a few moves to the right: the drag runs,
    // its bracket and undo hold are open.
    QPoint startHandDrag();
    float handDistanceTo(QPoint mouse) const;

    std::unique_ptr<PosingDragHarness> h;
    // Where startHandDrag() left the pointer; tests place their later moves and releases relative
    // to it.
    QPoint m_mouse;
};

void tst_DragRecovery::initTestCase()
{
    KorrinTest::isolateSettings();
}

void tst_DragRecovery::init()
{
    // cleanup() has already emptied h, so the previous harness is gone before this one is built.
    h.reset(new PosingDragHarness(
        KorrinTest::pluginsDir(),
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig"))));
    QVERIFY2(h->isValid(), qPrintable(h->loadError));
    // Tests compare the stack's count with exact numbers such as 0 or 1, so entries from an
    // earlier test or from loading have to go first.
    hxUndoStack()->clear();
}

void tst_DragRecovery::cleanup()
{
    h.reset();
}

QPoint tst_DragRecovery::startHandDrag()
{
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    // The press point is the centre of the hand's box projected to the screen, so it follows the
    // camera and the loaded pose and needs no fixed pixel values.
    const QPoint start = h->screenPoint(h->tool->boneBoxCentre(h->tool->bodyIndexOf(hand)));
    h->pressOn(hand, start);
    // Screen y grows downwards, so this offset is 30 pixels right and 20 up.
    m_mouse = start + QPoint(30, -20);
    h->move(m_mouse, 5);
    return start;
}

// Measures in screen pixels, from the projected centre of the hand's box to the mouse. It asks the
// tool for the body's index, so the rig has to exist when this is called.
float tst_DragRecovery::handDistanceTo(QPoint mouse) const
{
    const HxBone *hand = h->figure->findBoneByLabel(QStringLiteral("Left Hand"));
    const QPoint shown = h->screenPoint(h->tool->boneBoxCentre(h->tool->bodyIndexOf(hand)));
    return float(QLineF(shown, mouse).length());
}

void tst_DragRecovery::badHitPointIsRefused_data()
{
    QTest::addColumn<HxVec3>("hit");
    QTest::addColumn<bool>("refused");
    QTest::newRow("NaN") << HxVec3(NaN, 0, 0) << true;
    QTest::newRow("infinity") << HxVec3(Inf, 0, 0) << true;
    QTest::newRow("minus infinity") << HxVec3(0, -Inf, 0) << true;
    // Each component is finite here, but its square, 1e76, is far beyond the float range of about
    // 3.4e38, so a check for NaN and infinity alone would let this row through.
    QTest::newRow("1e38") << HxVec3(1e38f, 1e38f, -1e38f) << true;
    // This row and the next enclose the limit: 2e6 is refused although it is an ordinary finite
    // number, and 5e5 is still accepted.
    QTest::newRow("beyond reach") << HxVec3(0, 2e6f, 0) << true;
    QTest::newRow("far, within reach") << HxVec3(5e5f, 0, 0) << false;
}

void tst_DragRecovery::badHitPointIsRefused()
{
    QFETCH(HxVec3, hit);
    QFETCH(bool, refused);
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    const QPoint start = h->screenPoint(h->tool->boneBoxCentre(h->tool->bodyIndexOf(hand)));
    h->pressOn(hand, start);

    // A refused first move opens nothing.
    h->app->statusLine(QString(), false);
    // Replaces the point under the mouse with the row's value for the next move. The status line
    // was emptied just before, so a message found afterwards comes from that move.
    h->tool->forceHit = true;
    h->tool->forcedHit = hit;
    h->move(start + QPoint(10, 0));
    QCOMPARE(h->app->lastStatusMessage(), refused ? StepError : QString());
    // An accepted first move opens one manipulation level and the undo hold. A refused one must
    // leave both closed, or they would stay open with no drag to end them.
    QCOMPARE(h->mgr->getManipulationDepth(), refused ? 0 : 1);
    QCOMPARE(h->tool->holdsUndo(), !refused);
    h->tool->forceHit = false;

    const QPoint target = start + QPoint(30, -20);
    // With the forced hit off, these moves start a normal drag in the refused rows too, so the
    // second half of the test begins from a running drag in each row.
    h->move(target, 5);
    const HxVec3 before = hand->getWSPos();
    // Body positions are kept next to the bone's, because a step could shift the bodies without
    // the change reaching the figure yet.
    QVector<HxVec3> bodies;
    for (const EpBodyData *r : h->tool->bodies)
        bodies.append(HxVec3(float(dBodyGetPosition(r->body)[0]), float(dBodyGetPosition(r->body)[1]),
                             float(dBodyGetPosition(r->body)[2])));

    // The same input in the middle of the drag: skipped, nothing moves.
    h->app->statusLine(QString(), false);
    h->tool->forceHit = true;
    // The mouse stays at the same target, so the forced hit is the only thing that differs from
    // the moves before.
    h->move(target);
    h->tool->forceHit = false;
    QCOMPARE(h->app->lastStatusMessage(), refused ? StepError : QString());
    for (int i = 0; i < h->tool->bodies.size(); ++i)
        QVERIFY2(bodyIsFinite(h->tool->bodies[i]->body), qPrintable(h->tool->bodies[i]->bone->getLabel()));
    QCOMPARE(h->firstNonFiniteBone(), QString());
    // The accepted row may pull the hand towards its far point, so only refused rows have to keep
    // the pose.
    if (refused) {
        QCOMPARE(hand->getWSPos(), before);
        for (int i = 0; i < h->tool->bodies.size(); ++i) {
            const dReal *p = dBodyGetPosition(h->tool->bodies[i]->body);
            QCOMPARE(HxVec3(float(p[0]), float(p[1]), float(p[2])), bodies[i]);
        }
    }

    // And the drag goes on.
    const float distance = handDistanceTo(target);
    h->move(target, 20);
    // The hand may already be on the target, where twenty more moves can't bring it closer: 1.0 to
    // 1.2 pixels is fine because it is under 3, while 40 to 45 fails.
    QVERIFY2(handDistanceTo(target) < distance || handDistanceTo(target) < 3.0f,
             qPrintable(QStringLiteral("%1 -> %2").arg(distance).arg(handDistanceTo(target))));
    h->release(target);
    // The refused moves neither split the drag nor drop it: the whole gesture is one undo entry.
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(h->mgr->getManipulationDepth(), 0);
    QCOMPARE(h->firstNonFiniteBone(), QString());
}

void tst_DragRecovery::failedStepRecovers_data()
{
    QTest::addColumn<QString>("poisoned");
    // A neighbour takes the engine through its error path; the dragged body
    // itself is caught before the step.
    QTest::newRow("forearm") << QStringLiteral("Left Forearm");
    QTest::newRow("dragged hand") << QStringLiteral("Left Hand");
}

void tst_DragRecovery::failedStepRecovers()
{
    QFETCH(QString, poisoned);
    startHandDrag();
    QVERIFY(h->tool->transTimer && h->tool->transTimer->isActive());
    EpBodyData *record = h->tool->bodies[h->tool->bodyIndexOf(bone(poisoned))];
    // The poisoned body has to belong to the active chain, or the row would not show how a drag
    // copes with it.
    QVERIFY(record->active);
    // Written straight into the engine, past the check on the mouse input that
    // badHitPointIsRefused() covers.
    dBodySetPosition(record->body, NaN, 0, NaN);

    h->app->statusLine(QString(), false);
    h->move(m_mouse + QPoint(5, 0));
    QCOMPARE(h->app->lastStatusMessage(), StepError);
    // Every body stands still on its bone; no replay follows the failure.
    for (const EpBodyData *r : h->tool->bodies) {
        QVERIFY2(bodyIsFinite(r->body), qPrintable(r->bone->getLabel()));
        // The engine's position is narrowed to float before it is compared with the bone's, hence
        // a tolerance and not equality.
        const dReal *p = dBodyGetPosition(r->body);
        QVERIFY2((HxVec3(float(p[0]), float(p[1]), float(p[2])) - r->bone->getWSPos()).length() < 1e-3f,
                 qPrintable(r->bone->getLabel()));
        const dReal *v = dBodyGetLinearVel(r->body);
        const dReal *w = dBodyGetAngularVel(r->body);
        QVERIFY(v[0] == 0 && v[1] == 0 && v[2] == 0 && w[0] == 0 && w[1] == 0 && w[2] == 0);
    }
    QVERIFY(!h->tool->timerViewport);
    // The timer object is kept and only stopped, so a later tick can't repeat the failed step.
    // When the rig is released the timer goes altogether, as rigReleaseEndsTheDrag() checks.
    QVERIFY(!h->tool->transTimer->isActive());
    QCOMPARE(h->firstNonFiniteBone(), QString());

    // The next move works, and the replays come back with it.
    const QPoint target = m_mouse + QPoint(20, -10);
    const float distance = handDistanceTo(target);
    h->app->statusLine(QString(), false);
    // The mouse button is still down, so these moves continue the same drag, with no new press.
    h->move(target, 20);
    QCOMPARE(h->app->lastStatusMessage(), QString());
    QVERIFY2(handDistanceTo(target) < distance,
             qPrintable(QStringLiteral("%1 -> %2").arg(distance).arg(handDistanceTo(target))));
    QVERIFY(h->tool->transTimer->isActive());
    h->release(target);
    // One entry covers the moves before and after the failure.
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(h->firstNonFiniteBone(), QString());
}

// An error inside the engine leaves the stepper's working memory behind; it
// must be given back (a leak check also sees it).
void tst_DragRecovery::engineErrorPathKeepsNoMemory()
{
    // No figure is needed here. The two bodies are made directly in the shared world, which has to
    // outlive the harness.
    h.reset();
    dBodyID a = dBodyCreate(sharedPhysicsWorld);
    dBodyID b = dBodyCreate(sharedPhysicsWorld);
    dMass mass;
    dMassSetSphere(&mass, 1, 1);
    dBodySetMass(a, &mass);
    dBodySetMass(b, &mass);
    dBodySetPosition(b, 0, 1, 0);
    dJointID joint = dJointCreateBall(sharedPhysicsWorld, nullptr);
    dJointAttach(joint, a, b);
    // The anchor is the centre of b. The engine stores it relative to the attached bodies, so they
    // are placed and attached first. The joint also makes the solver treat both bodies together,
    // which lets a bad value on b reach a.
    dJointSetBallAnchor(joint, 0, 1, 0);

    QVERIFY(EngineStep::step(sharedPhysicsWorld, 0.15));
    // A good step may keep its working memory; a failed one, below, has to bring the count down to
    // 0.
    QVERIFY(EngineStep::liveBlocks() > 0);
    QCOMPARE(EngineStep::pendingCalls(), 0);
    // From the second round on, the step starts with no blocks held, so the loop also covers a
    // failure right after a failure.
    for (int i = 0; i < 20; ++i) {
        dBodySetLinearVel(b, NaN, 0, 0);
        QVERIFY(!EngineStep::step(sharedPhysicsWorld, 0.15));
        QCOMPARE(EngineStep::liveBlocks(), 0);
        QCOMPARE(EngineStep::pendingCalls(), 0);
        // The engine's quaternions put the real part first, so this is no rotation. The failed
        // step may have spread NaN to both bodies, so each part of their state is reset; otherwise
        // the good step after the loop would fail as well.
        const dQuaternion identity = {1, 0, 0, 0};
        for (dBodyID body : {a, b}) {
            dBodySetLinearVel(body, 0, 0, 0);
            dBodySetAngularVel(body, 0, 0, 0);
            dBodySetQuaternion(body, identity);
        }
        dBodySetPosition(a, 0, 0, 0);
        dBodySetPosition(b, 0, 1, 0);
    }
    // The world steps on as before.
    QVERIFY(EngineStep::step(sharedPhysicsWorld, 0.15));
    QVERIFY(bodyIsFinite(b));
    // Destroying a body only detaches its joints, so the joint has to be destroyed separately.
    dJointDestroy(joint);
    dBodyDestroy(a);
    dBodyDestroy(b);
}

void tst_DragRecovery::rigReleaseEndsTheDrag_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tool deactivated") << QStringLiteral("deactivate");
    QTest::newRow("figure removed") << QStringLiteral("remove");
    QTest::newRow("scene cleared") << QStringLiteral("clear");
    QTest::newRow("rig rebuilt for another figure") << QStringLiteral("rebuild");
}

void tst_DragRecovery::rigReleaseEndsTheDrag()
{
    QFETCH(QString, how);
    DragWarningCounter warnings;
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    const HxVec3 before = hand->getWSPos();
    startHandDrag();
    QVERIFY(h->tool->dragging);
    QCOMPARE(h->mgr->getManipulationDepth(), 1);
    QVERIFY(h->tool->holdsUndo());
    QVERIFY(hand->hasManipOverColor());
    // Makes sure the hand has really moved; otherwise the later check that the pose is put back
    // would pass without proving anything.
    QVERIFY((hand->getWSPos() - before).length() > 0.1f);

    bool figureGone = false;
    if (how == QLatin1String("deactivate")) {
        h->mgr->setActiveTool(h->selectTool);
    } else if (how == QLatin1String("remove")) {
        // From here on hand points to a deleted bone, so the checks that use it run only while
        // figureGone is false.
        delete h->figure;
        figureGone = true;
    } else if (how == QLatin1String("clear")) {
        h->scene->clear();
        figureGone = true;
    } else {
        // Calls the tool directly, which rebuilds the rig at once. A change of the scene's
        // selection would wait for the release, as selectionRebuildWaitsForTheRelease() shows.
        h->tool->selectSkeleton(h->other->getAllBones().first());
    }
    if (figureGone) {
        h->figure = nullptr;
        h->other = nullptr;
    }

    QVERIFY(!h->tool->dragging);
    QVERIFY(!h->tool->leftDown);
    QVERIFY(!h->tool->transTimer);
    QVERIFY(!h->tool->holdsUndo());
    QVERIFY(!h->tool->manipulatedNode());
    QCOMPARE(h->tool->manipulationCount, 0);
    QCOMPARE(h->mgr->getManipulationDepth(), 0);
    if (!figureGone) {
        // The cancelled hold puts the pose back.
        QVERIFY(!hand->hasManipOverColor());
        QVERIFY((hand->getWSPos() - before).length() < 1e-3f);
        // The hand's edit ended with the drag: a later cancel of an edit
        // does not roll a newer value back to the drag's start.
        QVERIFY(!hand->isEditing());
        HxFloatProperty *xRot = hand->getXRotControl();
        xRot->setValue(xRot->getValue() + 7.0f);
        // Read back from the property, so the comparison after cancelEdit() holds whatever the
        // property made of the new value.
        const float later = xRot->getValue();
        hand->cancelEdit();
        QCOMPARE(xRot->getValue(), later);
    }

    // The release that follows belongs to no drag.
    h->release(m_mouse);
    // A cancelled drag leaves no undo entry, and the late release must not add one or close a
    // level it didn't open.
    QCOMPARE(hxUndoStack()->count(), 0);
    QCOMPARE(h->mgr->getManipulationDepth(), 0);
    QVERIFY2(warnings.count == 0, qPrintable(warnings.first));
}

void tst_DragRecovery::selectionRebuildWaitsForTheRelease()
{
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    startHandDrag();
    HxBone *elsewhere = h->other->getAllBones().first();
    // The selection moves to the other figure while the button is down; the rig has to stay on the
    // figure being dragged.
    h->scene->setSelection({elsewhere});
    QCOMPARE(h->tool->skeleton.data(), h->figure);
    QVERIFY(h->tool->dragging);
    const HxVec3 before = hand->getWSPos();
    h->move(m_mouse + QPoint(30, 0), 10);
    QVERIFY((hand->getWSPos() - before).length() > 0.1f);
    h->release(m_mouse);
    QCOMPARE(hxUndoStack()->count(), 1);
    // Now the rig follows the selection.
    QCOMPARE(h->tool->skeleton.data(), h->other);
    // The selected bone is the first of the other figure's bones, so in the new rig it has body 0.
    QCOMPARE(h->tool->bodyIndexOf(elsewhere), 0);
}

void tst_DragRecovery::bracketClosesByItsOwnCount_data()
{
    QTest::addColumn<bool>("autoAtPress");
    QTest::addColumn<int>("opened");
    // The second column is the number of levels the drag itself opens. In this row it has to close
    // its one level although the mode is off by then; in the next it opened none and must not
    // close the foreign one.
    QTest::newRow("on, turned off") << true << 1;
    QTest::newRow("off, turned on") << false << 0;
}

void tst_DragRecovery::bracketClosesByItsOwnCount()
{
    QFETCH(bool, autoAtPress);
    QFETCH(int, opened);
    DragWarningCounter warnings;
    // Someone else's manipulation stays open throughout.
    h->mgr->startManipulation();
    h->tool->autoManipMode = autoAtPress;
    startHandDrag();
    QCOMPARE(h->mgr->getManipulationDepth(), 1 + opened);
    h->tool->autoManipMode = !autoAtPress;
    h->move(m_mouse + QPoint(5, 5), 2);
    h->release(m_mouse);
    // The depth goes from 2 to 1 in the first row and stays at 1 in the second. Going by the mode
    // at release time would give 2 and 0.
    QCOMPARE(h->mgr->getManipulationDepth(), 1);
    QCOMPARE(h->tool->manipulationCount, 0);
    QCOMPARE(hxUndoStack()->count(), 1);

    // The next drag finds nothing left over.
    startHandDrag();
    // This drag runs with the mode as flipped above, so each row also covers a complete drag in
    // the opposite setting.
    h->release(m_mouse);
    QCOMPARE(h->mgr->getManipulationDepth(), 1);
    h->mgr->endManipulation();
    QVERIFY2(warnings.count == 0, qPrintable(warnings.first));
}

void tst_DragRecovery::writeBackPosesTheRigsFigure_data()
{
    QTest::addColumn<bool>("toOtherFigure");
    QTest::newRow("selection cleared") << false;
    QTest::newRow("other figure selected") << true;
}

void tst_DragRecovery::writeBackPosesTheRigsFigure()
{
    QFETCH(bool, toOtherFigure);
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    // A world rotation includes those of the bone's parents, so this one bone also reveals a pose
    // written further up its chain.
    HxBone *otherTip = h->other->getAllBones().last();
    const HxQuat otherRot = otherTip->getWSRot();
    startHandDrag();
    if (toOtherFigure)
        h->scene->setSelection({h->other->getAllBones().first()});
    else
        h->scene->setSelection({});
    // Taken after the selection has changed, so the distance below counts only movement made since
    // then.
    const HxVec3 before = hand->getWSPos();
    const QPoint target = m_mouse + QPoint(-40, 30);
    h->move(target, 15);
    QVERIFY2((hand->getWSPos() - before).length() > 0.5f, "the drag froze");
    QVERIFY(otherTip->getWSRot().equalsRotation(otherRot, 1e-6f));
    h->release(target);
    QCOMPARE(hxUndoStack()->count(), 1);
}

// The solver reads an out-of-range pin position as its nearest bound, as
// the drawing does: 5 holds the children of a pinned bone, as 2 does.
void tst_DragRecovery::outOfRangePinPositionReadsAsBoth()
{
    HxBone *forearm = bone(QStringLiteral("Left Forearm"));
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    HxEasyPoseData::find(forearm)->pin = true;
    // Solves nothing: it picks the hand, lets activateChain() set the pins and lists pinHere in
    // body order, so that two lists can be compared index by index.
    auto pinsFor = [&](int pinPosition) {
        h->tool->pinPosition = pinPosition;
        h->tool->pickedNode = hand;
        h->tool->activateChain(hand);
        QVector<bool> pins;
        for (const EpBodyData *r : h->tool->bodies)
            pins.append(r->pinHere);
        return pins;
    };
    const QVector<bool> both = pinsFor(2);
    QVERIFY(both[h->tool->bodyIndexOf(forearm)]);
    QCOMPARE(pinsFor(5), both);
    QCOMPARE(pinsFor(-4), pinsFor(0));
    // Without a difference between 0 and 2, the two comparisons above would hold even if the pin
    // position were ignored.
    QVERIFY(pinsFor(0) != both);
}

// The harness works with screen points and mouse input, so the test needs a GUI application. The
// .moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_DragRecovery)
#include "tst_dragrecovery.moc"
