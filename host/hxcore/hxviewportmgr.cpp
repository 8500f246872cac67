/*
 * Keeps the lists of tools and viewports, the active one of each and the scene, and turns their
 * changes into signals and repaints. The objects are held through QPointers, so one deleted
 * elsewhere reads as null at once; its destroyed handler then prunes the list and announces the
 * change. Scene changes, tool drawing changes, the manipulation bracket and the quick-draw mode
 * all end in redrawViewports. Destruction raises the closing flag first, which silences those
 * handlers and blocks tool changes while the tools are being deleted.
 */
#include "hxviewportmgr.h"

#include "hx3dviewport.h"
#include "hxmainwindow.h"
#include "hxscene.h"
#include "hxviewport.h"
#include "hxviewtool.h"

#include <QtCore/QPointer>

struct HxViewportMgr::Private
{
    QPointer<HxMainWindow> window;
    QList<QPointer<HxViewTool>> tools;
    QPointer<HxViewTool> activeTool;
    // The active tool as last set, to recognise it once its guard has cleared.
    HxViewTool *activeToolSeen = nullptr;
    QList<QPointer<HxViewport>> viewports;
    QPointer<HxViewport> activeViewport;
    // Only compared by address with the object a destroyed signal reports, never dereferenced.
    HxViewport *activeViewportSeen = nullptr;
    QPointer<HxScene> scene;
    int depth = 0;
    QDMode quickDrawMode = QDAuto;
    bool closing = false;

    // A cleared QPointer equals a default-built one, so this drops the entries of all deleted
    // tools.
    void pruneTools()
    {
        tools.removeAll(QPointer<HxViewTool>());
    }
    void pruneViewports()
    {
        viewports.removeAll(QPointer<HxViewport>());
    }
};

HxViewportMgr::HxViewportMgr(HxMainWindow *window, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // Plug-ins connect by signature text, also queued.
    qRegisterMetaType<HxViewportMgr::QDMode>("HxViewportMgr::QDMode");
    qRegisterMetaType<HxViewTool *>();
    qRegisterMetaType<HxViewport *>();
    d->window = window;
    if (window)
        window->setViewportMgr(this);
    // The quick-draw style follows the bracket.
    connect(this, &HxViewportMgr::manipulationChanged, this, &HxViewportMgr::redrawViewports);
    connect(this, &HxViewportMgr::quickDrawModeChanged, this, &HxViewportMgr::redrawViewports);
    // Goes through the setter to get the scene connections; a null hxScene matches the still empty
    // guard and returns at once.
    setScene(hxScene);
}

HxViewportMgr::~HxViewportMgr()
{
    // Must come before the deletions: otherwise each tool's destroyed handler would shrink the
    // list while the loop below indexes it.
    d->closing = true;
    if (HxViewTool *active = d->activeTool.data()) {
        // Cleared before the call, so a deactivate() that asks the manager finds no active tool.
        d->activeTool = nullptr;
        d->activeToolSeen = nullptr;
        active->deactivate();
    }
    // Tools are plug-in objects: they go here, before the plug-ins can.
    for (int i = d->tools.size() - 1; i >= 0; --i)
        delete d->tools.at(i).data();
    d->tools.clear();
    for (const QPointer<HxViewport> &viewport : qAsConst(d->viewports)) {
        // A view that has since been given to another manager keeps that one.
        if (viewport && viewport->get3DViewport()->getViewportMgr() == this)
            viewport->get3DViewport()->setViewportMgr(nullptr);
    }
    if (d->window && d->window->getViewportMgr() == this)
        d->window->setViewportMgr(nullptr);
    delete d;
}

// Nested brackets signal only at the outer ends: start, start, end, end takes the depth through 1,
// 2, 1, 0 and emits on the first and last call.
void HxViewportMgr::startManipulation()
{
    if (++d->depth == 1)
        Q_EMIT manipulationChanged(true);
}

void HxViewportMgr::endManipulation()
{
    // A negative depth would make the next start reach 0 instead of 1 and lose its signal.
    if (d->depth == 0) {
        qWarning("HxViewportMgr::endManipulation: no manipulation is open");
        return;
    }
    if (--d->depth == 0)
        Q_EMIT manipulationChanged(false);
}

int HxViewportMgr::getManipulationDepth() const
{
    return d->depth;
}

bool HxViewportMgr::isManipulating() const
{
    return d->depth > 0;
}

