#pragma once

#include "hxglobal.h"

#include <QtWidgets/QMainWindow>

class HxPaneMgr;
class HxViewportMgr;
class QDockWidget;
class QMenu;

// The host's main window: menus, a central view, docks for panes and the
// status line that HxApp::statusLine writes to.
class HXCORE_EXPORT HxMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HxMainWindow(QWidget *parent = nullptr);
    ~HxMainWindow() override;

    QMenu *getFileMenu() const;
    QMenu *getEditMenu() const;
    QMenu *getViewMenu() const;
    QMenu *getWindowMenu() const;
    QMenu *getToolsMenu() const;

    // Docks a pane, with title as the dock's caption; the dock takes the pane
    // and is given a unique object name so the window state can be saved. A
    // toggle for the dock is added to the Window menu.
    QDockWidget *addPaneDock(QWidget *pane, const QString &title,
                             Qt::DockWidgetArea area = Qt::RightDockWidgetArea);

    // Shows text on the status line until the next message.
    void showStatusMessage(const QString &text);
    QString currentStatusMessage() const;

    // The managers of panes and viewports, set by the host once they exist;
    // null before. Not owned.
    HxPaneMgr *getPaneMgr() const;
    void setPaneMgr(HxPaneMgr *mgr);
    HxViewportMgr *getViewportMgr() const;
    void setViewportMgr(HxViewportMgr *mgr);

private:
    struct Private;
    Private *d;
};
