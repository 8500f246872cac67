// The tool itself: lifetime, selection following and the viewport's events.

#include "hxeasyposingtool.h"

#include "builtinmesh.h"
#include "epposedatacommands.h"
#include "korrin.h"
#include "stiffness/epdynamicsdata.h"
#include "tooloptions/hxswayleframe.h"

#include <hx3dviewport.h>
#include <hxapp.h>
#include <hxbone.h>
#include <hxmainwindow.h>
#include <hxnode.h>
#include <hxscene.h>
#include <hxskeleton.h>
#include <hxstyle.h>
#include <hxundostackhold.h>
#include <hxviewport.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

HxEasyPosingTool::HxEasyPosingTool()
    : HxTransformTool(QCoreApplication::translate("HxEasyPosingTool", "Swayle"))
{
    setAlwaysUseDefaultPickMode(true);
    stylize();
    if (hxApp)
        connect(hxApp, &HxApp::styleChanged, this, &HxEasyPosingTool::stylize);
    // Looked up only while pinMesh is still null; as long as it stays null, drawPin draws no mesh.
    if (!pinMesh)
        pinMesh = findBuiltInMesh("PinAvatar");
    ensureSharedDynamicsData();
    // The first tool is the one the pane talks to; a second one made beside
    // it (a second host window, a test) must not take its place.
    if (!posingToolInstance)
        posingToolInstance = this;
}

HxEasyPosingTool::~HxEasyPosingTool()
{
    // The order matters: the drag ends while its records still exist, and the bodies go before the
    // shared data because they were created in the shared physics world.
    cancelDrag();
    destroyAllBodies();
    deleteSharedDynamicsData();
    delete cursor;
    cursor = nullptr;
    // The pane belongs to the main window; one made without a main window
    // (a host without an interface) has no other owner.
    if (optionsPane && !optionsPane->parent())
        delete optionsPane.data();
    if (posingToolInstance == this)
        posingToolInstance = nullptr;
}

// Null when there is no application or no main window, so every caller tests the result before
// using it.
HxViewportMgr *HxEasyPosingTool::viewportMgr() const
{
    if (!hxApp || !hxApp->getInterface())
        return nullptr;
    return hxApp->getInterface()->getViewportMgr();
}

// Runs once from the constructor and again on each style change, replacing the cursor each time.
// Without a style, or when the style has no icon for the action, the plain arrow is used with no
// hot spot of its own, so the cursor is set in either case.
void HxEasyPosingTool::stylize()
{
    HxStyle *style = hxApp ? hxApp->getStyle() : nullptr;
    QPixmap pixmap;
    int hotX = 0;
    int hotY = 0;
    if (style) {
        const int size = style->pixelMetric(QStyle::PM_ToolBarIconSize);
        hotX = style->pixelMetric(QStyle::PixelMetric(0xF000003D));
        hotY = style->pixelMetric(QStyle::PixelMetric(0xF000003E));
        const QIcon icon = style->actionIcon(QStringLiteral("HxEasyPosingToolAction"));
        if (!icon.isNull())
            pixmap = icon.pixmap(size, size, QIcon::Disabled, QIcon::Off);
    }
    // The previous cursor is freed before it is replaced; on the first call the pointer is still
    // null and the delete does nothing.
    delete cursor;
    cursor = pixmap.isNull() ? new QCursor(Qt::ArrowCursor) : new QCursor(pixmap, hotX, hotY);
}

void HxEasyPosingTool::activate()
{
    // The pane is made on the first activation and kept for later ones; the QPointer turns null if
    // its parent deletes it, and then the next activation makes a new one.
    if (!optionsPane) {
        optionsPane = new HxSwayleFrame(hxApp ? hxApp->getInterface() : nullptr, this);
        optionsPane->setObjectName(QStringLiteral("Swayle Tool Settings"));
    }
    HxNode *selection = hxScene ? hxScene->getPrimarySelection() : nullptr;
    // The flag keeps a second activation without a deactivation between them from connecting
    // again, which would run the slots twice per signal.
    if (!m_connected) {
        if (hxScene) {
            connect(hxScene, &HxScene::primarySelectionChanged, this, &HxEasyPosingTool::updateSelection);
            connect(hxScene, &HxScene::sceneCleared, this, &HxEasyPosingTool::sceneCleared);
            connect(hxScene, &HxScene::skeletonRemoved, this, &HxEasyPosingTool::sceneCleared);
        }
        if (HxViewportMgr *mgr = viewportMgr())
            connect(mgr, &HxViewportMgr::quickDrawModeChanged, this, &HxEasyPosingTool::quickDrawModeChanged);
        m_connected = true;
    }
    if (HxViewportMgr *mgr = viewportMgr()) {
        if (mgr->getActiveViewport() && mgr->getActiveViewport()->get3DViewport())
            mgr->getActiveViewport()->get3DViewport()->setFocus(Qt::OtherFocusReason);
    }
    // A connection delivers only signals emitted after it was made, so the bone that is already
    // selected has to be passed in by hand.
    updateSelection(selection);
    HxViewTool::activate();
}

