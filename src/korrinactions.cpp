#include "korrinactions.h"

#include "korrin.h"
#include "korrinpane.h"

#include "posingtool/hxeasyposingtool.h"

#include <hxapp.h>
#include <hxmainwindow.h>
#include <hxpanemgr.h>
#include <hxviewport.h>
#include <hxviewportmgr.h>

#include <QtCore/QPointer>

namespace {

// The pane the edit-mode action works on; guarded, so a pane that goes is
// looked up again.
QPointer<HxKorrinPane> editModeActionPane;

HxMainWindow *mainWindow()
{
    return hxApp ? hxApp->getInterface() : nullptr;
}

enum class PinCommand { Toggle, UnpinAll };

// The pin commands belong to the posing tool; from the pane's menu they act
// only while that tool is the one the viewports hand their input to.
void runPinCommand(PinCommand command)
{
    HxEasyPosingTool *tool = posingToolInstance;
    if (!tool)
        return;
    HxMainWindow *window = mainWindow();
    HxViewportMgr *manager = window ? window->getViewportMgr() : nullptr;
    if (!manager || manager->getActiveTool() != tool)
        return;
    HxViewport *active = manager->getActiveViewport();
    Hx3DViewport *viewport = active ? active->get3DViewport() : nullptr;
    if (command == PinCommand::Toggle)
        tool->togglePinsOnSelection(viewport);
    else
        tool->unpinAllBones(viewport);
}

} // namespace

HxKorrinPane *findKorrinPane()
{
    if (editModeActionPane)
        return editModeActionPane;
    HxMainWindow *window = mainWindow();
    HxPaneMgr *panes = window ? window->getPaneMgr() : nullptr;
    HxPane *pane = panes ? panes->findPane(QStringLiteral("HxKorrinPane")) : nullptr;
    editModeActionPane = qobject_cast<HxKorrinPane *>(pane);
    return editModeActionPane;
}

// Base

HxKorrinBaseAction::HxKorrinBaseAction(const QString &text, const QString &description, QObject *parent)
    : HxAction(text, description, parent)
{
    setObjectName(QStringLiteral("HxKorrinBaseAction"));
}

HxKorrinBaseAction::~HxKorrinBaseAction() = default;

QString HxKorrinBaseAction::getActionGroup() const
{
    return tr("Korrin");
}

// Edit mode

HxKorrinEditModeAction::HxKorrinEditModeAction(QObject *parent)
    : HxKorrinBaseAction(tr("Edit Mode"), tr("Toggles whether or not the Korrin pane is in edit mode."), parent)
{
    setObjectName(QStringLiteral("HxKorrinEditModeAction"));
    setCheckable(true);
}

HxKorrinEditModeAction::~HxKorrinEditModeAction() = default;

void HxKorrinEditModeAction::init()
{
    // The host may dock the pane after the actions are initialised, or dock
    // a new one after the first has gone: follow whichever pane is added.
    HxMainWindow *window = mainWindow();
    if (HxPaneMgr *panes = window ? window->getPaneMgr() : nullptr)
        connect(panes, &HxPaneMgr::paneAdded, this, &HxKorrinEditModeAction::handlePaneAdded, Qt::UniqueConnection);
    if (HxKorrinPane *pane = findKorrinPane())
        followPane(pane);
    else
        KORRIN_WARNING(QStringLiteral("No HxKorrinPane instance could be found in HxKorrinEditModeAction::init()"));
    HxKorrinBaseAction::init();
}

void HxKorrinEditModeAction::followPane(HxKorrinPane *pane)
{
    connect(pane, &HxKorrinPane::editModeChanged, this, &QAction::setChecked, Qt::UniqueConnection);
    setChecked(pane->getEditMode());
}

void HxKorrinEditModeAction::handlePaneAdded(HxPane *pane)
{
    if (qobject_cast<HxKorrinPane *>(pane) && findKorrinPane() == pane)
        followPane(static_cast<HxKorrinPane *>(pane));
}

void HxKorrinEditModeAction::executeAction()
{
    HxKorrinPane *pane = findKorrinPane();
    if (!pane) {
        KORRIN_WARNING(
            QStringLiteral("No HxKorrinPane instance could be found in HxKorrinEditModeAction::executeAction()"));
        return;
    }
    // A pane found only now (made outside the pane manager) is followed
    // from here on.
    followPane(pane);
    pane->toggleEditMode();
}

// Pins

KorrinPinAction::KorrinPinAction(QObject *parent)
    : HxKorrinBaseAction(tr("Toggle Pins"), tr("Toggle the pins of all selected figure nodes."), parent)
{
    setObjectName(QStringLiteral("KorrinPinAction"));
}

KorrinPinAction::~KorrinPinAction() = default;

QString KorrinPinAction::getDefaultMenuPath() const
{
    return QStringLiteral("HxKorrinPane::") + tr("Swayle");
}

void KorrinPinAction::executeAction()
{
    runPinCommand(PinCommand::Toggle);
}

KorrinUnPinAction::KorrinUnPinAction(QObject *parent)
    : HxKorrinBaseAction(tr("Clear Pins"), tr("Remove all the pins of the selected figure."), parent)
{
    setObjectName(QStringLiteral("KorrinUnPinAction"));
}

KorrinUnPinAction::~KorrinUnPinAction() = default;

QString KorrinUnPinAction::getDefaultMenuPath() const
{
    return QStringLiteral("HxKorrinPane::") + tr("Swayle");
}

void KorrinUnPinAction::executeAction()
{
    runPinCommand(PinCommand::UnpinAll);
}

// Pane

KorrinPaneAction::KorrinPaneAction(QObject *parent) : HxPaneAction(QStringLiteral("HxKorrinPane"), parent)
{
}

KorrinPaneAction::~KorrinPaneAction() = default;
