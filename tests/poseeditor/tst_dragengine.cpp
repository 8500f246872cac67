// The posing page's drag engine: offsets to property values, one undo step
// per drag and per restore, the viewport manipulation bracket, and the
// selection of the scene nodes a point drives.

#include "../pane/panefixture.h"
#include "testsupport.h"

#include "korrin.h"
#include "korrinpane.h"
#include "poseeditor/poseeditor.h"
#include "selector/hxkorrinselectorwidget.h"
#include "stiffness/epdynamicsdata.h"
#include "templates/nodegrouppntdata.h"
#include "templates/propertypntdata.h"
#include "templates/templatekeys.h"

#include <hxintproperty.h>
#include <hxmainwindow.h>
#include <hxstyle.h>
#include <hxundostack.h>
#include <hxviewportmgr.h>

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace PaneTest;

namespace {

// A float property of the given limits, clamped or not, at value.
HxFloatProperty *floatProperty(HxNode *owner, float min, float max, bool clamped, float value)
{
    // Limits and clamp flag go in before the value, so the value reaches a property that already
    // has its final range.
    auto *p = new HxFloatProperty(QStringLiteral("test"), QStringLiteral("Test"));
    p->setMinMax(min, max);
    p->setIsClamped(clamped);
    p->setValue(value);
    // With a null owner the property is added nowhere, and the returned pointer is the caller's
    // only hold on it.
    if (owner)
        owner->addProperty(p);
    return p;
}

} // namespace

// Drives the page's drag engine by emitting the selector widget's signals directly, so no mouse
// events or pixel positions of points are involved. A test binds up to four properties to the
// current point, emits start, change and finish, then compares property values, the undo stack and
// the viewport manager's manipulation depth. The application lives for the whole run, while scene,
// window, viewport manager, pane and figure are built anew for each test.
class tst_DragEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs init() and cleanup() around each test function and around each row of a data
    // table, so hidden bones, moved values and page settings need no resetting in the tests.
    void init();
    void cleanup();
    void cleanupTestCase();

    // QtTest pairs a slot ending in _data with the slot of the same name without that ending, and
    // runs the test once per row.
    void offsetToDelta_data();
    void offsetToDelta();
    void clampToRange_data();
    void clampToRange();
    void visibleDisplayNode();

    void nodePointDrag_data();
    void nodePointDrag();
    void offsetBackToZero();
    void sharedPropertyKeepsMovedValue();
    void propertyPointDrag();
    void groupPointDrag();
    void oneUndoStepPerDrag();
    void manipulationBracket_data();
    void manipulationBracket();
    void lostRelease();
    void bracketRecordedAtStart();
    void restoreNode();
    void restoreProperty();
    void restoreGroup();
    void selectionSelectsNodes();

private:
    HxApp *m_app = nullptr;
    HxScene *m_scene = nullptr;
    HxMainWindow *m_window = nullptr;
    // Constructed with m_window, and therefore deleted before it in cleanup().
    HxViewportMgr *m_viewports = nullptr;
    std::unique_ptr<Fixture> m_fixture;
    HxKorrinPane *m_pane = nullptr;
    // Added to m_scene in init(); cleanup() has no separate delete for it.
    HxFigure *m_figure = nullptr;

    // Looked up through m_pane on each call, so it is valid only between init() and cleanup().
    HxKorrinEditorWidget *page() const { return m_pane->getEditorWidget(); }
    HxKorrinSelectorWidget *selector() const { return page()->getSelectorWidget(); }
    // The tests use the result without a null check, so a label has to name a bone that
    // makeFigure() creates.
    HxBone *bone(const char *label) const { return m_figure->findBoneByLabel(QLatin1String(label)); }

    // Drags with the left button: a start, the moves, the release.
    void drag(const QList<QPoint> &moves)
    {
        // The points in moves are total offsets since the press, not steps from one move to the
        // next. The first two signal arguments drive the first and second control, the last two
        // the third and fourth.
        Q_EMIT selector()->mouseDragStarted();
        QPoint last;
        for (const QPoint &m : moves) {
            Q_EMIT selector()->mouseDragChanged(m.x(), m.y(), 0, 0);
            last = m;
        }
        // The release carries magnitudes without a sign. After a drag to -600 it reports 600, yet
        // the value has to stay where the last change put it, so the release must not move
        // properties.
        Q_EMIT selector()->mouseDragFinished(qAbs(last.x()), qAbs(last.y()), 0, 0);
    }
    // Makes node the current point with up to four bound controls and gives all four the same
    // travel size in pixels. A size of -1 means unset, for which a node point uses 300 pixels.
    void selectNodeControls(HxNode *node, HxNumericProperty *p1, HxNumericProperty *p2 = nullptr,
                            HxNumericProperty *p3 = nullptr, HxNumericProperty *p4 = nullptr, int size = -1)
    {
        Q_EMIT selector()->nodeSelectionChanged(node, p1, p2, p3, p4);
        Q_EMIT selector()->propertySizesChanged(size, size, size, size);
    }
};