void HxEasyPosingTool::deactivate()
{
    if (m_connected) {
        // Cuts every connection from the scene to this tool, whichever signal it was for. The
        // style connection stays, since its sender is the application.
        if (hxScene)
            disconnect(hxScene, nullptr, this, nullptr);
        if (HxViewportMgr *mgr = viewportMgr())
            disconnect(mgr, &HxViewportMgr::quickDrawModeChanged, this, &HxEasyPosingTool::quickDrawModeChanged);
        m_connected = false;
    }
    // The rig is dropped with the tool, so the next activation builds it afresh from the figure's
    // current pose.
    sceneCleared();
    HxPickTool::deactivate();
}

void HxEasyPosingTool::updateSelection(HxNode *node)
{
    HxViewportMgr *mgr = viewportMgr();
    if (!mgr || !mgr->getActiveViewport() || !mgr->getActiveViewport()->get3DViewport()
        || mgr->getActiveTool() != this)
        return;
    // The rig stays as it is while a drag runs on it; the drag's end looks
    // at the selection again.
    if (dragging) {
        m_selectionPending = true;
        return;
    }
    // A node that is not a bone leaves the rig and lastBone as they are; only the pane is
    // refreshed. Another bone of the same figure gets past this test, but selectSkeleton returns
    // early for it.
    if (qobject_cast<HxBone *>(node) && node != lastBone.data()) {
        selectSkeleton(node);
        lastBone = node;
    }
    repaintOptionsPane();
}

// Serves the cleared scene, a removed skeleton and deactivation alike. The drag is cancelled
// first, while the records it works on exist. Both pointers must be cleared too: otherwise picking
// the same bone again would look like no change and the rig would stay empty.
void HxEasyPosingTool::sceneCleared()
{
    cancelDrag();
    destroyAllBodies();
    skeleton = nullptr;
    lastBone = nullptr;
}

void HxEasyPosingTool::quickDrawModeChanged(HxViewportMgr::QDMode mode)
{
    m_quickDrawMode = mode;
}

void HxEasyPosingTool::repaintOptionsPane()
{
    if (auto *frame = qobject_cast<HxSwayleFrame *>(optionsPane.data()))
        frame->refreshFromTool();
    if (optionsPane)
        optionsPane->update();
}

bool HxEasyPosingTool::mousePress(Hx3DViewport *viewport, QMouseEvent *event,
                                  HxViewportMgr::ViewMouseModifier modifier)
{
    if (m_manipNode && event->button() == Qt::RightButton) {
        m_manipNode->cancelEdit();
        if (m_undoHold) {
            m_undoHold->cancel();
            delete m_undoHold;
            m_undoHold = nullptr;
        }
        m_pickedPart = 0;
        m_manipNode = nullptr;
        leftDown = false;
        return false;
    }
    leftDown = event->button() == Qt::LeftButton;
    if (leftDown) {
        firstMovePending = true;
        m_pickedPart = viewport ? viewport->pickOnGizmo(event->pos()) : 0;
        // Zero means that no gizmo handle lies under the mouse. The press then goes to ordinary
        // picking, and the drag runs as part 12, the gizmo's centre cube, so a bone can be dragged
        // with no gizmo shown.
        if (m_pickedPart == 0) {
            // Picking is skipped when the node under the mouse is the one picked last, so pressing
            // it again leaves the selection alone.
            if (hxScene && hxScene->getHighlightNode() != pickedNode.data()) {
                HxPickTool::mousePress(viewport, event, modifier);
                pickedNode = hxScene->getPrimarySelection();
            }
            m_pickedPart = 12;
        }
        beginDrag(viewport, event);
    }
    if (viewport)
        viewport->update();
    return true;
}

