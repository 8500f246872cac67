#include "hxviewportmgr.h"

#include "hxmainwindow.h"

#include <QtCore/QPointer>

struct HxViewportMgr::Private
{
    QPointer<HxMainWindow> window;
    HxViewTool *activeTool = nullptr;
    HxViewport *activeViewport = nullptr;
    int depth = 0;
    QDMode quickDrawMode = QDAuto;
};

HxViewportMgr::HxViewportMgr(HxMainWindow *window, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // Plug-ins connect by signature text, also queued.
    qRegisterMetaType<HxViewportMgr::QDMode>("HxViewportMgr::QDMode");
    d->window = window;
    if (window)
        window->setViewportMgr(this);
}

HxViewportMgr::~HxViewportMgr()
{
    if (d->window && d->window->getViewportMgr() == this)
        d->window->setViewportMgr(nullptr);
    delete d;
}

void HxViewportMgr::startManipulation()
{
    if (++d->depth == 1)
        Q_EMIT manipulationChanged(true);
}

void HxViewportMgr::endManipulation()
{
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

HxViewTool *HxViewportMgr::getActiveTool() const
{
    return d->activeTool;
}

void HxViewportMgr::setActiveTool(HxViewTool *tool)
{
    if (tool == d->activeTool)
        return;
    d->activeTool = tool;
    Q_EMIT activeToolChanged(tool);
}

HxViewport *HxViewportMgr::getActiveViewport() const
{
    return d->activeViewport;
}
