/*
 * Builds the menu bar, status bar and named menus in the constructor, then lets the host add panes
 * as docks. Each dock brings its own toggle into the Window menu. The pane and viewport managers
 * are merely stored and handed back, so their setters have to be called before the getters give
 * anything but null.
 */
#include "hxmainwindow.h"

#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

// Holds plain pointers only. The menus belong to the menu bar, so deleting this struct deletes
// none of them.
struct HxMainWindow::Private
{
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    HxPaneMgr *paneMgr = nullptr;
    HxViewportMgr *viewportMgr = nullptr;
};

HxMainWindow::HxMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , d(new Private)
{
    setObjectName(QStringLiteral("HxMainWindow"));
    // The order of the addMenu() calls is the order on the bar, with Tools before Window.
    d->fileMenu = menuBar()->addMenu(tr("&File"));
    d->fileMenu->setObjectName(QStringLiteral("FileMenu"));
    d->editMenu = menuBar()->addMenu(tr("&Edit"));
    d->editMenu->setObjectName(QStringLiteral("EditMenu"));
    d->viewMenu = menuBar()->addMenu(tr("&View"));
    d->viewMenu->setObjectName(QStringLiteral("ViewMenu"));
    d->toolsMenu = menuBar()->addMenu(tr("&Tools"));
    d->toolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    d->windowMenu = menuBar()->addMenu(tr("&Window"));
    d->windowMenu->setObjectName(QStringLiteral("WindowMenu"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // Lets docks be split within an area, not just placed in one row or tabbed.
    setDockNestingEnabled(true);
}

HxMainWindow::~HxMainWindow()
{
    delete d;
}

QMenu *HxMainWindow::getFileMenu() const
{
    return d->fileMenu;
}

QMenu *HxMainWindow::getEditMenu() const
{
    return d->editMenu;
}

QMenu *HxMainWindow::getViewMenu() const
{
    return d->viewMenu;
}

QMenu *HxMainWindow::getWindowMenu() const
{
    return d->windowMenu;
}

QMenu *HxMainWindow::getToolsMenu() const
{
    return d->toolsMenu;
}

QDockWidget *HxMainWindow::addPaneDock(QWidget *pane, const QString &title, Qt::DockWidgetArea area)
{
    if (!pane)
        return nullptr;
    auto *dock = new QDockWidget(title, this);
    // saveState() identifies docks by object name.
    const QString base = (pane->objectName().isEmpty() ? QString::fromLatin1(pane->metaObject()->className())
                                                       : pane->objectName())
                         + QLatin1String("Dock");
    // The first free name wins: with base HxPaneDock the docks become HxPaneDock, HxPaneDock2,
    // HxPaneDock3. Since the number depends on the order of adding, panes that share a base must
    // be added in the same order each run for a saved state to match.
    QString name = base;
    for (int n = 2; findChild<QDockWidget *>(name, Qt::FindDirectChildrenOnly); ++n)
        name = base + QString::number(n);
    dock->setObjectName(name);
    // The dock becomes the pane's parent and deletes it along with itself.
    dock->setWidget(pane);
    addDockWidget(area, dock);
    // The action belongs to the dock, so the menu entry goes away when the dock is deleted.
    d->windowMenu->addAction(dock->toggleViewAction());
    return dock;
}

void HxMainWindow::showStatusMessage(const QString &text)
{
    statusBar()->showMessage(text);
}

QString HxMainWindow::currentStatusMessage() const
{
    return statusBar()->currentMessage();
}

HxPaneMgr *HxMainWindow::getPaneMgr() const
{
    return d->paneMgr;
}

void HxMainWindow::setPaneMgr(HxPaneMgr *mgr)
{
    d->paneMgr = mgr;
}

HxViewportMgr *HxMainWindow::getViewportMgr() const
{
    return d->viewportMgr;
}

void HxMainWindow::setViewportMgr(HxViewportMgr *mgr)
{
    d->viewportMgr = mgr;
}