HxViewportMgr::QDMode HxViewportMgr::getQuickDrawMode() const
{
    return d->quickDrawMode;
}

void HxViewportMgr::setQuickDrawMode(QDMode mode)
{
    if (mode == d->quickDrawMode)
        return;
    d->quickDrawMode = mode;
    Q_EMIT quickDrawModeChanged(mode);
}

bool HxViewportMgr::isQuickDrawActive() const
{
    switch (d->quickDrawMode) {
    case QDOn:
        return true;
    case QDAuto:
        return d->depth > 0;
    case QDOff:
        break;
    }
    return false;
}

HxViewportMgr::ViewMouseModifier HxViewportMgr::getMouseModifier(Qt::KeyboardModifiers modifiers) const
{
    return mouseModifierFor(modifiers);
}

// Combines the flags, so Shift with Alt gives 0x1 | 0x4 = 5, a value without an enumerator of its
// own. Test single bits rather than comparing for equality.
HxViewportMgr::ViewMouseModifier HxViewportMgr::mouseModifierFor(Qt::KeyboardModifiers modifiers)
{
    int result = NoModifier;
    if (modifiers & Qt::ShiftModifier)
        result |= ShiftModifier;
    if (modifiers & Qt::ControlModifier)
        result |= ControlModifier;
    if (modifiers & Qt::AltModifier)
        result |= AltModifier;
    if (modifiers & Qt::MetaModifier)
        result |= MetaModifier;
    return ViewMouseModifier(result);
}

// Tools

bool HxViewportMgr::addTool(HxViewTool *tool)
{
    if (!tool || d->closing || d->tools.contains(tool))
        return false;
    // Listed, parented and connected before connectViewportManager runs, so the tool can already
    // find or activate itself from there.
    d->tools.append(tool);
    tool->setParent(this);
    connect(tool, &HxViewTool::drawnDataChanged, this, &HxViewportMgr::redrawViewports);
    // The guards are already null when destroyed is emitted, so the raw pointer tells whether the
    // active tool went. No deactivate() is called on it, as its derived part is gone.
    connect(tool, &QObject::destroyed, this, [this](QObject *gone) {
        if (d->closing)
            return;
        d->pruneTools();
        if (gone == d->activeToolSeen) {
            d->activeToolSeen = nullptr;
            Q_EMIT activeToolChanged(nullptr);
            redrawViewports();
        }
    });
    tool->connectViewportManager(this);
    Q_EMIT toolAdded(tool);
    return true;
}

bool HxViewportMgr::takeTool(HxViewTool *tool)
{
    if (!tool || !d->tools.contains(tool))
        return false;
    // Done while the tool is still connected, so its last drawing changes still cause a repaint.
    // The cast selects the pointer overload over the QString one.
    if (d->activeTool == tool)
        setActiveTool(static_cast<HxViewTool *>(nullptr));
    d->tools.removeAll(tool);
    // Without this, deleting the tool later would still run the destroyed handler here.
    disconnect(tool, nullptr, this, nullptr);
    tool->setParent(nullptr);
    return true;
}

HxViewTool *HxViewportMgr::findTool(const QString &className) const
{
    for (const QPointer<HxViewTool> &tool : qAsConst(d->tools)) {
        // Exact, case-sensitive match; className() includes any namespace.
        if (tool && QLatin1String(tool->metaObject()->className()) == className)
            return tool.data();
    }
    return nullptr;
}

QList<HxViewTool *> HxViewportMgr::getTools() const
{
    QList<HxViewTool *> result;
    for (const QPointer<HxViewTool> &tool : qAsConst(d->tools)) {
        if (tool)
            result.append(tool.data());
    }
    return result;
}

HxViewTool *HxViewportMgr::getActiveTool() const
{
    return d->activeTool.data();
}

void HxViewportMgr::setActiveTool(HxViewTool *tool)
{
    if (tool == d->activeTool || d->closing)
        return;
    // Kept in a local because the guard is overwritten before the old tool is told.
    HxViewTool *old = d->activeTool.data();
    // The new tool is the active one before anyone hears of the change: the
    // old tool's deactivate and the new tool's activate both see it.
    d->activeTool = tool;
    d->activeToolSeen = tool;
    if (old)
        old->deactivate();
    if (d->activeTool != tool)
        return; // the old tool chose another one meanwhile
    if (tool)
        tool->activate();
    // The same check for activate(): if the tool switched again from there, the nested call has
    // already announced its choice, and a signal from here would report a stale tool.
    if (d->activeTool != tool)
        return;
    Q_EMIT activeToolChanged(tool);
    redrawViewports();
}

