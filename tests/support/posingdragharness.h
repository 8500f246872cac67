#pragma once

// Drives the posing tool through its own mouse handlers on the demo figure,
// as the host's viewport would, with a host whose hit points can be forced
// (a picking ray that grazes its plane hands out absurd or non-finite ones).
// Shared by the tests and the long runs in bench/.

#include "posingtool/hxeasyposedata.h"
#include "posingtool/hxeasyposingtool.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxcamera.h>
#include <hxfigurefile.h>
#include <hxfloatproperty.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxselecttool.h>
#include <hxskeleton.h>
#include <hxundostack.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>

#include <QtCore/QMetaObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>

#include <cmath>
#include <limits>

namespace KorrinTest {

// The posing tool with a replaceable hit point.
class HitScriptedPosingTool : public HxEasyPosingTool
{
public:
    // While set, every hit point is this one.
    bool forceHit = false;
    HxVec3 forcedHit;

    HxVec3 getHitPoint(int x, int y, float &u, float &v) override
    {
        if (forceHit) {
            u = 0.0f;
            v = 0.0f;
            return forcedHit;
        }
        return HxEasyPosingTool::getHitPoint(x, y, u, v);
    }

    // What only the tool itself may touch, for checks.
    HxNode *manipulatedNode() const { return m_manipNode.data(); }
    bool holdsUndo() const { return m_undoHold != nullptr; }
};

// The application objects a drag needs: a main window with its viewport
// manager and one 3D viewport, the demo figure (and a small second figure
// to switch to), the posing tool as the active tool and a second tool to
// switch away to.
class PosingDragHarness
{
public:
    explicit PosingDragHarness(const QString &pluginsDir, const QString &figurePath)
    {
        app = new HxApp;
        app->setPluginsPath(pluginsDir);
        app->setShowPrompts(false);
        scene = new HxScene;
        window = new HxMainWindow;
        app->setInterface(window);
        mgr = new HxViewportMgr(window);
        pane = new HxViewport;
        pane->resize(400, 300);
        mgr->addViewport(pane);
        view = pane->get3DViewport();
        view->resize(400, 300);
        view->getCamera()->lookAt(HxVec3(0, 130, 400), HxVec3(0, 130, 0));
        QString error;
        figure = HxFigureFile::load(figurePath, &error);
        if (!figure) {
            loadError = error;
            return;
        }
        scene->addNode(figure);
        other = new HxSkeleton(QStringLiteral("Other_1"), QStringLiteral("Other"));
        auto *root = new HxBone(QStringLiteral("root"), QStringLiteral("Root"));
        auto *tip = new HxBone(QStringLiteral("tip"), QStringLiteral("Tip"));
        other->addNodeChild(root);
        root->addNodeChild(tip);
        scene->addNode(other);
        tool = new HitScriptedPosingTool;
        selectTool = new HxSelectTool;
        mgr->addTool(selectTool);
        mgr->addTool(tool);
        scene->setSelection({figure->getAllBones().first()});
        mgr->setActiveTool(tool);
    }

    ~PosingDragHarness()
    {
        scene->clear();
        delete pane;
        delete mgr; // and its tools
        app->setInterface(nullptr);
        delete window;
        delete scene;
        hxUndoStack()->clear();
        delete app;
    }

    PosingDragHarness(const PosingDragHarness &) = delete;
    PosingDragHarness &operator=(const PosingDragHarness &) = delete;

    bool isValid() const { return figure && tool && !tool->bodies.isEmpty(); }

    QPoint screenPoint(const HxVec3 &world) const
    {
        QPointF shown;
        if (!view->getCamera()->project(world, view->size(), shown))
            return QPoint(-1, -1);
        return shown.toPoint();
    }

    // Hover, then press: the host's pick selects what lies under the mouse.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent hover(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tool->mouseOver(view, &hover, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
        QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        tool->mousePress(view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    }

