// The posing tool's keys, pins and action.
#include "testsupport.h"

#include "korrin.h"
#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"
#include "posingtool/hxeasyposingtoolaction.h"
#include "stiffness/epdynamicsdata.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxscene.h>
#include <hxskeleton.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

// Drives an HxEasyPosingTool directly through its handlers and reads its public state back, with
// one app and one scene shared by all tests. Each test makes its own tool and gets rid of it
// before returning; figures from makeFigure go into the scene and are left there. cleanup runs
// after every test, clears the scene and fails if either global, posingToolInstance or
// sharedDynamicsData, is still set, so a tool that outlives its test shows up at once.
class tst_PosingToolShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void constructionAndDefaults();
    void instancePointerBelongsToTheFirstTool();
    void shiftTogglesOnlyBetweenTheFirstTwoModes_data();
    void shiftTogglesOnlyBetweenTheFirstTwoModes();
    void spaceTogglesSelectedPins();
    void doubleClickOnEmptySpaceUnpinsAll();
    void sceneClearFreesTheRig();
    void action();

private:
    HxSkeleton *makeFigure();

    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
};

// The figure already belongs to m_scene when it is returned, so callers must not delete it. Its
// two bones are what sceneClearFreesTheRig counts as two bodies.
HxSkeleton *tst_PosingToolShell::makeFigure()
{
    auto *figure = new HxSkeleton(QStringLiteral("Fig_1"), QStringLiteral("Fig"));
    auto *hip = new HxBone(QStringLiteral("hip"), QStringLiteral("Hip"));
    auto *hand = new HxBone(QStringLiteral("hand"), QStringLiteral("Hand"));
    figure->addNodeChild(hip);
    hip->addNodeChild(hand);
    m_scene->addNode(figure);
    return figure;
}

void tst_PosingToolShell::initTestCase()
{
    KorrinTest::isolateSettings();
    m_app = new HxApp(this);
    m_app->setPluginsPath(KorrinTest::pluginsDir());
    m_scene = new HxScene(this);
}

void tst_PosingToolShell::cleanup()
{
    m_scene->clear();
    QCOMPARE(posingToolInstance, nullptr);
    QCOMPARE(sharedDynamicsData, nullptr);
}

void tst_PosingToolShell::constructionAndDefaults()
{
    auto *tool = new HxEasyPosingTool;
    QCOMPARE(posingToolInstance, tool);
    QVERIFY(sharedDynamicsData);
    QCOMPARE(tool->getName(), QStringLiteral("Swayle"));
    QCOMPARE(tool->metaObject()->className(), "HxEasyPosingTool");
    QCOMPARE(tool->numSteps, 5);
    QCOMPARE(tool->stepSize, 0.15f);
    QCOMPARE(tool->erp, 0.5f);
    QCOMPARE(tool->cfm, 0.0001f);
    QVERIFY(tool->autoManipMode);
    QVERIFY(tool->firstMovePending);
    QVERIFY(tool->cursor);
    QVERIFY(!tool->paneDragging);
    // -1 means no body is dragged; 0 would be a usable index into bodies.
    QCOMPARE(tool->draggedIndex, -1);
    QVERIFY(tool->bodies.isEmpty());
    QCOMPARE(tool->getPane(), nullptr);
    delete tool;
}

void tst_PosingToolShell::instancePointerBelongsToTheFirstTool()
{
    auto *first = new HxEasyPosingTool;
    QCOMPARE(posingToolInstance, first);
    auto *second = new HxEasyPosingTool;
    // A later tool neither takes the pointer over nor clears it when it dies; only the tool that
    // holds it does. Once that one is gone, the next tool built takes the free place.
    QCOMPARE(posingToolInstance, first);
    delete second;
    QCOMPARE(posingToolInstance, first);
    delete first;
    QCOMPARE(posingToolInstance, nullptr);
    auto *third = new HxEasyPosingTool;
    QCOMPARE(posingToolInstance, third);
    delete third;
}

