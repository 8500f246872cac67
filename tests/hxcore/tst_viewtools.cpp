// Viewport tools, their manager and the 3D view's event rules, without GL:
// the view is never shown, so no context is made; events are sent to it
// directly and everything measured comes from the camera.

#include <hx3dviewport.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigure.h>
#include <hxpicktool.h>
#include <hxscene.h>
#include <hxselecttool.h>
#include <hxtransformtool.h>
#include <hxundostack.h>
#include <hxundostackhold.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>
#include <hxviewtool.h>
#include <hxviewtoolaction.h>

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

namespace {

// A view that is not shown gets no size from a window or layout, so tests that project points or
// cast rays resize to this first.
const QSize kViewSize(400, 300);

// Names one button. A combination such as left and right together matches no case and gives "-",
// the same as no button.
QString buttonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return QStringLiteral("L");
    case Qt::MiddleButton:
        return QStringLiteral("M");
    case Qt::RightButton:
        return QStringLiteral("R");
    default:
        return QStringLiteral("-");
    }
}

// Logs every call as "<tool>.<call>[<active tool when called>]" or, for
// events, "<call>:<button>:<modifier>".
class RecordingTool : public HxViewTool
{
    Q_OBJECT
public:
    // Both pointers are borrowed. The log has to outlive the tool, since the destructor still
    // writes to it; without a manager the active tool is logged as "-".
    RecordingTool(const QString &name, QStringList *log, HxViewportMgr *mgr = nullptr)
        : HxViewTool(name)
        , m_log(log)
        , m_mgr(mgr)
    {
    }
    ~RecordingTool() override { m_log->append(getName() + QStringLiteral(".deleted")); }

    // The answer mousePress gives. False declines the press, after which the view may pick by
    // itself, as declinedPressPicks checks.
    bool takesPress = true;
    QCursor hoverCursor;
    bool asksForCursor = false;
    // Counts the calls of connectViewportManager, so toolList can tell one connection from a
    // repeated one when the same tool is added twice.
    int connects = 0;
    QObject *connectedTo = nullptr;

    // Logs who the manager reports as active during the call, which shows whether the manager
    // changed its pointer before or after calling the tool.
    void activate() override { m_log->append(getName() + QStringLiteral(".activate[") + active() + ']'); }
    void deactivate() override { m_log->append(getName() + QStringLiteral(".deactivate[") + active() + ']'); }
    bool mousePress(Hx3DViewport *, QMouseEvent *e, HxViewportMgr::ViewMouseModifier m) override
    {
        event(QStringLiteral("press"), e, m);
        return takesPress;
    }
    bool mouseDoubleClick(Hx3DViewport *, QMouseEvent *e, HxViewportMgr::ViewMouseModifier m) override
    {
        // The double click is logged but declined with false; the release after it is still
        // expected at the tool, see the "double click" row of dispatch_data.
        event(QStringLiteral("double"), e, m);
        return false;
    }
    void mouseMove(Hx3DViewport *, QMouseEvent *e, HxViewportMgr::ViewMouseModifier m) override
    {
        event(QStringLiteral("move"), e, m);
    }
    void mouseRelease(Hx3DViewport *, QMouseEvent *e, HxViewportMgr::ViewMouseModifier m) override
    {
        event(QStringLiteral("release"), e, m);
    }
    void mouseOver(Hx3DViewport *viewport, QMouseEvent *e, HxViewportMgr::ViewMouseModifier m) override
    {
        // The cursor is asked for again on each hover move, because a hover move without a request
        // brings the default back; hoverCursor() tests both.
        event(QStringLiteral("over"), e, m);
        if (asksForCursor)
            viewport->appendHoverCursor(hoverCursor);
    }
    void keyPress(Hx3DViewport *, QKeyEvent *e) override
    {
        m_log->append(QStringLiteral("keypress:%1").arg(e->key()));
    }
    void keyRelease(Hx3DViewport *, QKeyEvent *e) override
    {
        m_log->append(QStringLiteral("keyrelease:%1").arg(e->key()));
    }
    void connectViewportManager(QObject *manager) override
    {
        ++connects;
        connectedTo = manager;
    }

private:
    QString active() const
    {
        HxViewTool *tool = m_mgr ? m_mgr->getActiveTool() : nullptr;
        return tool ? tool->getName() : QStringLiteral("-");
    }
    void event(const QString &call, QMouseEvent *e, HxViewportMgr::ViewMouseModifier m)
    {
        // A move event carries no button of its own, so the held buttons are logged instead: a
        // left drag gives "move:L:0", a plain hover "over:-:0". With two buttons held, a move is
        // logged with "-".
        m_log->append(call + ':' + buttonName(e->button() == Qt::NoButton && e->buttons() ? Qt::MouseButton(int(e->buttons()))
                                                                                          : e->button())
                      + ':' + QString::number(int(m)));
    }

    QStringList *m_log;
    HxViewportMgr *m_mgr;
};

// A second class, so the manager's lookup by class name has a choice.
class OtherTool : public RecordingTool
{
    Q_OBJECT
public:
    using RecordingTool::RecordingTool;
};

// Opens the drag state of the base for the test.
class HitTool : public HxTransformTool
{
    Q_OBJECT
public:
    // The using lines below make the drag state public, so a test can set up a drag by assignment,
    // without sending a press.
    HitTool() : HxTransformTool(QStringLiteral("Hit")) {}
    using HxTransformTool::m_axes;
    using HxTransformTool::m_currentHit;
    using HxTransformTool::m_dragPoint;
    using HxTransformTool::m_dragViewport;
    using HxTransformTool::m_manipNode;
    using HxTransformTool::m_pickedPart;
    using HxTransformTool::m_undoHold;
    // As drag code reads the state.
    HxBone *manipulatedBone() const { return qobject_cast<HxBone *>(m_manipNode); }
};