void tst_DragEngine::initTestCase()
{
    KorrinTest::isolateSettings();
    TemplateKeys::ensureCreated();
    m_app = new HxApp;
    // A prompt would wait for an answer that nobody gives in an unattended run.
    m_app->setShowPrompts(false);
    m_app->setStyle(new HxStyle);
}

// Builds a page that already shows the figure, with Head selected in the scene and an empty undo
// stack, which is the state the tests start from.
void tst_DragEngine::init()
{
    m_fixture = std::make_unique<Fixture>();
    m_fixture->install(m_app);
    m_scene = new HxScene;
    m_window = new HxMainWindow;
    m_viewports = new HxViewportMgr(m_window);
    m_app->setInterface(m_window);
    m_figure = makeFigure("Atlas_1", "Atlas");
    m_scene->addNode(m_figure);
    m_pane = new HxKorrinPane;
    m_pane->resize(400, 800);
    m_pane->show();
    m_scene->selectNode(bone("Head"), true);
    // The page follows a scene selection through a posted refresh, so pending work has to run
    // before the figure is compared.
    settle();
    // If this comparison fails in init(), QtTest does not run the test function, which would
    // otherwise work on a page without its figure.
    QCOMPARE(page()->getFigure(), static_cast<HxSkeleton *>(m_figure));
    // Drops whatever the setup recorded, because the tests compare absolute step counts and read
    // steps by index from 0.
    hxUndoStack()->clear();
}

// Runs after a failed test too. The pane goes first, while the scene, window and viewport manager
// it was built on still exist; the fixture, installed first in init(), goes last.
void tst_DragEngine::cleanup()
{
    delete m_pane;
    m_pane = nullptr;
    // Detaches the window from the application before it is deleted, since m_app outlives it and
    // would keep a stale pointer.
    m_app->setInterface(nullptr);
    delete m_viewports;
    m_viewports = nullptr;
    delete m_window;
    m_window = nullptr;
    delete m_scene;
    m_scene = nullptr;
    // The undo stack is global and outlives the scene that its steps were recorded in.
    hxUndoStack()->clear();
    deleteSharedDynamicsData();
    m_fixture.reset();
}

void tst_DragEngine::cleanupTestCase()
{
    delete m_app;
}

void tst_DragEngine::offsetToDelta_data()
{
    // The expected delta is offset / size * |max - min|. For example, -75 of 300 pixels over a
    // range of 360 gives -90.
    QTest::addColumn<QString>("kind"); // "float", "int", "numeric"
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<float>("delta");
    QTest::newRow("whole size spans the range") << "float" << -180.0 << 180.0 << 300 << 300 << 360.0f;
    QTest::newRow("half") << "float" << -180.0 << 180.0 << 150 << 300 << 180.0f;
    QTest::newRow("negative offset") << "float" << -180.0 << 180.0 << -75 << 300 << -90.0f;
    // The range counts by its width, not its direction: 30 / 300 * 20 is 2, where max - min taken
    // as it stands would give -2.
    QTest::newRow("reversed limits keep the offset's sign") << "float" << 10.0 << -10.0 << 30 << 300 << 2.0f;
    QTest::newRow("zero offset") << "float" << -1.0 << 1.0 << 0 << 300 << 0.0f;
    QTest::newRow("empty range") << "float" << 5.0 << 5.0 << 100 << 300 << 0.0f;
    // The plain formula would give about 3e-14 here. QCOMPARE accepts only an exact zero when one
    // side is 0, so the result really has to be cut to zero.
    QTest::newRow("range below threshold") << "float" << 0.0 << 1e-13 << 100 << 300 << 0.0f;
    // The delta of an integer property keeps its fraction; rounding happens later, when a value is
    // written.
    QTest::newRow("integer") << "int" << 0.0 << 10.0 << 45 << 300 << 1.5f;
    // A property that is neither float nor integer has no drag delta, even though its range is as
    // wide as in the integer row.
    QTest::newRow("other numeric") << "numeric" << 0.0 << 10.0 << 45 << 300 << 0.0f;
    // A size of 0 has to give 0 and not a division by zero.
    QTest::newRow("no size") << "float" << 0.0 << 10.0 << 45 << 0 << 0.0f;
    QTest::newRow("single precision") << "float" << 0.0 << 1.0 << 1 << 3 << float(1.0 / 3.0);
}