void tst_PosingToolShell::shiftTogglesOnlyBetweenTheFirstTwoModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("after");
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("world") << 1 << 0;
    QTest::newRow("bone") << 2 << 2;
}

void tst_PosingToolShell::shiftTogglesOnlyBetweenTheFirstTwoModes()
{
    QFETCH(int, mode);
    QFETCH(int, after);
    HxEasyPosingTool tool;
    tool.gizmoMode = mode;
    QSignalSpy drawn(&tool, &HxViewTool::drawnDataChanged);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // Shift is handled without a viewport, so null is passed here.
    tool.keyPress(nullptr, &shift);
    QCOMPARE(tool.gizmoMode, after);
    QCOMPARE(drawn.count(), mode == after ? 0 : 1);
    tool.setGizmoMode(nullptr, after);
    // The tool already has this mode, so the count must stand where the key press left it: still 1
    // for "world", still 0 for "bone".
    QCOMPARE(drawn.count(), mode == after ? 0 : 1);
}

void tst_PosingToolShell::spaceTogglesSelectedPins()
{
    HxSkeleton *figure = makeFigure();
    HxEasyPosingTool tool;
    HxBone *hand = figure->findBoneByLabel(QStringLiteral("Hand"));
    // Selecting by any bone prepares the whole rig; pose data and bodies are there to look up only
    // from here on.
    tool.selectSkeleton(hand);
    QVERIFY(HxEasyPoseData::find(hand));
    m_scene->setSelection({hand});
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    tool.keyPress(nullptr, &space);
    QVERIFY(tool.isBonePinned(hand));
    // A pin is kept twice, in the bone's pose data and in its body, and both have to change
    // together.
    QVERIFY(tool.bodies[tool.bodyIndexOf(hand)]->pinned);
    tool.keyPress(nullptr, &space);
    QVERIFY(!tool.isBonePinned(hand));
    tool.setBonePinned(hand, true);
    QVERIFY(HxEasyPoseData::find(hand)->pin);
    QVERIFY(tool.bodies[tool.bodyIndexOf(hand)]->pinned);
}

void tst_PosingToolShell::doubleClickOnEmptySpaceUnpinsAll()
{
    HxSkeleton *figure = makeFigure();
    HxEasyPosingTool tool;
    tool.selectSkeleton(figure->findBoneByLabel(QStringLiteral("Hand")));
    for (HxBone *b : figure->getAllBones())
        HxEasyPoseData::find(b)->pin = true;
    m_scene->setSelection({});
    Hx3DViewport view;
    QMouseEvent event(QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The double click unpins everything and still returns false.
    QVERIFY(!tool.mouseDoubleClick(&view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier)));
    for (HxBone *b : figure->getAllBones())
        QVERIFY(!HxEasyPoseData::find(b)->pin);
}

void tst_PosingToolShell::sceneClearFreesTheRig()
{
    HxSkeleton *figure = makeFigure();
    auto *tool = new HxEasyPosingTool;
    tool->selectSkeleton(figure->findBoneByLabel(QStringLiteral("Hand")));
    QCOMPARE(tool->bodies.size(), 2);
    tool->activate();
    m_scene->clear();
    QVERIFY(tool->bodies.isEmpty());
    QVERIFY(!tool->skeleton);
    // Deactivating has to work on a tool whose rig went away with the scene while it was active.
    tool->deactivate();
    delete tool;
}

void tst_PosingToolShell::action()
{
    HxEasyPosingToolAction action;
    QCOMPARE(action.getToolClassName(), QStringLiteral("HxEasyPosingTool"));
    // The packed value is Qt::ALT (0x08000000) plus Qt::SHIFT (0x02000000) plus Qt::Key_P (0x50),
    // the same keys the next check spells out.
    QCOMPARE(action.getDefaultAccel(), QKeySequence(0x0A000050));
    QCOMPARE(action.getDefaultAccel().toString(), QStringLiteral("Alt+Shift+P"));
}

QTEST_MAIN(tst_PosingToolShell)
#include "tst_posingtoolshell.moc"