// A figure with bones A (0,0,0)-(0,20,0), B (30,0,0)-(30,20,0) and C, which
// stands 50 units behind A; the view looks at them from (0, 10, 100).
struct PickFixture
{
    // Members are built from top to bottom and destroyed in reverse, so the view goes before the
    // scene it shows.
    HxScene scene;
    HxFigure *figure = new HxFigure(QStringLiteral("Fig_1"), QStringLiteral("Fig"));
    HxBone *a = bone(QStringLiteral("A"), HxVec3(0, 0, 0), HxVec3(0, 20, 0));
    HxBone *b = bone(QStringLiteral("B"), HxVec3(30, 0, 0), HxVec3(30, 20, 0));
    HxBone *c = bone(QStringLiteral("C"), HxVec3(0, 0, -50), HxVec3(0, 20, -50));
    Hx3DViewport view;

    PickFixture()
    {
        // The member initialisers above have already run, so the figure and its three bones exist
        // here.
        figure->addNodeChild(a);
        figure->addNodeChild(b);
        figure->addNodeChild(c);
        scene.addNode(figure);
        view.resize(kViewSize);
        // The eye is level with the bones' middles and looks along -Z. The middle of A, (0,10,0),
        // lands in the centre of the view, and the middle of C, (0,10,-50), lies on the same ray
        // behind it.
        view.getCamera()->lookAt(HxVec3(0, 10, 100), HxVec3(0, 10, 0));
    }

    // Static because the member initialisers call it while the fixture is still being built. The
    // first constructor argument is the label in lower case, "A" giving "a".
    static HxBone *bone(const QString &label, const HxVec3 &origin, const HxVec3 &end)
    {
        auto *bone = new HxBone(label.toLower(), label);
        bone->setRestOrigin(origin);
        bone->setRestEndPoint(end);
        return bone;
    }

    HxBone *byLabel(const QString &label) const
    {
        for (HxBone *bone : {a, b, c}) {
            if (bone->getLabel() == label)
                return bone;
        }
        // An unknown label gives null, and so does the empty one; pickBySelection uses that for
        // the rows that hide nothing.
        return nullptr;
    }

    // The mouse position whose pixel centre lies on the middle of the bone.
    QPoint middleOf(const HxBone *bone) const
    {
        QPointF p;
        view.getCamera()->project(0.5f * (bone->getWSPos() + bone->getWSEndPoint()), view.size(), p);
        // Floor gives the pixel that contains the projected point: 200.0 and 200.9 both give 200.
        // A plain cast would round -0.5 to 0 instead of -1.
        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    }
};

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    // sendEvent delivers before it returns and does not take the event over, so a local event is
    // enough and its effects can be checked right after the call.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

Qt::MouseButton parseButton(const QString &text)
{
    if (text == QLatin1String("L"))
        return Qt::LeftButton;
    if (text == QLatin1String("M"))
        return Qt::MiddleButton;
    if (text == QLatin1String("R"))
        return Qt::RightButton;
    // Takes in "-", the empty argument of "w", and key names.
    return Qt::NoButton;
}

// Plays a script of events on the view: tokens "p:L" (press), "r:L"
// (release), "d:L" (double click), "m:L" / "m:-" (move with / without that
// button, the buttons held so far), "w" (wheel), "k:Space" / "K:Space" (key
// press / release); "+A", "+S", "+C" add Alt, Shift, Control. Each move
// goes 10 pixels right and 6 down.
void play(Hx3DViewport *view, const QString &script)
{
    // Each call of play starts here with no button held, so the first move of a script goes to
    // (110, 106).
    QPoint pos(100, 100);
    Qt::MouseButtons held;
    const QStringList tokens = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        QStringList parts = token.split(QLatin1Char('+'));
        const QString head = parts.takeFirst();
        // Modifiers belong to one token and are not carried on: in "p:L+A m:L" the move comes
        // without Alt.
        Qt::KeyboardModifiers modifiers;
        for (const QString &m : qAsConst(parts)) {
            if (m == QLatin1String("A"))
                modifiers |= Qt::AltModifier;
            else if (m == QLatin1String("S"))
                modifiers |= Qt::ShiftModifier;
            else if (m == QLatin1String("C"))
                modifiers |= Qt::ControlModifier;
        }
        const QString kind = head.section(QLatin1Char(':'), 0, 0);
        const QString arg = head.section(QLatin1Char(':'), 1, 1);
        const Qt::MouseButton button = parseButton(arg);
        if (kind == QLatin1String("p")) {
            // As in Qt, the state sent with a press already contains the pressed button, and the
            // state sent with a release no longer contains the released one.
            held |= button;
            sendMouse(view, QEvent::MouseButtonPress, pos, button, held, modifiers);
        } else if (kind == QLatin1String("r")) {
            held &= ~Qt::MouseButtons(button);
            sendMouse(view, QEvent::MouseButtonRelease, pos, button, held, modifiers);
        } else if (kind == QLatin1String("d")) {
            held |= button;
            sendMouse(view, QEvent::MouseButtonDblClick, pos, button, held, modifiers);
        } else if (kind == QLatin1String("m")) {
            // The letter after "m:" is not looked at; the move carries what earlier presses left
            // in held. It is there to make the script readable.
            pos += QPoint(10, 6);
            sendMouse(view, QEvent::MouseMove, pos, Qt::NoButton, held, modifiers);
        } else if (kind == QLatin1String("w")) {
            // 120 is one notch of an ordinary wheel in Qt's angle units of an eighth of a degree,
            // so 15 degrees. The pixel delta stays empty.
            QWheelEvent wheel(QPointF(pos), QPointF(view->mapToGlobal(pos)), QPoint(), QPoint(0, 120), held,
                              modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        } else if (kind == QLatin1String("k") || kind == QLatin1String("K")) {
            // Any name other than Space sends the Shift key.
            const int key = arg == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Shift;
            QKeyEvent keyEvent(kind == QLatin1String("k") ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
            QCoreApplication::sendEvent(view, &keyEvent);
        } else {
            // QFAIL marks the test as failed and returns from play alone; the calling test goes on
            // with its checks.
            QFAIL(qPrintable(QStringLiteral("bad script token ") + token));
        }
    }
}

// Compares element by element with an absolute tolerance of 1e-4, so rounding does not count as a
// camera move in dispatch().
bool sameMatrix(const QMatrix4x4 &a, const QMatrix4x4 &b)
{
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.constData()[i] - b.constData()[i]) > 1e-4f)
            return false;
    }
    return true;
}