void tst_DragEngine::offsetToDelta()
{
    QFETCH(QString, kind);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(float, delta);
    std::unique_ptr<HxNumericProperty> p;
    // The limits are set through the concrete type, then p takes ownership, so the property is
    // freed even when a comparison below leaves the function early.
    if (kind == "float") {
        auto *f = new HxFloatProperty;
        f->setMinMax(float(min), float(max));
        p.reset(f);
    } else if (kind == "int") {
        auto *i = new HxIntProperty;
        i->setMinMax(int(min), int(max));
        p.reset(i);
    } else {
        p.reset(new HxNumericProperty);
        p->setDoubleMinMax(min, max);
    }
    QCOMPARE(dragOffsetToValueDelta(p.get(), offset, size), delta);
    // Without a property there is no range to scale by, so the delta is 0 for any offset and size.
    QCOMPARE(dragOffsetToValueDelta(nullptr, offset, size), 0.0f);
}

// Whatever the limits, a value stays within what a scene file keeps (1e6
// either way).
void tst_DragEngine::clampToRange_data()
{
    // Two bounds apply in turn: the property's own limits, only when it is clamped, and then 1e6
    // either way in all cases.
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<float>("limit"); // the limits are -limit and limit
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("result");
    QTest::newRow("inside") << true << 90.0f << 12.5 << 12.5f;
    QTest::newRow("above") << true << 90.0f << 150.0 << 90.0f;
    QTest::newRow("below") << true << 90.0f << -150.0 << -90.0f;
    // The limits of an unclamped property scale a drag but do not bound its value, so 150 passes a
    // limit of 90.
    QTest::newRow("unclamped above") << false << 90.0f << 150.0 << 150.0f;
    QTest::newRow("single precision") << false << 90.0f << 0.1 << 0.1f;
    QTest::newRow("unclamped at what a scene keeps") << false << 90.0f << 1.0e6 << 1.0e6f;
    QTest::newRow("unclamped past what a scene keeps") << false << 90.0f << 2.5e6 << 1.0e6f;
    QTest::newRow("unclamped below what a scene keeps") << false << 90.0f << -2.5e6 << -1.0e6f;
    // Infinity has to come out as a finite number, just like any other value beyond 1e6.
    QTest::newRow("unclamped infinite") << false << 90.0f << qInf() << 1.0e6f;
    // 5e8 lies inside the property's own limits of 1e9 and is still cut to 1e6, so being clamped
    // does not replace the second bound.
    QTest::newRow("limits wider than a scene keeps") << true << 1.0e9f << 5.0e8 << 1.0e6f;
}

void tst_DragEngine::clampToRange()
{
    QFETCH(bool, clamped);
    QFETCH(float, limit);
    QFETCH(double, value);
    QFETCH(float, result);
    HxFloatProperty p;
    p.setMinMax(-limit, limit);
    p.setIsClamped(clamped);
    QCOMPARE(clampToPropertyRange(&p, value), result);
    // Without a property only the scene file's range applies.
    QCOMPARE(clampToPropertyRange(nullptr, value), float(qBound(-1.0e6, value, 1.0e6)));
}