    // A press on a bone that is selected and under the mouse already.
    void pressOn(HxBone *bone, QPoint at)
    {
        scene->setSelection({bone});
        scene->setHighlightNode(bone);
        tool->pickedNode = bone;
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool->mousePress(view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    }

    void move(QPoint to, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QMouseEvent event(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            tool->mouseMove(view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
        }
    }

    // One tick of the drag timer, as the event loop would run it.
    void replay()
    {
        if (tool->transTimer && tool->transTimer->isActive())
            QMetaObject::invokeMethod(tool, "onTransTimer", Qt::DirectConnection);
    }

    void release(QPoint at)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tool->mouseRelease(view, &event, HxViewportMgr::mouseModifierFor(Qt::NoModifier));
    }

    // Every rotation channel and world rotation of the demo figure finite;
    // the first offender's label otherwise.
    QString firstNonFiniteBone() const
    {
        for (HxBone *b : figure->getAllBones()) {
            for (int axis = 0; axis < 3; ++axis) {
                if (!std::isfinite(b->getRotControl(axis)->getValue()))
                    return b->getLabel();
            }
            if (!b->getWSRot().isFinite() || !b->getWSPos().isFinite())
                return b->getLabel();
        }
        return QString();
    }

    HxApp *app = nullptr;
    HxScene *scene = nullptr;
    HxMainWindow *window = nullptr;
    HxViewportMgr *mgr = nullptr;
    HxViewport *pane = nullptr;
    Hx3DViewport *view = nullptr;
    HxSkeleton *figure = nullptr;
    HxSkeleton *other = nullptr;
    HitScriptedPosingTool *tool = nullptr;
    HxSelectTool *selectTool = nullptr;
    QString loadError;
};

// Warnings that a drag must never cause, counted while it exists.
class DragWarningCounter
{
public:
    DragWarningCounter()
    {
        counter() = this;
        m_previous = qInstallMessageHandler(handle);
    }
    ~DragWarningCounter()
    {
        qInstallMessageHandler(m_previous);
        counter() = nullptr;
    }
    DragWarningCounter(const DragWarningCounter &) = delete;
    DragWarningCounter &operator=(const DragWarningCounter &) = delete;

    int count = 0;
    QString first;

private:
    static DragWarningCounter *&counter()
    {
        static DragWarningCounter *current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        DragWarningCounter *self = counter();
        if (self && type == QtWarningMsg
            && (message.contains(QLatin1String("no manipulation is open"))
                || message.contains(QLatin1String("hold already started")))) {
            if (self->count++ == 0)
                self->first = message;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }
    QtMessageHandler m_previous = nullptr;
};

// Seeded random drags on the harness's figure: random bones, pins, pin and
// drag positions, gizmo modes, zero-length, short and far moves, timer
// replays, non-finite and absurd hit points, and, in the middle of drags,
// right presses, the selection cleared or moved to another figure, the
// automatic manipulation option switched and the tool switched away and
// back. After every drag it checks what must hold whatever happened.
class RandomDragRun
{
public:
    RandomDragRun(PosingDragHarness &harness, quint32 seed) : h(harness), random(seed) {}