// Takes away the part of w along the ray and measures what is left. With the origin at zero,
// direction (1,0,0) and p = (3,4,0), the part along is 3 and the distance 4. The direction must
// have length 1, and points behind the origin are measured against the extended line.
float distanceToRay(const HxVec3 &p, const HxVec3 &origin, const HxVec3 &direction)
{
    const HxVec3 w = p - origin;
    return (w - direction * w.dot(direction)).length();
}

} // namespace

// The slots keep no members between them: each builds its own scene, view or manager, so they do
// not depend on their order. Just the undo stack read in dragStateGuards is global.
class TestViewTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activationOrder_data();
    void activationOrder();
    void toolList();
    void deletedActiveTool();
    void managerDeletesItsTools();
    void viewports();

    void dispatch_data();
    void dispatch();
    void declinedPressPicks_data();
    void declinedPressPicks();
    void hoverCursor();

    void pickBySelection_data();
    void pickBySelection();
    void hoverHighlights();
    void selectToolEscape();

    void hitPoint_data();
    void hitPoint();
    void hitPointFallback_data();
    void hitPointFallback();
    void dragStateGuards();

    void toolAction();
};

// Activation

void TestViewTools::activationOrder_data()
{
    QTest::addColumn<QString>("steps"); // tools made active in turn; "-" for none
    QTest::addColumn<QStringList>("log");

    // The name in brackets is the tool the manager reports during the call, so a tool already
    // finds itself active in activate().
    QTest::newRow("first tool") << "A" << QStringList{"A.activate[A]"};
    // By the time A is told to stop, the manager already names B as active; deactivate() must not
    // expect to find its own tool there.
    QTest::newRow("switch") << "A B"
                            << QStringList{"A.activate[A]", "A.deactivate[B]", "B.activate[B]"};
    QTest::newRow("same tool again") << "A A" << QStringList{"A.activate[A]"};
    QTest::newRow("to none and back")
        << "A - A" << QStringList{"A.activate[A]", "A.deactivate[-]", "A.activate[A]"};
}

void TestViewTools::activationOrder()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, log);

    // Declared outside the block, because the tools still write their deletion to it when the
    // manager goes.
    QStringList seen;
    {
        HxViewportMgr mgr;
        auto *a = new RecordingTool(QStringLiteral("A"), &seen, &mgr);
        auto *b = new OtherTool(QStringLiteral("B"), &seen, &mgr);
        QVERIFY(mgr.addTool(a));
        QVERIFY(mgr.addTool(b));
        QSignalSpy changes(&mgr, &HxViewportMgr::activeToolChanged);
        int expectedChanges = 0;
        HxViewTool *last = nullptr;
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            HxViewTool *tool = step == QLatin1String("A") ? a : step == QLatin1String("B") ? b : nullptr;
            // Choosing the tool that is already active is no change, so "A A" expects one signal
            // and "A - A" three.
            if (tool != last)
                ++expectedChanges;
            mgr.setActiveTool(tool);
            QCOMPARE(mgr.getActiveTool(), tool);
            last = tool;
        }
        QCOMPARE(seen, log);
        QCOMPARE(changes.count(), expectedChanges);
        seen.clear();
    }
}