void tst_DragEngine::visibleDisplayNode()
{
    // A morph on the figure is displayed on the figure itself, which is visible, so no walk up the
    // parents is needed.
    HxFloatProperty *smile = morphValue(m_figure, "Smile");
    QCOMPARE(getVisibleDisplayNode(smile), static_cast<HxNode *>(m_figure));
    HxFloatProperty *headProperty = floatProperty(bone("Head"), 0, 1, false, 0);
    // With Head and Chest hidden the walk has to pass both and stop at Hip, the next visible node
    // up.
    bone("Head")->setHidden(true);
    bone("Chest")->setHidden(true);
    QCOMPARE(getVisibleDisplayNode(headProperty), static_cast<HxNode *>(bone("Hip")));
    for (HxNode *n : QList<HxNode *>{m_figure, bone("Hip")})
        n->setHidden(true);
    // Once nothing on the way up is visible, the answer falls back to the property's own node,
    // Head, although that one is hidden.
    QCOMPARE(getVisibleDisplayNode(headProperty), static_cast<HxNode *>(bone("Head")));
    QCOMPARE(getVisibleDisplayNode(nullptr), static_cast<HxNode *>(nullptr));
}

void tst_DragEngine::nodePointDrag_data()
{
    // Worked through: 50 of 300 pixels is 30, so 10 becomes 40; with a size of 600 the same 50
    // pixels add 15 and give 25.
    QTest::addColumn<bool>("clamped");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::addColumn<float>("value");
    // Limits [-90, 90], start 10: a travel of size pixels spans 180.
    QTest::newRow("default size") << true << -1 << 50 << 40.0f;
    QTest::newRow("own size") << true << 600 << 50 << 25.0f;
    QTest::newRow("clamped at the limit") << true << -1 << 300 << 90.0f;
    // 300 pixels add the full 180 to the start value of 10. Only the clamp flag decides between
    // 190 and 90.
    QTest::newRow("unclamped past the limit") << false << -1 << 300 << 190.0f;
    // The travel asks for 10 - 360 = -350, which the lower limit holds at -90.
    QTest::newRow("clamped below") << true << -1 << -600 << -90.0f;
    // 180 for every pixel: the travel asks for some -2e6.
    QTest::newRow("unclamped stops where a scene file does") << false << 1 << -12000 << -1.0e6f;
}

void tst_DragEngine::nodePointDrag()
{
    QFETCH(bool, clamped);
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(float, value);
    HxFloatProperty *yRot = bone("Head")->getYRotControl();
    yRot->setIsClamped(clamped);
    yRot->setValue(10.0f);
    selectNodeControls(bone("Head"), yRot, nullptr, nullptr, nullptr, size);
    // The first move goes half way and the second replaces it. Were the two added up, the default
    // row would end at 55 instead of 40. The vertical offsets 3 and 7 belong to a control without
    // a property and are ignored.
    drag({QPoint(offset / 2, 3), QPoint(offset, 7)});
    QCOMPARE(yRot->getValue(), value);
    // The next drag starts from where this one left the property.
    drag({QPoint(0, 0), QPoint(1, 0)});
    // One more pixel to the right has to change the value, except at the upper limit of a clamped
    // property, where there is no room. At the lower limit the pixel leads back into the range.
    QVERIFY(yRot->getValue() != value || (clamped && value == 90.0f));
}

// The result depends only on the travel since the press: back at the press
// position the property has its start value again.
void tst_DragEngine::offsetBackToZero()
{
    HxFloatProperty *yRot = bone("Head")->getYRotControl();
    HxFloatProperty *xRot = bone("Head")->getXRotControl();
    // Values set directly like this add no undo step, as the count of 1 at the end shows.
    yRot->setValue(5.0f);
    xRot->setValue(-5.0f);
    selectNodeControls(bone("Head"), yRot, xRot);
    Q_EMIT selector()->mouseDragStarted();
    // At 0.6 per pixel, 30 pixels add 18 to 5 and 60 pixels add 36 to -5.
    Q_EMIT selector()->mouseDragChanged(30, 60, 0, 0);
    QCOMPARE(yRot->getValue(), 23.0f);
    QCOMPARE(xRot->getValue(), 31.0f);
    // Only the first offset returns to zero, so yRot goes back to its start value while xRot keeps
    // what its unchanged offset of 60 gives.
    Q_EMIT selector()->mouseDragChanged(0, 60, 0, 0);
    QCOMPARE(yRot->getValue(), 5.0f);
    QCOMPARE(xRot->getValue(), 31.0f);
    Q_EMIT selector()->mouseDragChanged(0, 0, 0, 0);
    QCOMPARE(xRot->getValue(), -5.0f);
    // Crossing the press position changes the sign: 5 - 18 is -13, with no trace of the earlier
    // moves.
    Q_EMIT selector()->mouseDragChanged(-30, 0, 0, 0);
    QCOMPARE(yRot->getValue(), -13.0f);
    Q_EMIT selector()->mouseDragFinished(30, 0, 0, 0);
    // Four changes with different values make one step.
    QCOMPARE(hxUndoStack()->count(), 1);
}

