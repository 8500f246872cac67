// Dragging a bone with the posing tool: the pull, the pins, the limits and
// the undo step of one drag.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxundostack.h>

#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtTest/QtTest>

#include <cmath>

namespace {

// Pixel size of the view. The drag test requires its start point to lie inside this area, and
// (200, 150) is its middle.
const QSize viewSize(400, 300);

} // namespace

// Each test gets a fresh figure, view and tool from init() and hands the tool mouse events built
// in code, so no window has to be shown. Results are read straight from the tool's members, the
// bones and the undo stack.
class tst_PosingDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragPullsTheBone_data();
    void dragPullsTheBone();
    void pressWithoutMoveLeavesNoStep();
    void moveOntoThePressPointStaysFinite();
    void rightPressCancelsTheDrag();
    void pressOutsideTheRigStartsNothing();

private:
    HxBone *bone(const QString &label) const { return m_figure->findBoneByLabel(label); }
    QPoint screenPoint(const HxVec3 &world) const;
    void press(HxBone *target, QPoint at);
    void move(QPoint to, int times = 1);
    void release(QPoint at);
    void verifyChannels();

    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxSkeleton *m_figure = nullptr;
    HxEasyPosingTool *m_tool = nullptr;
    Hx3DViewport *m_view = nullptr;
};

// Rounds to the nearest pixel, so comparing two results ignores shifts smaller than that. A point
// the camera cannot project gives (-1, -1), which lies outside the view.
QPoint tst_PosingDrag::screenPoint(const HxVec3 &world) const
{
    QPointF shown;
    if (!m_view->getCamera()->project(world, m_view->size(), shown))
        return QPoint(-1, -1);
    return shown.toPoint();
}

void tst_PosingDrag::press(HxBone *target, QPoint at)
{
    m_scene->setSelection({target});
    // What lies under the mouse is the bone already picked: the press picks
    // nothing new.
    m_scene->setHighlightNode(target);
    m_tool->pickedNode = target;
    QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A failed check ends this helper but not the calling test, which goes on with its next line.
    QVERIFY(m_tool->mousePress(m_view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier)));
}