void TestViewTools::toolList()
{
    QStringList log;
    HxViewportMgr mgr;
    // These two tools get no manager pointer, so their log shows "[-]" whichever tool is active.
    auto *a = new RecordingTool(QStringLiteral("A"), &log);
    auto *b = new OtherTool(QStringLiteral("B"), &log);
    QSignalSpy added(&mgr, &HxViewportMgr::toolAdded);
    QVERIFY(mgr.addTool(a));
    QVERIFY(mgr.addTool(b));
    // A tool already in the list and a null pointer are both refused, and neither emits toolAdded:
    // the count stays at 2.
    QVERIFY(!mgr.addTool(a));
    QVERIFY(!mgr.addTool(nullptr));
    QCOMPARE(added.count(), 2);
    QCOMPARE(a->connects, 1);
    QCOMPARE(a->connectedTo, &mgr);
    QCOMPARE(a->parent(), &mgr);

    // The lookup goes by the exact class name of the object. b is also a RecordingTool by
    // inheritance but is not returned, and the base class name HxViewTool finds nothing.
    QCOMPARE(mgr.findTool(QStringLiteral("RecordingTool")), a);
    QCOMPARE(mgr.findTool(QStringLiteral("OtherTool")), b);
    QCOMPARE(mgr.findTool(QStringLiteral("HxViewTool")), nullptr);
    QVERIFY(mgr.setActiveTool(QStringLiteral("OtherTool")));
    QCOMPARE(mgr.getActiveTool(), b);
    // An unknown name returns false and leaves the active tool as it was.
    QVERIFY(!mgr.setActiveTool(QStringLiteral("NoSuchTool")));
    QCOMPARE(mgr.getActiveTool(), b);

    // Taking the active tool out deactivates it and hands it back.
    log.clear();
    QVERIFY(mgr.takeTool(b));
    QCOMPARE(log, QStringList{"B.deactivate[-]"});
    QCOMPARE(mgr.getActiveTool(), nullptr);
    QCOMPARE(mgr.getTools(), QList<HxViewTool *>{a});
    // A tool taken out has no parent any more, so the caller has to delete it.
    QCOMPARE(b->parent(), nullptr);
    delete b;
}

void TestViewTools::deletedActiveTool()
{
    QStringList log;
    HxViewportMgr mgr;
    auto *a = new RecordingTool(QStringLiteral("A"), &log, &mgr);
    mgr.addTool(a);
    mgr.setActiveTool(a);
    QSignalSpy changes(&mgr, &HxViewportMgr::activeToolChanged);
    // Deleted behind the manager's back, without takeTool. The manager has to drop it from the
    // list and from the active place by itself.
    delete a;
    QCOMPARE(mgr.getActiveTool(), nullptr);
    QVERIFY(mgr.getTools().isEmpty());
    QCOMPARE(changes.count(), 1);
    // The signal carries null and not the pointer of the tool being destroyed, which receivers
    // could no longer use.
    QCOMPARE(changes.at(0).at(0).value<HxViewTool *>(), nullptr);
}

void TestViewTools::managerDeletesItsTools()
{
    QStringList log;
    {
        auto *mgr = new HxViewportMgr;
        auto *a = new RecordingTool(QStringLiteral("A"), &log, mgr);
        auto *b = new OtherTool(QStringLiteral("B"), &log, mgr);
        mgr->addTool(a);
        mgr->addTool(b);
        mgr->setActiveTool(a);
        // Drops the activation entries, so the log compared below holds just what the destruction
        // of the manager causes.
        log.clear();
        delete mgr;
    }
    // The active tool hears it is no longer active before the tools go,
    // last added first.
    QCOMPARE(log, (QStringList{"A.deactivate[-]", "B.deleted", "A.deleted"}));
}

void TestViewTools::viewports()
{
    HxViewportMgr mgr;
    QSignalSpy changes(&mgr, &HxViewportMgr::activeViewportChanged);
    auto *first = new HxViewport;
    auto *second = new HxViewport;
    mgr.addViewport(first);
    mgr.addViewport(second);
    // The first viewport added becomes active by itself; adding the second does not change that.
    QCOMPARE(mgr.getActiveViewport(), first);
    QCOMPARE(second->get3DViewport()->getViewportMgr(), &mgr);

    // A press makes its viewport the active one.
    sendMouse(second->get3DViewport(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton,
              Qt::NoModifier);
    QCOMPARE(mgr.getActiveViewport(), second);

    // Deleting the active viewport makes a remaining one active.
    delete second;
    QCOMPARE(mgr.getActiveViewport(), first);
    QCOMPARE(mgr.getViewports(), QList<HxViewport *>{first});
    // The three changes are the first viewport added, the press in the second, and the fall back
    // to the first.
    QCOMPARE(changes.count(), 3);
    delete first;
    QCOMPARE(mgr.getActiveViewport(), nullptr);
}

// Event dispatch

void TestViewTools::dispatch_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("cameraMoves");

    QTest::newRow("drag") << "p:L m:L r:L" << QStringList{"press:L:0", "move:L:0", "release:L:0"} << false;
    QTest::newRow("hover") << "m:- m:-" << QStringList{"over:-:0", "over:-:0"} << false;
    // The last number is the modifier value of that single event: 1 for Shift, 3 for Shift with
    // Control, and 0 for the release, which comes without keys.
    QTest::newRow("modifiers reach the tool")
        << "p:L+S m:L+S+C r:L" << QStringList{"press:L:1", "move:L:3", "release:L:0"} << false;
    // A second quick press arrives from Qt as a double click in place of a press, which is why the
    // script has "d:L" and not another "p:L".
    QTest::newRow("double click") << "p:L r:L d:L r:L"
                                  << QStringList{"press:L:0", "release:L:0", "double:L:0", "release:L:0"} << false;
    QTest::newRow("middle drag is the tool's") << "p:M m:M r:M"
                                               << QStringList{"press:M:0", "move:M:0", "release:M:0"} << false;
    // Alt on the press gives the whole drag to the camera, so the tool's log stays empty.
    QTest::newRow("alt drag orbits") << "p:L+A m:L+A m:L+A r:L+A" << QStringList{} << true;
    // Alt is let go after the press, yet the camera keeps the move and the release. The tool hears
    // again from the hover that follows.
    QTest::newRow("orbit lasts while the button is held") << "p:L+A m:L r:L m:-"
                                                          << QStringList{"over:-:0"} << true;
    QTest::newRow("alt middle pans") << "p:M+A m:M+A r:M+A" << QStringList{} << true;
    QTest::newRow("alt right zooms") << "p:R+A m:R+A r:R+A" << QStringList{} << true;
    QTest::newRow("wheel zooms") << "w" << QStringList{} << true;
    // A double click with Alt goes to neither side: no entry in the log and no camera move.
    QTest::newRow("alt double click") << "d:L+A r:L+A" << QStringList{} << false;
    QTest::newRow("a tool drag goes on after an orbit")
        << "p:L+A m:L r:L p:L m:L r:L" << QStringList{"press:L:0", "move:L:0", "release:L:0"} << true;
    // The left button started the orbit, so the right press and release inside it do not reach the
    // tool either.
    QTest::newRow("a button pressed while orbiting stays with the camera")
        << "p:L+A p:R m:L r:R r:L m:-" << QStringList{"over:-:0"} << true;
    // While the tool has the drag, presses and releases of further buttons go to it as well, up to
    // the last release.
    QTest::newRow("second button during a tool drag")
        << "p:L p:R r:R r:L" << QStringList{"press:L:0", "press:R:0", "release:R:0", "release:L:0"} << false;
    // The numbers are Qt key codes: 32 is Key_Space and 16777248 is Key_Shift.
    QTest::newRow("keys") << "k:Space K:Space k:Shift+S"
                          << QStringList{"keypress:32", "keyrelease:32", "keypress:16777248"} << false;
}

