/*
 * An action tied to a pane class name instead of a pane object, looking the pane up through the
 * application's main window and its pane manager at each init and execution.
 */
#include "hxpaneaction.h"

#include "hxapp.h"
#include "hxmainwindow.h"
#include "hxpane.h"
#include "hxpanemgr.h"

namespace {

HxPaneMgr *currentPaneMgr()
{
    // A missing application or window gives null, which both callers check before using the
    // manager.
    HxMainWindow *window = hxApp ? hxApp->getInterface() : nullptr;
    return window ? window->getPaneMgr() : nullptr;
}

} // namespace

HxPaneAction::HxPaneAction(const QString &paneClassName, QObject *parent)
    : HxAction(paneClassName, tr("Shows the %1 pane.").arg(paneClassName), parent)
    , m_paneClassName(paneClassName)
{
}

HxPaneAction::~HxPaneAction() = default;

QString HxPaneAction::getPaneClassName() const
{
    return m_paneClassName;
}

QString HxPaneAction::getDefaultMenuPath() const
{
    return QStringLiteral("Window");
}

void HxPaneAction::init()
{
    // Without a manager, a matching pane or a non-empty title, the texts built from the class name
    // in the constructor are left in place.
    if (HxPaneMgr *mgr = currentPaneMgr()) {
        if (HxPane *pane = mgr->findPane(m_paneClassName)) {
            if (!pane->getTitle().isEmpty()) {
                setText(pane->getTitle());
                setStatusTip(tr("Shows the %1 pane.").arg(pane->getTitle()));
            }
        }
    }
    HxAction::init();
}

void HxPaneAction::executeAction()
{
    HxPaneMgr *mgr = currentPaneMgr();
    if (!mgr || !mgr->showPane(m_paneClassName))
        qWarning("HxPaneAction: no pane of class %s to show", qPrintable(m_paneClassName));
}