bool HxViewportMgr::setActiveTool(const QString &className)
{
    HxViewTool *tool = findTool(className);
    if (!tool)
        return false;
    setActiveTool(tool);
    return true;
}

// Viewports

void HxViewportMgr::addViewport(HxViewport *viewport)
{
    if (!viewport || d->viewports.contains(viewport))
        return;
    d->pruneViewports();
    d->viewports.append(viewport);
    viewport->get3DViewport()->setViewportMgr(this);
    // Covers a viewport that goes without removeViewport. The signal carries the fallback, the
    // first remaining viewport or null.
    connect(viewport, &QObject::destroyed, this, [this](QObject *gone) {
        if (d->closing)
            return;
        d->pruneViewports();
        if (gone == d->activeViewportSeen) {
            d->activeViewportSeen = nullptr;
            Q_EMIT activeViewportChanged(getActiveViewport());
        }
    });
    if (!d->activeViewport)
        setActiveViewport(viewport);
}

void HxViewportMgr::removeViewport(HxViewport *viewport)
{
    // removeAll returns the number removed, so an unknown viewport ends here.
    if (!viewport || !d->viewports.removeAll(viewport))
        return;
    // HxViewport's destructor comes through here, so the destroyed handler does not run a second
    // time for it.
    disconnect(viewport, nullptr, this, nullptr);
    if (viewport->get3DViewport()->getViewportMgr() == this)
        viewport->get3DViewport()->setViewportMgr(nullptr);
    if (d->activeViewport == viewport) {
        d->activeViewport = nullptr;
        d->activeViewportSeen = nullptr;
        Q_EMIT activeViewportChanged(getActiveViewport());
    }
}

QList<HxViewport *> HxViewportMgr::getViewports() const
{
    QList<HxViewport *> result;
    for (const QPointer<HxViewport> &viewport : qAsConst(d->viewports)) {
        if (viewport)
            result.append(viewport.data());
    }
    return result;
}

HxViewport *HxViewportMgr::getActiveViewport() const
{
    if (d->activeViewport)
        return d->activeViewport.data();
    // The fallback is worked out per call and not stored as the active viewport.
    for (const QPointer<HxViewport> &viewport : qAsConst(d->viewports)) {
        if (viewport)
            return viewport.data();
    }
    return nullptr;
}

void HxViewportMgr::setActiveViewport(HxViewport *viewport)
{
    // Only listed viewports are accepted. Null is allowed and drops the choice, after which the
    // signal carries the first viewport.
    if (viewport && !d->viewports.contains(viewport))
        return;
    if (d->activeViewport == viewport)
        return;
    d->activeViewport = viewport;
    d->activeViewportSeen = viewport;
    Q_EMIT activeViewportChanged(getActiveViewport());
}

// Scene

HxScene *HxViewportMgr::getScene() const
{
    return d->scene.data();
}

void HxViewportMgr::setScene(HxScene *scene)
{
    if (d->scene == scene)
        return;
    // Drops every connection from the old scene, so its later changes no longer repaint these
    // viewports.
    if (d->scene)
        disconnect(d->scene, nullptr, this, nullptr);
    d->scene = scene;
    if (scene) {
        connect(scene, &HxScene::redrawRequested, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::nodeTransformChanged, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::nodeDrawChanged, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::selectionChanged, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::primarySelectionChanged, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::highlightNodeChanged, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::nodeAdded, this, &HxViewportMgr::redrawViewports);
        // Arrives before the node is gone, which is enough since update() only schedules the
        // paint.
        connect(scene, &HxScene::nodeAboutToBeRemoved, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::sceneCleared, this, &HxViewportMgr::redrawViewports);
        connect(scene, &HxScene::sceneLoaded, this, &HxViewportMgr::redrawViewports);
        // The guard is null by then, so getScene() returns null at the repaint.
        connect(scene, &QObject::destroyed, this, &HxViewportMgr::redrawViewports);
    }
    redrawViewports();
}

void HxViewportMgr::redrawViewports()
{
    for (const QPointer<HxViewport> &viewport : qAsConst(d->viewports)) {
        if (viewport)
            viewport->get3DViewport()->update();
    }
}