void TestViewTools::dispatch()
{
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(bool, cameraMoves);

    QStringList seen;
    HxScene scene;
    HxViewportMgr mgr;
    // Declared after the manager and so destroyed before it; the manager drops a viewport that is
    // deleted, as viewports() checks.
    HxViewport pane;
    pane.resize(kViewSize);
    mgr.addViewport(&pane);
    auto *tool = new RecordingTool(QStringLiteral("T"), &seen, &mgr);
    mgr.addTool(tool);
    mgr.setActiveTool(tool);
    // Removes the "T.activate[T]" entry that setActiveTool has just caused.
    seen.clear();

    Hx3DViewport *view = pane.get3DViewport();
    const QMatrix4x4 before = view->getCamera()->getViewMatrix();
    play(view, script);
    QCOMPARE(seen, log);
    // Compares two truth values, so a row fails both when the camera stays still against
    // expectation and when it moves without being meant to.
    QCOMPARE(!sameMatrix(before, view->getCamera()->getViewMatrix()), cameraMoves);
}

void TestViewTools::declinedPressPicks_data()
{
    QTest::addColumn<int>("tool"); // 0 none, 1 takes the press, 2 declines it
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("selected");

    // The press is aimed at A while B is selected, so "A" in the last column means that the view
    // picked and "B" that it left the selection alone.
    QTest::newRow("no tool: the view picks") << 0 << int(Qt::LeftButton) << "A";
    QTest::newRow("a tool that takes the press") << 1 << int(Qt::LeftButton) << "B";
    QTest::newRow("a tool that declines it") << 2 << int(Qt::LeftButton) << "A";
    // The view's own pick answers to the left button; a declined right press ends without effect.
    QTest::newRow("declined right press picks nothing") << 2 << int(Qt::RightButton) << "B";
}

void TestViewTools::declinedPressPicks()
{
    QFETCH(int, tool);
    QFETCH(int, button);
    QFETCH(QString, selected);

    PickFixture f;
    QStringList log;
    HxViewportMgr mgr;
    mgr.setScene(&f.scene);
    f.view.setViewportMgr(&mgr);
    if (tool) {
        auto *t = new RecordingTool(QStringLiteral("T"), &log, &mgr);
        // With 0 the block is skipped and the manager has no active tool; of the two others, 1
        // takes the press and 2 declines it.
        t->takesPress = tool == 1;
        mgr.addTool(t);
        mgr.setActiveTool(t);
    }
    f.scene.setSelection(HxNodeList{f.b});
    sendMouse(&f.view, QEvent::MouseButtonPress, f.middleOf(f.a), Qt::MouseButton(button), Qt::MouseButton(button),
              Qt::NoModifier);
    QCOMPARE(f.scene.getPrimarySelection()->getLabel(), selected);
    // A pick without Control replaces the selection, so B must not stay selected next to A.
    QCOMPARE(f.scene.getNumSelectedNodes(), 1);
}