// With a selection the double click goes to the base tool; with nothing selected it removes all
// pins.
bool HxEasyPosingTool::mouseDoubleClick(Hx3DViewport *viewport, QMouseEvent *event,
                                        HxViewportMgr::ViewMouseModifier modifier)
{
    if (hxScene && hxScene->getPrimarySelection())
        HxPickTool::mouseDoubleClick(viewport, event, modifier);
    else
        unpinAllBones(viewport);
    return false;
}

void HxEasyPosingTool::mouseMove(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier)
{
    dragStep(viewport, event);
}

void HxEasyPosingTool::mouseRelease(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier)
{
    // By the count the drag opened, whatever the option became meanwhile.
    closeManipulations();
    endDrag(viewport, event);
}

void HxEasyPosingTool::mouseOver(Hx3DViewport *viewport, QMouseEvent *event, HxViewportMgr::ViewMouseModifier modifier)
{
    if (cursor && viewport)
        viewport->appendHoverCursor(*cursor);
    HxTransformTool::mouseOver(viewport, event, modifier);
}

void HxEasyPosingTool::keyPress(Hx3DViewport *viewport, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        togglePinsOnSelection(viewport);
        break;
    case Qt::Key_Shift:
        // Shift switches between modes 0 and 1; in mode 2 the key changes nothing.
        if (gizmoMode == 0) {
            gizmoMode = 1;
            if (viewport)
                viewport->update();
            emit drawnDataChanged();
            repaintOptionsPane();
        } else if (gizmoMode == 1) {
            setGizmoMode(viewport, 0);
        }
        break;
    default:
        break;
    }
}

void HxEasyPosingTool::keyRelease(Hx3DViewport *, QKeyEvent *)
{
}

void HxEasyPosingTool::setGizmoMode(Hx3DViewport *viewport, int mode)
{
    // Clamping comes before the comparison, so asking for mode 7 while mode 2 is set counts as no
    // change and causes no redraw.
    mode = clampOption(mode);
    if (mode == gizmoMode)
        return;
    gizmoMode = mode;
    if (viewport)
        viewport->update();
    emit drawnDataChanged();
    repaintOptionsPane();
}

QWidget *HxEasyPosingTool::getPane()
{
    return optionsPane.data();
}

void HxEasyPosingTool::connectViewportManager(QObject *manager)
{
    // An object of another type is ignored, and the unique connection makes a repeated call with
    // the same manager harmless.
    if (auto *mgr = qobject_cast<HxViewportMgr *>(manager))
        connect(mgr, &HxViewportMgr::quickDrawModeChanged, this, &HxEasyPosingTool::quickDrawModeChanged,
                Qt::UniqueConnection);
}

bool HxEasyPosingTool::isBonePinned(HxNode *node) const
{
    return EpPoseDataCommands::isBonePinned(node);
}

void HxEasyPosingTool::setBonePinned(HxNode *node, bool pinned)
{
    // The refresh runs only when the command returns true. No viewport is known here, so the
    // redraw rests on drawnDataChanged.
    if (EpPoseDataCommands::setBonePinned(node, pinned))
        afterPinChanges(nullptr);
}

void HxEasyPosingTool::togglePinsOnSelection(Hx3DViewport *viewport)
{
    EpPoseDataCommands::togglePinsOnSelection();
    afterPinChanges(viewport);
}

void HxEasyPosingTool::unpinAllBones(Hx3DViewport *viewport)
{
    EpPoseDataCommands::unpinAllBones();
    afterPinChanges(viewport);
}

void HxEasyPosingTool::afterPinChanges(Hx3DViewport *viewport)
{
    // The rig holds its own copy of the pin flags and drawPins reads that copy, so it has to be
    // brought up to date before a redraw is asked for. With an empty rig there is nothing to copy.
    readPins();
    if (viewport)
        viewport->update();
    emit drawnDataChanged();
    repaintOptionsPane();
}

void HxEasyPosingTool::draw(const HxDrawStyle &style, Hx3DViewport *viewport)
{
    drawPinsAndGizmo(style, viewport);
}