// Two controls on one property: a control whose offset is zero does not undo
// what the other control of the same move wrote.
void tst_DragEngine::sharedPropertyKeepsMovedValue()
{
    HxFloatProperty *yRot = bone("Head")->getYRotControl();
    yRot->setValue(0.0f);
    selectNodeControls(bone("Head"), yRot, yRot);
    Q_EMIT selector()->mouseDragStarted();
    // The two moves mirror each other, with the first control at zero here and the second one at
    // zero in the next move. Whichever control is handled last, one of the moves fails if a zero
    // offset writes the start value.
    Q_EMIT selector()->mouseDragChanged(0, 30, 0, 0);
    QCOMPARE(yRot->getValue(), 18.0f);
    Q_EMIT selector()->mouseDragChanged(60, 0, 0, 0);
    // 60 * 0.6 from the start value 0, not added to the 18 of the move before.
    QCOMPARE(yRot->getValue(), 36.0f);
    Q_EMIT selector()->mouseDragFinished(60, 0, 0, 0);
}

void tst_DragEngine::propertyPointDrag()
{
    HxFloatProperty *smile = morphValue(m_figure, "Smile");
    auto *count = new HxIntProperty(QStringLiteral("count"), QStringLiteral("Count"));
    count->setMinMax(0, 10);
    count->setIsClamped(true);
    m_figure->addProperty(count);
    // Its limits are equal, so its range is empty and no offset can move it from 3.
    auto *flat = floatProperty(m_figure, 3.0f, 3.0f, false, 3.0f);
    // The second slot is empty and has to be skipped. The sizes that follow are matched by slot,
    // so smile travels over 100 pixels and count over 60.
    Q_EMIT selector()->propertySelectionChanged(smile, nullptr, count, flat);
    Q_EMIT selector()->propertySizesChanged(100, -1, 60, -1);
    Q_EMIT selector()->mouseDragStarted();
    Q_EMIT selector()->mouseDragChanged(25, 0, 0, 0);
    QCOMPARE(smile->getValue(), 0.25f);
    // The first offset is zero again, which takes smile back to 0 while count starts to move.
    Q_EMIT selector()->mouseDragChanged(0, 0, 9, 40);
    QCOMPARE(smile->getValue(), 0.0f);
    QCOMPARE(count->getValue(), 2); // 9 / 60 * 10, written at single precision and rounded
    QCOMPARE(flat->getValue(), 3.0f);
    // 900 / 60 * 10 asks for 150, and the clamp holds count at its limit of 10.
    Q_EMIT selector()->mouseDragChanged(0, 0, 900, 40);
    QCOMPARE(count->getValue(), 10);
    Q_EMIT selector()->mouseDragFinished(0, 0, 900, 40);
    QCOMPARE(hxUndoStack()->count(), 1);
    // The step is named after the kind of point selected: a selection announced by
    // propertySelectionChanged() gives this text, one by nodeSelectionChanged() gives "Node Point
    // Drag".
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Property Point Drag"));
}

// A node-group point moves each member by its own direction and size (400
// pixels when unset), from the start values of the selection.
void tst_DragEngine::groupPointDrag()
{
    // The cast relies on findPoint() being asked for the NodeGroupPnt kind only.
    auto *group = static_cast<NodeGroupPntData *>(page()->findPoint(BasePntData::NodeGroupPnt, "Hands"));
    QVERIFY(group);
    HxFloatProperty *left = bone("lHand")->getZRotControl();
    HxFloatProperty *right = bone("rHand")->getZRotControl();
    left->setValue(10.0f);
    right->setValue(10.0f);
    page()->selectPoint(group);
    QCOMPARE(selector()->getNodeGroupControls().size(), 2);
    drag({QPoint(40, 0), QPoint(100, 9)});
    // 100 / 400 * 180 is 45, which lHand adds to 10 and rHand, bound in the negative direction,
    // subtracts from 10.
    QCOMPARE(left->getValue(), 55.0f);
    QCOMPARE(right->getValue(), -35.0f);
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Node Group Point Drag"));
    // Selecting the group point also selects the nodes of its members in the scene.
    QVERIFY(m_scene->isNodeSelected(bone("lHand")));
    QVERIFY(m_scene->isNodeSelected(bone("rHand")));
    // A single undo has to bring back both hands, since all members of a group move within one
    // step.
    hxUndoStack()->undo();
    QCOMPARE(left->getValue(), 10.0f);
    QCOMPARE(right->getValue(), 10.0f);
}