void tst_PosingDrag::move(QPoint to, int times)
{
    // Repeating one point gives the tool further updates towards a mouse that stands still. In a
    // move event no button is the cause, while the left one is reported as held.
    for (int i = 0; i < times; ++i) {
        QMouseEvent event(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        m_tool->mouseMove(m_view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    }
}

void tst_PosingDrag::release(QPoint at)
{
    // The left button is the cause of this event and is no longer among the held ones.
    QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_tool->mouseRelease(m_view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
}

// Every rotation channel finite and, where limits are on, inside them.
void tst_PosingDrag::verifyChannels()
{
    for (HxBone *b : m_figure->getAllBones()) {
        for (int axis = 0; axis < 3; ++axis) {
            const HxFloatProperty *control = b->getRotControl(axis);
            const float value = control->getValue();
            QVERIFY2(std::isfinite(value), qPrintable(b->getLabel()));
            // The limits count only on a clamped channel; the margin of 0.001 absorbs float
            // rounding at a stop.
            if (control->isClamped()) {
                QVERIFY2(value >= control->getMin() - 1e-3f && value <= control->getMax() + 1e-3f,
                         qPrintable(b->getLabel()));
            }
        }
        QVERIFY(b->getWSRot().isFinite());
    }
}

void tst_PosingDrag::initTestCase()
{
    // Settings are isolated before the application object exists, so nothing it reads at start can
    // come from the user's own settings.
    KorrinTest::isolateSettings();
    m_app = new HxApp(this);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
}

void tst_PosingDrag::init()
{
    QString error;
    m_figure = HxFigureFile::load(
        QDir(KorrinTest::dataDir()).filePath(QStringLiteral("content/Figures/Mannequin/mannequin.hxfig")), &error);
    QVERIFY2(m_figure, qPrintable(error));
    m_scene->addNode(m_figure);
    m_view = new Hx3DViewport;
    m_view->resize(viewSize);
    // Eye and target share x and y, so the camera looks level along z.
    m_view->getCamera()->lookAt(HxVec3(0, 130, 400), HxVec3(0, 130, 0));
    m_tool = new HxEasyPosingTool;
    // Any bone of the figure would do here, since the rig is built over its whole skeleton.
    // Building it now means the pose data is there when a test sets a pin before its press.
    m_tool->selectSkeleton(bone(QStringLiteral("Hip")));
    // The stack is one shared instance; emptying it lets the tests compare its count with 0 or 1
    // directly.
    HxUndoStack::instance()->clear();
}

void tst_PosingDrag::cleanup()
{
    // The tool goes first because its records point at bones of the figure, which leaves with the
    // scene.
    delete m_tool;
    m_tool = nullptr;
    delete m_view;
    m_view = nullptr;
    m_scene->clear();
    m_figure = nullptr;
    HxUndoStack::instance()->clear();
}

void tst_PosingDrag::dragPullsTheBone_data()
{
    // An empty "pinned" means no pin. "held" names the bone that must stay where it is, and
    // "offset" is the mouse path in pixels, where negative y is upwards.
    QTest::addColumn<QString>("pinned");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QPoint>("offset");

    QTest::newRow("no pin") << QString() << QStringLiteral("Hip") << QPoint(25, -30);
    QTest::newRow("chest pinned") << QStringLiteral("Chest") << QStringLiteral("Chest") << QPoint(-20, -35);
    // 300 + 250 = 550 pixels of path, beyond the bound of 100 that the test uses to pick the
    // looser demand on how near the hand must come.
    QTest::newRow("shoulder pinned, far target")
        << QStringLiteral("Left Shoulder") << QStringLiteral("Left Shoulder") << QPoint(300, -250);
}

void tst_PosingDrag::dragPullsTheBone()
{
    QFETCH(QString, pinned);
    QFETCH(QString, held);
    QFETCH(QPoint, offset);

    // The pin has to be in place before the press, which is where the drag starts.
    if (!pinned.isEmpty())
        HxEasyPoseData::find(bone(pinned))->pin = true;
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    HxBone *holder = bone(held);
    // Off the chain and under the held hip.
    HxBone *other = bone(QStringLiteral("Right Foot"));
    // Copies of the starting pose, taken before the press so that they keep their values while the
    // bones move.
    const HxVec3 heldPos = holder->getWSPos();
    const HxVec3 otherPos = other->getWSPos();
    const HxVec3 hipPos = bone(QStringLiteral("Hip"))->getWSPos();
    const HxQuat hipRot = bone(QStringLiteral("Hip"))->getWSRot();
    const int handIndex = m_tool->bodyIndexOf(hand);

    const QPoint start = screenPoint(m_tool->boneBoxCentre(handIndex));
    QVERIFY(QRect(QPoint(0, 0), viewSize).contains(start));
    press(hand, start);
    QVERIFY(m_tool->dragging);
    // The drag tints the held bone; the tint must be gone again after the release.
    QCOMPARE(hand->getManipOverColor(), QColor(Qt::green).lighter(150));
    const QPoint target = start + offset;
    // For the offset (25, -30) this is about 39.1 pixels, so the hand must end within about 29.3
    // of the target. For (300, -250) it is about 390.5, and anything under about 386.6 passes.
    const float before = float(QLineF(start, target).length());
    move(target, 60);
    // Measured while the drag is still running, so it shows the effect of the moves alone.
    const float after = float(QLineF(screenPoint(m_tool->boneBoxCentre(handIndex)), target).length());
    release(target);

    QVERIFY(!m_tool->dragging);
    QVERIFY(!hand->hasManipOverColor());
    // The hand came closer to the mouse, a target within reach a good deal.
    QVERIFY2(after < before * (offset.manhattanLength() > 100 ? 0.99f : 0.75f),
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    QVERIFY((holder->getWSPos() - heldPos).length() < 0.05f);
    QVERIFY((other->getWSPos() - otherPos).length() < 0.05f);
    // The hip must stay in every row, whichever bone is held, and to a tighter margin than the
    // held bone.
    QVERIFY((bone(QStringLiteral("Hip"))->getWSPos() - hipPos).length() < 1e-3f);
    QVERIFY(bone(QStringLiteral("Hip"))->getWSRot().equalsRotation(hipRot, 1e-4f));
    verifyChannels();

    // Sixty moves make one undo step, and undoing it brings the hand back to its starting pixel.
    QCOMPARE(HxUndoStack::instance()->count(), 1);
    QCOMPARE(HxUndoStack::instance()->text(0), QStringLiteral("Swayle"));
    HxUndoStack::instance()->undo();
    QCOMPARE(screenPoint(m_tool->boneBoxCentre(handIndex)), start);
}

void tst_PosingDrag::pressWithoutMoveLeavesNoStep()
{
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    const QPoint start = screenPoint(m_tool->boneBoxCentre(m_tool->bodyIndexOf(hand)));
    press(hand, start);
    QVERIFY(m_tool->dragging);
    release(start);
    QVERIFY(!m_tool->dragging);
    QCOMPARE(HxUndoStack::instance()->count(), 0);
    // The flag is still set because no move arrived between press and release.
    QVERIFY(m_tool->firstMovePending);
}

void tst_PosingDrag::moveOntoThePressPointStaysFinite()
{
    HxBone *forearm = bone(QStringLiteral("Left Forearm"));
    const QPoint start = screenPoint(m_tool->boneBoxCentre(m_tool->bodyIndexOf(forearm)));
    press(forearm, start);
    // The mouse has not left the press point, so the pull has no length; a direction found by
    // dividing by that length would not be finite. The next target lies far outside the 400 by 300
    // view, and the last moves return to the zero case.
    move(start, 10);
    move(start + QPoint(5000, -5000), 10);
    move(start, 10);
    release(start);
    verifyChannels();
    for (int i = 0; i < m_tool->bodies.size(); ++i) {
        // The bodies are checked besides the channels, because a value that is not finite in a
        // body would spread through its joints in later steps.
        const dReal *q = dBodyGetQuaternion(m_tool->bodies[i]->body);
        QVERIFY(std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]) && std::isfinite(q[3]));
    }
}

void tst_PosingDrag::rightPressCancelsTheDrag()
{
    HxBone *hand = bone(QStringLiteral("Left Hand"));
    const int handIndex = m_tool->bodyIndexOf(hand);
    const HxVec3 startPos = m_tool->boneBoxCentre(handIndex);
    const QPoint start = screenPoint(startPos);
    press(hand, start);
    move(start + QPoint(30, 30), 20);
    // Proves that the drag really moved the hand; without this the check for the restored position
    // could pass on a pose that never changed.
    QVERIFY((m_tool->boneBoxCentre(handIndex) - startPos).length() > 0.5f);

    QMouseEvent right(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // The right press is reported as not handled, yet the starting pose is back at once, before
    // any release.
    QVERIFY(!m_tool->mousePress(m_view, &right, HxViewportMgr::mouseModifierFor(Qt::NoModifier)));
    QVERIFY((m_tool->boneBoxCentre(handIndex) - startPos).length() < 1e-3f);
    // Later moves change nothing; the release ends the drag without a step.
    move(start + QPoint(60, 0), 5);
    QVERIFY((m_tool->boneBoxCentre(handIndex) - startPos).length() < 1e-3f);
    release(start);
    QVERIFY(!m_tool->dragging);
    QCOMPARE(HxUndoStack::instance()->count(), 0);
}

void tst_PosingDrag::pressOutsideTheRigStartsNothing()
{
    // A second skeleton that was never selected, so its bone has no record in the tool's rig.
    auto *other = new HxSkeleton(QStringLiteral("Other_1"), QStringLiteral("Other"));
    auto *stray = new HxBone(QStringLiteral("stray"), QStringLiteral("Stray"));
    other->addNodeChild(stray);
    m_scene->addNode(other);
    // The helper still expects the press to be reported as handled; what must not happen is a
    // drag.
    press(stray, QPoint(200, 150));
    QVERIFY(!m_tool->dragging);
    move(QPoint(250, 100), 3);
    release(QPoint(250, 100));
    QCOMPARE(HxUndoStack::instance()->count(), 0);
    // This looks at the mannequin, whose pose the stray press and moves must leave valid.
    verifyChannels();
}

// The test class is declared in a source file, so its moc output is included below; without it the
// class would have no meta-object and the link would fail.
QTEST_MAIN(tst_PosingDrag)
#include "tst_posingdrag.moc"
