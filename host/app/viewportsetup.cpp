/*
 * Fits the main window with its view tools, a settings dock and, where OpenGL is available, a 3D
 * view in the centre. installViewport() makes sure a select tool exists and is active before the
 * dock is built, because the dock starts from the active tool. Tools from plug-ins are added to
 * the same manager by installPluginTools(). grabWithViewports() takes a picture of a widget
 * including its 3D views.
 */
#include "viewportsetup.h"

#include <hx3dviewport.h>
#include <hxactionmgr.h>
#include <hxclassfactory.h>
#include <hxmainwindow.h>
#include <hxscene.h>
#include <hxselecttool.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>
#include <hxviewtool.h>
#include <hxviewtoolaction.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>

namespace {

// These are free functions without a QObject's tr(), so the translation context is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("ViewportSetup", text);
}

// Ignores actions that are not view tool actions. The default shortcut is set only where there is
// none, so one assigned earlier survives.
void listToolAction(HxMainWindow *window, HxViewportMgr *mgr, HxAction *action)
{
    auto *toolAction = qobject_cast<HxViewToolAction *>(action);
    if (!toolAction)
        return;
    toolAction->setViewportMgr(mgr);
    if (toolAction->shortcut().isEmpty())
        toolAction->setShortcut(toolAction->getDefaultAccel());
    // Adding an action a menu holds already only moves it.
    window->getToolsMenu()->addAction(toolAction);
}

// Shows the active tool's pane; panes stay in the stack (and so in the
// window) when their tool is no longer active.
void addToolSettingsDock(HxMainWindow *window, HxViewportMgr *mgr)
{
    auto *stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("ToolSettings"));
    auto *none = new QLabel(tr("The active tool has no settings."));
    none->setAlignment(Qt::AlignCenter);
    none->setWordWrap(true);
    stack->addWidget(none);
    window->addPaneDock(stack, tr("Tool Settings"), Qt::RightDockWidgetArea);
    const auto show = [stack, none](HxViewTool *tool) {
        QWidget *pane = tool ? tool->getPane() : nullptr;
        if (!pane) {
            stack->setCurrentWidget(none);
            return;
        }
        // A pane is added the first time its tool becomes active and found again after that.
        if (stack->indexOf(pane) < 0)
            stack->addWidget(pane);
        stack->setCurrentWidget(pane);
    };
    // With the stack as context, the connection ends when the stack is destroyed, so the captured
    // pointers are not used after it.
    QObject::connect(mgr, &HxViewportMgr::activeToolChanged, stack, show);
    // The signal reports later changes only; the tool that is active already has to be shown by
    // hand.
    show(mgr->getActiveTool());
}

} // namespace

// Returns the 3D view, or null when the window or manager is missing or OpenGL is not available.
// In the last case the tools, menu entries and settings dock are in place and the central widget
// is left alone.
Hx3DViewport *installViewport(HxMainWindow *window, HxViewportMgr *mgr, HxActionMgr *actions)
{
    if (!window || !mgr)
        return nullptr;

    HxViewTool *select = mgr->findTool(QStringLiteral("HxSelectTool"));
    if (!select) {
        select = new HxSelectTool;
        mgr->addTool(select);
    }
    if (!mgr->getActiveTool())
        mgr->setActiveTool(select);

    if (actions) {
        if (!actions->findAction(QStringLiteral("HxSelectToolAction"))) {
            auto *action = new HxViewToolAction(QStringLiteral("HxSelectTool"));
            // A refused action has no owner, so it is deleted here.
            if (!actions->addAction(action, QStringLiteral("HxSelectToolAction")))
                delete action;
        }
        // Actions that exist already are listed now, later ones through actionAdded.
        const QList<HxAction *> known = actions->actions();
        for (HxAction *action : known)
            listToolAction(window, mgr, action);
        // The connection ends with the window, but the manager can go earlier, hence the guards.
        QPointer<HxMainWindow> guardedWindow(window);
        QPointer<HxViewportMgr> guardedMgr(mgr);
        QObject::connect(actions, &HxActionMgr::actionAdded, window, [guardedWindow, guardedMgr](HxAction *action) {
            if (guardedWindow && guardedMgr)
                listToolAction(guardedWindow, guardedMgr, action);
        });
    } else {
        // Without an action manager the window owns the action.
        auto *action = new HxViewToolAction(QStringLiteral("HxSelectTool"), window);
        action->setViewportMgr(mgr);
        window->getToolsMenu()->addAction(action);
    }

    addToolSettingsDock(window, mgr);

    if (!Hx3DViewport::isOpenGLAvailable())
        return nullptr;

    auto *viewport = new HxViewport;
    // Taking the old widget out first matters: setCentralWidget() would delete it.
    if (QWidget *previous = window->takeCentralWidget()) {
        // Kept at hand, narrow: the 3D view is the one to work in.
        QDockWidget *dock = window->addPaneDock(previous, tr("2D View"), Qt::LeftDockWidgetArea);
        window->resizeDocks({dock}, {260}, Qt::Horizontal);
    }
    window->setCentralWidget(viewport);
    mgr->addViewport(viewport);
    Hx3DViewport *view = viewport->get3DViewport();
    view->frameScene();
    if (HxScene *scene = mgr->getScene())
        QObject::connect(scene, &HxScene::sceneLoaded, view, &Hx3DViewport::frameScene);
    return view;
}

// Returns how many tools the manager accepted; null factories and classes of other kinds are
// passed over.
int installPluginTools(HxViewportMgr *mgr, const QList<HxClassFactory *> &factories)
{
    if (!mgr)
        return 0;
    int added = 0;
    for (HxClassFactory *factory : factories) {
        const QMetaObject *meta = factory ? factory->getMetaObject() : nullptr;
        // Tested on the class description, so no object is created just to find that it is not a
        // tool.
        if (!meta || !meta->inherits(&HxViewTool::staticMetaObject))
            continue;
        QObject *object = factory->createObject();
        auto *tool = qobject_cast<HxViewTool *>(object);
        if (tool && mgr->addTool(tool)) {
            ++added;
            continue;
        }
        // Reached when the object is no tool or the manager refused it; deleting null does
        // nothing.
        delete object;
    }
    return added;
}

// Grabs the widget, then paints each visible view's own frame buffer over its place in the
// picture.
QPixmap grabWithViewports(QWidget *widget)
{
    if (!widget)
        return QPixmap();
    QPixmap picture = widget->grab();
    QPainter painter(&picture);
    const QList<Hx3DViewport *> views = widget->findChildren<Hx3DViewport *>();
    for (Hx3DViewport *view : views) {
        if (!view->isVisible() || !view->isValid())
            continue;
        const QImage frame = view->grabFrameBuffer();
        // The target rectangle has the view's size, so a frame with more pixels, as on a
        // high-density screen, is scaled to fit.
        painter.drawImage(QRect(view->mapTo(widget, QPoint(0, 0)), view->size()), frame);
    }
    return picture;
}