void tst_DragEngine::oneUndoStepPerDrag()
{
    HxFloatProperty *yRot = bone("Head")->getYRotControl();
    HxFloatProperty *zRot = bone("Head")->getZRotControl();
    yRot->setValue(0.0f);
    zRot->setValue(0.0f);
    // zRot sits in the third slot, so only the third offset of the second drag moves it.
    selectNodeControls(bone("Head"), yRot, nullptr, zRot);
    drag({QPoint(10, 0), QPoint(20, 0), QPoint(50, 0)});
    Q_EMIT selector()->mouseDragStarted();
    Q_EMIT selector()->mouseDragChanged(0, 0, -100, 0);
    Q_EMIT selector()->mouseDragFinished(0, 0, 100, 0);
    QCOMPARE(yRot->getValue(), 30.0f);
    QCOMPARE(zRot->getValue(), -60.0f);
    QCOMPARE(hxUndoStack()->count(), 2);
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Node Point Drag"));
    QCOMPARE(hxUndoStack()->text(1), QStringLiteral("Korrin : Node Point Drag"));
    // A hold left open would swallow later steps into this one, so each drag has to close its own.
    QCOMPARE(hxUndoStack()->getNumOpenHolds(), 0);

    // Steps come off in reverse order: the second drag's zRot goes back first and yRot keeps its
    // 30.
    hxUndoStack()->undo();
    QCOMPARE(zRot->getValue(), 0.0f);
    QCOMPARE(yRot->getValue(), 30.0f);
    hxUndoStack()->undo();
    QCOMPARE(yRot->getValue(), 0.0f);
    // Redoing both steps also moves the stack back to its end, so the drag below is appended as
    // the third step.
    hxUndoStack()->redo();
    hxUndoStack()->redo();
    QCOMPARE(yRot->getValue(), 30.0f);
    QCOMPARE(zRot->getValue(), -60.0f);

    // A drag with no current point still leaves its step.
    Q_EMIT selector()->nodeSelectionChanged(nullptr, nullptr, nullptr, nullptr, nullptr);
    drag({QPoint(10, 10)});
    QCOMPARE(hxUndoStack()->count(), 3);
    QCOMPARE(hxUndoStack()->text(2), QStringLiteral("Korrin : Point Drag"));
}

void tst_DragEngine::manipulationBracket_data()
{
    QTest::addColumn<bool>("useManipDrawStyle");
    QTest::addColumn<bool>("withPoint");
    // The number of brackets expected per drag. One is opened only when the draw style is on and
    // there is a current point.
    QTest::addColumn<int>("brackets");
    QTest::newRow("point") << true << true << 1;
    QTest::newRow("draw style off") << false << true << 0;
    QTest::newRow("no point") << true << false << 0;
}