    // One drag from press to release; false with failure set when a
    // property broke.
    bool runDrag()
    {
        HitScriptedPosingTool *tool = h.tool;
        tool->forceHit = false;
        if (h.mgr->getActiveTool() != tool)
            h.mgr->setActiveTool(tool);
        shuffleOptions();

        const QList<HxBone *> bones = h.figure->getAllBones();
        HxBone *target = bones.at(int(random.bounded(quint32(bones.size()))));
        if (!tool->skeleton)
            h.scene->setSelection({target});
        const int index = tool->bodyIndexOf(target);
        QPoint at = index >= 0 ? h.screenPoint(tool->boneBoxCentre(index)) : QPoint(200, 150);
        if (random.bounded(8) == 0)
            at = QPoint(int(random.bounded(400)), int(random.bounded(300)));

        hxUndoStack()->clear();
        bool cancelled = false;
        if (random.bounded(2) == 0)
            h.press(at);
        else
            h.pressOn(target, at);

        const int moves = int(random.bounded(12));
        QPoint mouse = at;
        for (int m = 0; m < moves; ++m) {
            switch (random.bounded(16)) {
            case 0: // right press: the drag's changes are dropped
                h.press(mouse, Qt::RightButton);
                cancelled = true;
                break;
            case 1:
                h.scene->setSelection({});
                break;
            case 2: // a bone of another figure: the rebuild waits for the release
                h.scene->setSelection({h.other->getAllBones().first()});
                break;
            case 3:
                tool->autoManipMode = !tool->autoManipMode;
                break;
            case 4: // switched away and back: the drag ends with the rig
                h.mgr->setActiveTool(h.selectTool);
                h.mgr->setActiveTool(tool);
                cancelled = true;
                break;
            case 5:
                tool->forceHit = true;
                tool->forcedHit = absurdPoint();
                h.move(mouse);
                tool->forceHit = false;
                break;
            case 6:
            case 7:
                h.replay();
                break;
            case 8: // far away
                mouse += QPoint(int(random.bounded(20000)) - 10000, int(random.bounded(20000)) - 10000);
                h.move(mouse);
                break;
            case 9: // nowhere: the same point again
                h.move(mouse);
                break;
            default:
                mouse += QPoint(int(random.bounded(81)) - 40, int(random.bounded(81)) - 40);
                h.move(mouse, 1 + int(random.bounded(3)));
                break;
            }
        }
        const bool moved = !tool->firstMovePending;
        h.release(mouse);
        ++drags;

        const int steps = hxUndoStack()->count();
        const bool accepted = moved && !cancelled;
        if (accepted)
            ++acceptedDrags;
        if (steps != (accepted ? 1 : 0))
            return fail(QStringLiteral("%1 undo steps for a drag that was %2accepted")
                            .arg(steps)
                            .arg(accepted ? QString() : QStringLiteral("not ")));
        if (accepted && hxUndoStack()->text(0) != QLatin1String("Swayle"))
            return fail(QStringLiteral("the step is named %1").arg(hxUndoStack()->text(0)));
        if (h.mgr->getManipulationDepth() != 0 || tool->manipulationCount != 0)
            return fail(QStringLiteral("manipulation depth %1 after the release").arg(h.mgr->getManipulationDepth()));
        if (tool->dragging || tool->holdsUndo() || tool->manipulatedNode())
            return fail(QStringLiteral("the drag did not end"));
        for (HxBone *b : bones) {
            if (b->hasManipOverColor())
                return fail(QStringLiteral("%1 keeps its highlight").arg(b->getLabel()));
        }
        const QString broken = h.firstNonFiniteBone();
        if (!broken.isEmpty())
            return fail(QStringLiteral("%1 has a non-finite channel").arg(broken));
        return true;
    }

    // A move whose only hit point is absurd, many times over: the engine's
    // error path as a user could drive it.
    void badMove(QPoint at)
    {
        h.tool->forceHit = true;
        h.tool->forcedHit = absurdPoint();
        h.move(at);
        h.tool->forceHit = false;
    }

    HxVec3 absurdPoint()
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        switch (random.bounded(6)) {
        case 0:
            return HxVec3(nan, 0.0f, 0.0f);
        case 1:
            return HxVec3(inf, inf, 0.0f);
        case 2:
            return HxVec3(0.0f, -inf, 0.0f);
        case 3:
            return HxVec3(1e38f, -1e38f, 1e38f);
        case 4:
            return HxVec3(0.0f, 3e6f, 0.0f);
        default:
            return HxVec3(-2e7f, 0.0f, 5e6f);
        }
    }

    PosingDragHarness &h;
    QRandomGenerator random;
    int drags = 0;
    int acceptedDrags = 0;
    QString failure;

private:
    void shuffleOptions()
    {
        HitScriptedPosingTool *tool = h.tool;
        // Now and then a value outside the options' range, as a script or an
        // old settings file could leave it.
        auto option = [&] { return random.bounded(10) == 0 ? int(random.bounded(9)) - 3 : int(random.bounded(3)); };
        tool->pinPosition = option();
        tool->dragPosition = option();
        tool->gizmoMode = option();
        const QList<HxBone *> bones = h.figure->getAllBones();
        for (int i = 0; i < 3; ++i) {
            HxBone *b = bones.at(int(random.bounded(quint32(bones.size()))));
            if (HxEasyPoseData *data = HxEasyPoseData::find(b))
                data->pin = random.bounded(3) == 0;
        }
    }

    bool fail(const QString &what)
    {
        failure = QStringLiteral("drag %1: %2").arg(drags).arg(what);
        return false;
    }
};

} // namespace KorrinTest
