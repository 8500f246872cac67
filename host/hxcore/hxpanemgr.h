#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class HxMainWindow;
class HxPane;
class QDockWidget;
class QMenu;

// The host's pane manager. It docks each pane in the main window (with an
// options button in the dock's title bar that shows the pane's options
// menu), restores the pane's HxPaneSettings, stored under its class name,
// when the pane is added, and saves them when asked to at shutdown.
//
// Docked panes belong to the main window; panes added without a main window
// belong to the manager.
class HXCORE_EXPORT HxPaneMgr : public QObject
{
    Q_OBJECT
public:
    // Becomes the window's pane manager when window is given.
    explicit HxPaneMgr(HxMainWindow *window = nullptr, QObject *parent = nullptr);
    ~HxPaneMgr() override;

    HxMainWindow *getMainWindow() const;

    // Takes the pane, docks it and calls its restoreSettings with what was
    // stored for its class. Refuses (false, the caller keeps the pane) a null
    // pane, one already added, or a second pane of a class already present,
    // since panes are found and their settings stored by class name.
    bool addPane(HxPane *pane);

    // The pane of exactly that class; failing that, the first pane that
    // inherits it. Null when none.
    HxPane *findPane(const QString &className) const;
    QList<HxPane *> panes() const;
    // The dock holding the pane, null without a main window.
    QDockWidget *getPaneDock(const HxPane *pane) const;

    // Shows and raises the pane (and its dock); false when there is none.
    bool showPane(const QString &className);

    // Fills menu with the pane's options menu (HxPane::buildOptionsMenu into
    // an HxActionMenu, copied into menu after clearing it). This is what the
    // dock's options button shows.
    void fillOptionsMenu(HxPane *pane, QMenu *menu) const;

    // Hands the pane its stored settings, and stores what the pane writes
    // into them. saveAllSettings does the latter for every pane (shutdown).
    // A store that cannot be written gives false and error.
    void restorePaneSettings(HxPane *pane) const;
    bool savePaneSettings(HxPane *pane, QString *error = nullptr) const;
    bool saveAllSettings(QString *error = nullptr) const;

    // The name a pane is found and its settings stored under.
    static QString paneClassName(const HxPane *pane);

Q_SIGNALS:
    void paneAdded(HxPane *pane);

private:
    struct Private;
    Private *d;
};