void tst_DragEngine::manipulationBracket()
{
    QFETCH(bool, useManipDrawStyle);
    QFETCH(bool, withPoint);
    QFETCH(int, brackets);
    page()->setUseManipDrawStyle(useManipDrawStyle);
    if (withPoint)
        selectNodeControls(bone("Head"), bone("Head")->getYRotControl());
    else
        Q_EMIT selector()->nodeSelectionChanged(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Created after the selection, so it counts only signals that come from the drag itself.
    QSignalSpy manipulation(m_viewports, &HxViewportMgr::manipulationChanged);
    Q_EMIT selector()->mouseDragStarted();
    QCOMPARE(m_viewports->getManipulationDepth(), brackets);
    // The page counts as dragging even in the rows where no bracket is opened.
    QVERIFY(page()->isDragging());
    Q_EMIT selector()->mouseDragChanged(10, 0, 0, 0);
    Q_EMIT selector()->mouseDragFinished(10, 0, 0, 0);
    QCOMPARE(m_viewports->getManipulationDepth(), 0);
    // The signal comes once when a bracket opens and once when it closes.
    QCOMPARE(manipulation.count(), 2 * brackets);
    QVERIFY(!page()->isDragging());
}

// A drag whose release was lost is finished when the next one starts: its
// step is kept and its bracket closed.
void tst_DragEngine::lostRelease()
{
    HxFloatProperty *yRot = bone("Head")->getYRotControl();
    yRot->setValue(0.0f);
    selectNodeControls(bone("Head"), yRot);
    Q_EMIT selector()->mouseDragStarted();
    Q_EMIT selector()->mouseDragChanged(50, 0, 0, 0);
    // Starts again without a finish in between. The engine has to close the first drag before it
    // opens the second.
    Q_EMIT selector()->mouseDragStarted();
    QCOMPARE(hxUndoStack()->count(), 1);
    // Exactly 1 means that the first bracket was closed and the second opened; 2 would mean that
    // the first one leaked.
    QCOMPARE(m_viewports->getManipulationDepth(), 1);
    QCOMPARE(yRot->getValue(), 30.0f);
    // The second drag starts from the first one's result.
    Q_EMIT selector()->mouseDragChanged(50, 0, 0, 0);
    // 30 from the first drag plus another 30. Keeping the old start value of 0 would give 30
    // again.
    QCOMPARE(yRot->getValue(), 60.0f);
    Q_EMIT selector()->mouseDragFinished(50, 0, 0, 0);
    QCOMPARE(hxUndoStack()->count(), 2);
    QCOMPARE(m_viewports->getManipulationDepth(), 0);
    hxUndoStack()->undo();
    hxUndoStack()->undo();
    QCOMPARE(yRot->getValue(), 0.0f);
}

// What the finish undoes was recorded at the start: a point or setting that
// changes in between does not unbalance the bracket.
void tst_DragEngine::bracketRecordedAtStart()
{
    selectNodeControls(bone("Head"), bone("Head")->getYRotControl());
    Q_EMIT selector()->mouseDragStarted();
    QCOMPARE(m_viewports->getManipulationDepth(), 1);
    // At the finish neither condition for a bracket holds any more, yet the one opened at the
    // start has to be ended.
    page()->setUseManipDrawStyle(false);
    Q_EMIT selector()->nodeSelectionChanged(nullptr, nullptr, nullptr, nullptr, nullptr);
    Q_EMIT selector()->mouseDragFinished(0, 0, 0, 0);
    QCOMPARE(m_viewports->getManipulationDepth(), 0);
    // The name, too, comes from the point that was current at the start, not from the empty
    // selection at the finish.
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Node Point Drag"));

    // And the reverse: no bracket at the start, none ended at the finish.
    m_viewports->startManipulation();
    Q_EMIT selector()->mouseDragStarted();
    // Now both conditions for a bracket hold at the finish although they did not at the start.
    page()->setUseManipDrawStyle(true);
    selectNodeControls(bone("Head"), bone("Head")->getYRotControl());
    Q_EMIT selector()->mouseDragFinished(0, 0, 0, 0);
    QCOMPARE(m_viewports->getManipulationDepth(), 1);
    m_viewports->endManipulation();
}

void tst_DragEngine::restoreNode()
{
    HxFloatProperty *yRot = bone("Head")->getYRotControl();
    HxFloatProperty *xRot = bone("Head")->getXRotControl();
    // A default other than zero shows that restoring writes each property's own default and not
    // simply 0.
    yRot->setDefaultValue(5.0f);
    yRot->setValue(40.0f);
    xRot->setValue(-20.0f);
    selectNodeControls(bone("Head"), yRot, xRot);
    Q_EMIT selector()->resetNodeValues();
    QCOMPARE(yRot->getValue(), 5.0f);
    QCOMPARE(xRot->getValue(), 0.0f);
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Restore Node Point"));
    QCOMPARE(m_viewports->getManipulationDepth(), 0);
    // The next drag starts from the restored values.
    drag({QPoint(50, 0)});
    // 5 + 50 * 0.6 is 35. Had the engine kept the start value from before the restore, the result
    // would be 70.
    QCOMPARE(yRot->getValue(), 35.0f);
    hxUndoStack()->undo();
    hxUndoStack()->undo();
    QCOMPARE(yRot->getValue(), 40.0f);
    QCOMPARE(xRot->getValue(), -20.0f);

    // A node point without bound controls still makes its step.
    Q_EMIT selector()->nodeSelectionChanged(nullptr, nullptr, nullptr, nullptr, nullptr);
    Q_EMIT selector()->resetNodeValues();
    // The two undone steps make a fixed index unreliable here; index() - 1 is the step done last.
    QCOMPARE(hxUndoStack()->text(hxUndoStack()->index() - 1), QStringLiteral("Korrin : Restore Node Point"));
}

void tst_DragEngine::restoreProperty()
{
    HxFloatProperty *smile = morphValue(m_figure, "Smile");
    smile->setValue(0.75f);
    // Unlike a node point, a property point without bound properties leaves no undo step when
    // restored.
    Q_EMIT selector()->propertySelectionChanged(nullptr, nullptr, nullptr, nullptr);
    Q_EMIT selector()->resetPropertyValues();
    QCOMPARE(hxUndoStack()->count(), 0);
    // Only the second slot is filled, so restoring has to get past an empty first slot.
    Q_EMIT selector()->propertySelectionChanged(nullptr, smile, nullptr, nullptr);
    Q_EMIT selector()->resetPropertyValues();
    QCOMPARE(smile->getValue(), 0.0f);
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Restore Property Point"));
    hxUndoStack()->undo();
    QCOMPARE(smile->getValue(), 0.75f);
}

void tst_DragEngine::restoreGroup()
{
    auto *group = page()->findPoint(BasePntData::NodeGroupPnt, "Hands");
    QVERIFY(group);
    bone("lHand")->getZRotControl()->setValue(30.0f);
    bone("rHand")->getZRotControl()->setValue(-30.0f);
    page()->selectPoint(group);
    // Both hands go to their default of 0 within one step; the direction that a member moves in
    // plays no part.
    Q_EMIT selector()->resetNodeGroupValues();
    QCOMPARE(bone("lHand")->getZRotControl()->getValue(), 0.0f);
    QCOMPARE(bone("rHand")->getZRotControl()->getValue(), 0.0f);
    QCOMPARE(hxUndoStack()->count(), 1);
    QCOMPARE(hxUndoStack()->text(0), QStringLiteral("Korrin : Restore Node Group Point"));
    hxUndoStack()->undo();
    QCOMPARE(bone("lHand")->getZRotControl()->getValue(), 30.0f);
}

// A node point selects its node; a property point the first visible node up
// from each property's display node; the page's own selection changes post
// no refresh.
void tst_DragEngine::selectionSelectsNodes()
{
    HxKorrinEditorWidget *p = page();
    // This is the page's signal, not the selector's signal of the same name that
    // selectNodeControls() emits.
    QSignalSpy figures(p, &HxKorrinEditorWidget::nodeSelectionChanged);
    selectNodeControls(bone("Chest"), bone("Chest")->getXRotControl());
    // Chest replaces Head, which init() had selected, instead of being added to it.
    QCOMPARE(m_scene->getSelectedNodes(), HxNodeList({bone("Chest")}));
    HxFloatProperty *handProperty = floatProperty(bone("lHand"), 0, 1, false, 0);
    // With lHand hidden, the first visible node above it is Chest, so the list holds the figure
    // for the morph and Chest for the hand.
    bone("lHand")->setHidden(true);
    Q_EMIT selector()->propertySelectionChanged(morphValue(m_figure, "Smile"), handProperty, nullptr, nullptr);
    QCOMPARE(m_scene->getSelectedNodes(), HxNodeList({m_figure, bone("Chest")}));
    // Gives a posted refresh the chance to run; without this a count of zero would prove nothing.
    settle();
    QCOMPARE(figures.count(), 0);
    QCOMPARE(p->getFigure(), static_cast<HxSkeleton *>(m_figure));
}

// Supplies main(). The class is declared in a .cpp file, so its moc output has to be included
// after it.
QTEST_MAIN(tst_DragEngine)
#include "tst_dragengine.moc"
