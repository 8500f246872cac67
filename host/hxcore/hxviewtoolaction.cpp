/*
 * Ties a checkable action to one viewport tool, which it looks up by class name in the viewport
 * manager each time and never stores. follow() connects to one manager at a time, and that
 * manager's signals, like a trigger of the action, end in updateState(), which derives text and
 * check mark afresh from the manager.
 */
#include "hxviewtoolaction.h"

#include "hxapp.h"
#include "hxmainwindow.h"
#include "hxviewportmgr.h"
#include "hxviewtool.h"

#include <QtCore/QPointer>

struct HxViewToolAction::Private
{
    QString toolClassName;
    QPointer<HxViewportMgr> mgr;
    // The manager whose signals are connected, kept apart from mgr because mgr stays null while
    // the main window's manager is used.
    QPointer<HxViewportMgr> followed;
};

HxViewToolAction::HxViewToolAction(const QString &toolClassName, QObject *parent)
    : HxAction(toolClassName, QString(), parent)
    , d(new Private)
{
    d->toolClassName = toolClassName;
    setCheckable(true);
}

HxViewToolAction::~HxViewToolAction()
{
    delete d;
}

QString HxViewToolAction::getToolClassName() const
{
    return d->toolClassName;
}

QString HxViewToolAction::getActionGroup() const
{
    return QStringLiteral("Tools");
}

HxViewportMgr *HxViewToolAction::getViewportMgr() const
{
    if (d->mgr)
        return d->mgr.data();
    if (hxApp && hxApp->getInterface())
        return hxApp->getInterface()->getViewportMgr();
    return nullptr;
}

void HxViewToolAction::setViewportMgr(HxViewportMgr *mgr)
{
    d->mgr = mgr;
    // Asks getViewportMgr() instead of passing mgr on, so that setting null falls back to the main
    // window's manager.
    follow(getViewportMgr());
}

HxViewTool *HxViewToolAction::findTool() const
{
    HxViewportMgr *mgr = getViewportMgr();
    return mgr ? mgr->findTool(d->toolClassName) : nullptr;
}

void HxViewToolAction::init()
{
    follow(getViewportMgr());
    HxAction::init();
}

void HxViewToolAction::executeAction()
{
    HxViewportMgr *mgr = getViewportMgr();
    follow(mgr);
    HxViewTool *tool = mgr ? mgr->findTool(d->toolClassName) : nullptr;
    if (!tool)
        qWarning("HxViewToolAction: no viewport tool %s is registered", qPrintable(d->toolClassName));
    else
        mgr->setActiveTool(tool);
    // Triggering toggled the check mark; it shows the manager's state.
    updateState();
}

void HxViewToolAction::follow(HxViewportMgr *mgr)
{
    // Connecting to the same manager again would run updateState() twice for each signal.
    if (d->followed == mgr) {
        updateState();
        return;
    }
    if (d->followed)
        disconnect(d->followed, nullptr, this, nullptr);
    d->followed = mgr;
    if (mgr) {
        connect(mgr, &HxViewportMgr::activeToolChanged, this, &HxViewToolAction::updateState);
        connect(mgr, &HxViewportMgr::toolAdded, this, &HxViewToolAction::updateState);
    }
    updateState();
}

void HxViewToolAction::updateState()
{
    HxViewportMgr *mgr = d->followed.data();
    HxViewTool *tool = mgr ? mgr->findTool(d->toolClassName) : nullptr;
    if (tool && !tool->getName().isEmpty())
        setText(tool->getName());
    // A null manager gives a null tool, so the test of tool also guards the use of mgr.
    setChecked(tool && mgr->getActiveTool() == tool);
}