void TestViewTools::hoverCursor()
{
    QStringList log;
    HxViewportMgr mgr;
    HxViewport pane;
    mgr.addViewport(&pane);
    Hx3DViewport *view = pane.get3DViewport();
    auto *tool = new RecordingTool(QStringLiteral("T"), &log, &mgr);
    mgr.addTool(tool);
    mgr.setActiveTool(tool);

    tool->asksForCursor = true;
    tool->hoverCursor = QCursor(Qt::CrossCursor);
    play(view, QStringLiteral("m:-"));
    // Qt sets this attribute when a widget gets a cursor of its own and clears it on unsetCursor,
    // so it tells "no cursor set" apart from an arrow set on purpose.
    QVERIFY(view->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(view->cursor().shape(), Qt::CrossCursor);

    // The next hover move without a request shows the default again.
    tool->asksForCursor = false;
    play(view, QStringLiteral("m:-"));
    QVERIFY(!view->testAttribute(Qt::WA_SetCursor));

    // Outside a hover the cursor shows at once; a tool change resets it.
    view->appendHoverCursor(QCursor(Qt::SizeAllCursor));
    QCOMPARE(view->cursor().shape(), Qt::SizeAllCursor);
    // The cast names the overload that takes a tool, not the one that takes a class name.
    mgr.setActiveTool(static_cast<HxViewTool *>(nullptr));
    QVERIFY(!view->testAttribute(Qt::WA_SetCursor));
}

// Picking

void TestViewTools::pickBySelection_data()
{
    QTest::addColumn<QString>("target"); // the bone whose middle the press aims at
    QTest::addColumn<int>("offset"); // pixels to the right of it
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<int>("count");

    // B is selected before each press.
    QTest::newRow("on a bone") << "A" << 0 << false << "" << "A" << 1;
    // The middle of A projects to x = 200, the left edge of pixel 200. Measured from pixel
    // centres, 7 to the right is at 207.5 and so 7.5 away, 8 to the left at 192.5 is 7.5 away too,
    // and 9 to the right is 9.5 away, beyond the limit of 8.
    QTest::newRow("7 pixels beside it") << "A" << 7 << false << "" << "A" << 1;
    QTest::newRow("beyond 8 pixels keeps the selection") << "A" << 9 << false << "" << "B" << 1;
    QTest::newRow("left of it too") << "A" << -8 << false << "" << "A" << 1;
    QTest::newRow("control adds") << "A" << 0 << true << "" << "A" << 2;
    // The middles of A and C fall on the same pixel; A is nearer to the eye and wins.
    QTest::newRow("the front one of two in line") << "C" << 0 << false << "" << "A" << 1;
    // With A hidden the same press goes through to C behind it.
    QTest::newRow("a hidden bone is not picked") << "A" << 0 << false << "A" << "C" << 1;
    // Hiding the figure takes its bones out of the pick as well, so the press meets nothing and B
    // stays selected.
    QTest::newRow("a hidden figure neither") << "A" << 0 << false << "Fig" << "B" << 1;
}

void TestViewTools::pickBySelection()
{
    QFETCH(QString, target);
    QFETCH(int, offset);
    QFETCH(bool, control);
    QFETCH(QString, hidden);
    QFETCH(QString, primary);
    QFETCH(int, count);

    PickFixture f;
    if (hidden == QLatin1String("Fig"))
        f.figure->setHidden(true);
    else if (HxBone *bone = f.byLabel(hidden))
        bone->setHidden(true);
    // B is the mark for "nothing changed" in the rows where the press finds no bone.
    f.scene.setSelection(HxNodeList{f.b});

    HxPickTool tool;
    const QPoint pos = f.middleOf(f.byLabel(target)) + QPoint(offset, 0);
    QMouseEvent press(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton,
                      control ? Qt::ControlModifier : Qt::NoModifier);
    // A left press is taken even when it meets no bone, so the call returns true in the rows that
    // keep B too.
    QVERIFY(tool.mousePress(&f.view, &press, HxViewportMgr::mouseModifierFor(press.modifiers())));
    QCOMPARE(f.scene.getPrimarySelection()->getLabel(), primary);
    QCOMPARE(f.scene.getNumSelectedNodes(), count);

    // Other buttons are declined and change nothing.
    QMouseEvent right(QEvent::MouseButtonPress, f.middleOf(f.b), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QVERIFY(!tool.mousePress(&f.view, &right, HxViewportMgr::NoModifier));
    QCOMPARE(f.scene.getPrimarySelection()->getLabel(), primary);
}

void TestViewTools::hoverHighlights()
{
    PickFixture f;
    HxTransformTool tool(QStringLiteral("T"));
    QSignalSpy highlight(&f.scene, &HxScene::highlightNodeChanged);
    QMouseEvent over(QEvent::MouseMove, f.middleOf(f.b), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    tool.mouseOver(&f.view, &over, HxViewportMgr::NoModifier);
    QCOMPARE(f.scene.getHighlightNode(), f.b);
    // A corner of the view away from the three bones.
    QMouseEvent away(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    tool.mouseOver(&f.view, &away, HxViewportMgr::NoModifier);
    QCOMPARE(f.scene.getHighlightNode(), nullptr);
    tool.mouseOver(&f.view, &over, HxViewportMgr::NoModifier);
    // The highlight lives in the scene, so a tool that stops has to clear it; no later hover of
    // this tool would.
    tool.deactivate();
    QCOMPARE(f.scene.getHighlightNode(), nullptr);
    // B, none, B, none: each change counts once.
    QCOMPARE(highlight.count(), 4);
    // Hover selects nothing.
    QCOMPARE(f.scene.getNumSelectedNodes(), 0);
}

void TestViewTools::selectToolEscape()
{
    PickFixture f;
    HxSelectTool tool;
    QVERIFY(tool.alwaysUsesDefaultPickMode());
    QVERIFY(!tool.getName().isEmpty());
    f.scene.setSelection(HxNodeList{f.a, f.b});
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    tool.keyPress(&f.view, &other);
    // A key other than Escape leaves the selection alone.
    QCOMPARE(f.scene.getNumSelectedNodes(), 2);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    tool.keyPress(&f.view, &escape);
    QCOMPARE(f.scene.getNumSelectedNodes(), 0);
}

// Hit points

void TestViewTools::hitPoint_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<HxVec3>("eye");
    QTest::addColumn<QPoint>("mouse");

    const HxVec3 front(10, 5, 120);
    const HxVec3 oblique(90, 70, 110);
    // Parts 0 and 12 move in the plane facing the camera, 6 to 8 along one axis, and 9 to 11 in
    // the plane of two axes.
    for (int part : {0, 12, 6, 7, 8, 9, 10, 11}) {
        const QByteArray name = QByteArray::number(part);
        // newRow copies the name, so the temporary byte array may go at the end of the statement.
        QTest::newRow((name + " front").constData()) << part << front << QPoint(250, 90);
        QTest::newRow((name + " oblique").constData()) << part << oblique << QPoint(150, 200);
        QTest::newRow((name + " oblique, far corner").constData()) << part << oblique << QPoint(5, 290);
    }
}

void TestViewTools::hitPoint()
{
    QFETCH(int, part);
    QFETCH(HxVec3, eye);
    QFETCH(QPoint, mouse);

    Hx3DViewport view;
    view.resize(kViewSize);
    HxCamera *camera = view.getCamera();
    const HxVec3 dragPoint(4, 12, -6);
    // The drag point lies in the centre of the view, and the mouse positions in the table lie away
    // from it, so the offsets checked below are not zero.
    camera->lookAt(eye, dragPoint);
    // The X and Y handles along the node's turned axes; the Z handle along a
    // skewed one.
    const HxQuat turn(HxVec3(0.3f, 1.0f, 0.2f), 0.7f);
    // The turn keeps the first two axes at a right angle; the third has length 1 but leans against
    // both. Code that takes the axes for a square frame would fail for the planes of parts 10 and
    // 11.
    const HxVec3 axes[3] = {turn.multVec(HxVec3::xAxis()), turn.multVec(HxVec3::yAxis()),
                            HxVec3(0.2f, 0.3f, 1.0f).normalized()};

    HitTool tool;
    tool.m_dragViewport = &view;
    tool.m_pickedPart = part;
    tool.m_dragPoint = dragPoint;
    for (int i = 0; i < 3; ++i)
        tool.m_axes[i] = axes[i];

    // Starts at a value that shows up if getHitPoint forgets to write u or v, since several cases
    // expect 0.
    float u = -1.0f;
    float v = -1.0f;
    const HxVec3 hit = tool.getHitPoint(mouse.x(), mouse.y(), u, v);
    const HxVec3 offset = hit - dragPoint;
    HxVec3 rayOrigin;
    HxVec3 rayDirection;
    // Mouse positions are whole pixels; the half pixel moves the ray to the pixel's centre, the
    // same convention as in middleOf.
    QVERIFY(camera->getRay(QPointF(mouse) + QPointF(0.5, 0.5), view.size(), rayOrigin, rayDirection));
    QPointF shown;
    const bool projects = camera->project(hit, view.size(), shown);
    // Rounding grows with distance, so the tolerance does too: 0.001 up to one unit from the drag
    // point, 0.2 at 200 units.
    const float tolerance = 1e-3f * std::max(1.0f, offset.length());

    if (part == 0 || part == 12) {
        // On the plane through the drag point facing the camera, under the mouse.
        QVERIFY(std::fabs(offset.dot(camera->getForward())) < tolerance);
        QVERIFY(projects);
        QVERIFY(QLineF(shown, QPointF(mouse) + QPointF(0.5, 0.5)).length() < 0.01);
        // In the camera plane u runs along the camera's right and v along its up direction, both
        // measured from the drag point.
        QVERIFY(std::fabs(u - offset.dot(camera->getRight())) < tolerance);
        QVERIFY(std::fabs(v - offset.dot(camera->getUp())) < tolerance);
    } else if (part <= 8) {
        // On the handle's line, where the line passes nearest to the mouse ray.
        const HxVec3 axis = axes[part - 6];
        // What is left after taking away the part along the axis is the distance from the line,
        // which must be about zero. Parts 6, 7 and 8 use axes 0, 1 and 2.
        QVERIFY((offset - axis * offset.dot(axis)).length() < tolerance);
        QVERIFY(std::fabs(u - offset.dot(axis)) < tolerance);
        QCOMPARE(v, 0.0f);
        const float here = distanceToRay(hit, rayOrigin, rayDirection);
        // Along a straight line the distance to the ray has a single lowest stretch, so being no
        // farther than a point half a unit to either side proves the minimum. The 1e-4 allows for
        // float rounding.
        for (float step : {-0.5f, 0.5f})
            QVERIFY(here <= distanceToRay(hit + axis * step, rayOrigin, rayDirection) + 1e-4f);
    } else {
        // In the handle's plane, under the mouse, where the ray meets the
        // plane in front of the eye; else where the last hit was.
        const HxVec3 first = axes[part - 9];
        // The second axis wraps around: part 9 uses axes 0 and 1, part 10 uses 1 and 2, part 11
        // uses 2 and 0.
        const HxVec3 second = axes[(part - 9 + 1) % 3];
        const HxVec3 normal = first.cross(second).normalized();
        // The distance along the ray to the plane. A ray parallel to the plane divides by zero and
        // gives an infinity or NaN.
        const float t = (dragPoint - rayOrigin).dot(normal) / rayDirection.dot(normal);
        // Written as a negated range so that NaN, for which both comparisons are false, takes the
        // fallback as well.
        if (!(t > 0.0f && t < camera->getFarPlane())) {
            QCOMPARE(hit, tool.m_currentHit);
            QCOMPARE(u, 0.0f);
            QCOMPARE(v, 0.0f);
            return;
        }
        QVERIFY(std::fabs(offset.dot(normal)) < tolerance);
        QVERIFY(projects);
        QVERIFY(QLineF(shown, QPointF(mouse) + QPointF(0.5, 0.5)).length() < 0.01);
        // u and v are plain projections on the two axes. With leaning axes they are not
        // coordinates from which the offset could be rebuilt by adding the two parts.
        QVERIFY(std::fabs(u - offset.dot(first)) < tolerance);
        QVERIFY(std::fabs(v - offset.dot(second)) < tolerance);
    }
}

void TestViewTools::hitPointFallback_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("viewport");

    // The camera looks down -Z at the drag point: the YZ plane and the Z
    // line run along the ray through it.
    QTest::newRow("no drag viewport") << 12 << false;
    QTest::newRow("ray along the plane") << 10 << true;
    QTest::newRow("ray along the line") << 8 << true;
}

void TestViewTools::hitPointFallback()
{
    QFETCH(int, part);
    QFETCH(bool, viewport);

    Hx3DViewport view;
    // Odd sizes put a pixel centre on the middle of the view.
    view.resize(401, 301);
    // The axes are not set in this test; the rows for parts 10 and 8 count on those the tool
    // starts with.
    view.getCamera()->lookAt(HxVec3(0, 0, 100), HxVec3(0, 0, 0));
    QPointF centre;
    QVERIFY(view.getCamera()->project(HxVec3(0, 0, 0), view.size(), centre));
    HitTool tool;
    if (viewport)
        tool.m_dragViewport = &view;
    tool.m_pickedPart = part;
    // A point that none of the rows could compute, so getting it back proves that the remembered
    // hit was used.
    tool.m_currentHit = HxVec3(7, 8, 9);
    float u = -1.0f;
    float v = -1.0f;
    // The middle of a 401 by 301 view is (200.5, 150.5); less the half pixel that is the whole
    // mouse position (200, 150), whose ray runs straight through the drag point.
    const HxVec3 hit = tool.getHitPoint(int(centre.x() - 0.5), int(centre.y() - 0.5), u, v);
    QCOMPARE(hit, HxVec3(7, 8, 9));
    // The fallback also resets both outputs to 0 from the -1 set above.
    QCOMPARE(u, 0.0f);
    QCOMPARE(v, 0.0f);
}

void TestViewTools::dragStateGuards()
{
    // On the heap, so that both can be deleted in the middle of the drag while the tool still
    // refers to them.
    auto *bone = new HxBone(QStringLiteral("a"), QStringLiteral("A"));
    auto *view = new Hx3DViewport;
    view->resize(kViewSize);
    {
        HitTool tool;
        tool.m_manipNode = bone;
        tool.m_dragViewport = view;
        tool.m_pickedPart = 12;
        tool.m_currentHit = HxVec3(1, 2, 3);
        QCOMPARE(tool.manipulatedBone(), bone);
        float u = 0.0f;
        float v = 0.0f;
        // With the view alive a new point is computed, so the equal result after the deletion can
        // be put down to the lost view.
        QVERIFY(tool.getHitPoint(10, 10, u, v) != HxVec3(1, 2, 3));

        delete bone;
        delete view;
        // The guarded pointer has turned null by itself, and the cast in manipulatedBone passes
        // null through.
        QCOMPARE(tool.m_manipNode.data(), nullptr);
        QCOMPARE(tool.manipulatedBone(), nullptr);
        QCOMPARE(tool.getHitPoint(10, 10, u, v), HxVec3(1, 2, 3));
        // An open hold goes with the tool.
        tool.m_undoHold = new HxUndoStackHold;
    }
    // The tool was destroyed at the end of the block, and its hold must not stay open on the
    // global stack, where it would take in later changes.
    QCOMPARE(hxUndoStack()->getNumOpenHolds(), 0);
}

// Tool actions

void TestViewTools::toolAction()
{
    QStringList log;
    HxViewportMgr mgr;
    HxViewToolAction action(QStringLiteral("OtherTool"));
    action.setViewportMgr(&mgr);
    QVERIFY(action.isCheckable());
    // Without a matching tool in the manager the action shows the class name it was made with.
    QCOMPARE(action.text(), QStringLiteral("OtherTool"));
    // As the action manager connects it.
    QObject::connect(&action, &QAction::triggered, &action, &HxViewToolAction::executeAction);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no viewport tool OtherTool")));
    // Qt checks a checkable action before it emits triggered, so the action has to take the check
    // mark back when no tool is found.
    action.trigger();
    QVERIFY(!action.isChecked());

    auto *a = new RecordingTool(QStringLiteral("A"), &log, &mgr);
    // The name "Other" differs from the class name "OtherTool", so the checks below can tell which
    // of the two the action uses: it finds the tool by class and shows its name.
    auto *b = new OtherTool(QStringLiteral("Other"), &log, &mgr);
    mgr.addTool(a);
    mgr.addTool(b);
    mgr.setActiveTool(a);
    QCOMPARE(action.text(), QStringLiteral("Other"));
    QVERIFY(!action.isChecked());

    log.clear();
    // Called directly, so Qt does not toggle the action; the check mark has to come from the
    // change of the active tool.
    action.executeAction();
    QCOMPARE(mgr.getActiveTool(), b);
    QVERIFY(action.isChecked());
    QCOMPARE(log, (QStringList{"A.deactivate[Other]", "Other.activate[Other]"}));

    // Triggering while active keeps it active and checked.
    action.trigger();
    // Qt has just toggled the checked action off, so it has to be checked again although the
    // active tool did not change.
    QVERIFY(action.isChecked());
    QCOMPARE(mgr.getActiveTool(), b);

    // A change made past the action, straight in the manager, has to reach the check mark too.
    mgr.setActiveTool(a);
    QVERIFY(!action.isChecked());
}

QTEST_MAIN(TestViewTools)
#include "tst_viewtools.moc"
