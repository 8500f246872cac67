/*
 * Keeps a registry of panes, one per class name, and pairs each with its dock in the main window.
 * addPane turns away duplicates, builds the dock and its title bar, restores the stored settings
 * and then announces the pane. Later calls go from class name to pane to dock through two parallel
 * lists of guarded pointers, so a pane or dock deleted elsewhere reads as null. Settings are
 * loaded and saved under the same class name.
 */
#include "hxpanemgr.h"

#include "hxactionmenu.h"
#include "hxmainwindow.h"
#include "hxpane.h"
#include "hxpanesettings.h"
#include "hxuimetrics_p.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

namespace {

QToolButton *makeTitleButton(QWidget *parent, const QString &objectName, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    // Clicking a title button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

struct HxPaneMgr::Private
{
    QPointer<HxMainWindow> window;
    // Entry i of docks belongs to entry i of panes. Entries are not removed when a pane dies; they
    // read as null and keep the indices aligned.
    QList<QPointer<HxPane>> panes;
    QList<QPointer<QDockWidget>> docks;

    QList<HxPane *> livePanes() const
    {
        QList<HxPane *> result;
        for (const QPointer<HxPane> &pane : panes) {
            if (pane)
                result.append(pane.data());
        }
        return result;
    }
};

HxPaneMgr::HxPaneMgr(HxMainWindow *window, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // Registering the pointer type lets paneAdded carry its argument through queued connections.
    qRegisterMetaType<HxPane *>();
    d->window = window;
    if (window)
        window->setPaneMgr(this);
}

HxPaneMgr::~HxPaneMgr()
{
    // Another manager may have been set on the window since, so the window is only reset while it
    // still points here.
    if (d->window && d->window->getPaneMgr() == this)
        d->window->setPaneMgr(nullptr);
    // Docked panes go with the main window; the ones never docked are ours.
    for (const QPointer<HxPane> &pane : qAsConst(d->panes)) {
        if (pane && !pane->parentWidget())
            delete pane.data();
    }
    delete d;
}

HxMainWindow *HxPaneMgr::getMainWindow() const
{
    return d->window.data();
}

QString HxPaneMgr::paneClassName(const HxPane *pane)
{
    // The name comes from the most derived class that declares Q_OBJECT. A subclass without the
    // macro reports its base's name and so counts as the same class in addPane.
    return pane ? QString::fromLatin1(pane->metaObject()->className()) : QString();
}

bool HxPaneMgr::addPane(HxPane *pane)
{
    if (!pane) {
        qWarning("HxPaneMgr::addPane: null pane");
        return false;
    }
    const QString className = paneClassName(pane);
    const QList<HxPane *> present = d->livePanes();
    for (HxPane *other : present) {
        // Adding the same pane again is refused without a warning, unlike a second pane of its
        // class.
        if (other == pane)
            return false;
        if (paneClassName(other) == className) {
            qWarning("HxPaneMgr::addPane: a pane of class %s exists already", qPrintable(className));
            return false;
        }
    }

    d->panes.append(pane);
    QDockWidget *dock = nullptr;
    if (d->window) {
        const QString title = pane->getTitle().isEmpty() ? className : pane->getTitle();
        dock = d->window->addPaneDock(pane, title);
        if (dock) {
            // The dock's own title bar has no room for the options button, so
            // the manager draws one with caption, options, float and close.
            auto *bar = new QWidget(dock);
            bar->setObjectName(className + QLatin1String("TitleBar"));
            auto *layout = new QHBoxLayout(bar);
            const int m = HxUiMetrics::layoutSpacing(bar);
            layout->setContentsMargins(m, 0, 0, 0);
            layout->setSpacing(0);
            auto *caption = new QLabel(title, bar);
            caption->setObjectName(QStringLiteral("PaneTitleLbl"));
            layout->addWidget(caption, 1);

            QToolButton *options = makeTitleButton(bar, QStringLiteral("PaneOptionsBtn"), tr("Options"));
            options->setText(tr("Options"));
            options->setArrowType(Qt::DownArrow);
            options->setToolButtonStyle(Qt::ToolButtonIconOnly);
            options->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(options);
            menu->setObjectName(QStringLiteral("PaneOptionsMenu"));
            options->setMenu(menu);
            QPointer<HxPane> guard(pane);
            // The menu is filled each time it opens, so it shows the pane's entries as of that
            // moment. The guard covers a pane deleted before its title bar, and using the manager
            // as context ends the connection with it.
            connect(menu, &QMenu::aboutToShow, this, [this, guard, menu]() {
                if (guard)
                    fillOptionsMenu(guard.data(), menu);
            });
            layout->addWidget(options);

            QToolButton *floatButton = makeTitleButton(bar, QStringLiteral("PaneFloatBtn"), tr("Float"));
            floatButton->setIcon(bar->style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, bar));
            // With the dock as context object, the connection ends when the dock is destroyed, so
            // the captured pointer is not used after that.
            connect(floatButton, &QToolButton::clicked, dock, [dock]() { dock->setFloating(!dock->isFloating()); });
            layout->addWidget(floatButton);

            QToolButton *closeButton = makeTitleButton(bar, QStringLiteral("PaneCloseBtn"), tr("Close"));
            closeButton->setIcon(bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, bar));
            connect(closeButton, &QToolButton::clicked, dock, &QDockWidget::close);
            layout->addWidget(closeButton);

            // The custom title bar does not draw the dock's window title, so a renamed pane has to
            // update both the dock and the caption label.
            connect(pane, &HxPane::titleChanged, dock, [dock, caption](const QString &text) {
                dock->setWindowTitle(text);
                caption->setText(text);
            });
            dock->setTitleBarWidget(bar);
        }
    }
    // Appended even when null, as without a main window, so that both lists stay the same length
    // and getPaneDock can share one index.
    d->docks.append(dock);

    // Restoring comes after docking and before the signal, so directly connected slots receive a
    // pane that already has its settings.
    restorePaneSettings(pane);
    Q_EMIT paneAdded(pane);
    return true;
}

HxPane *HxPaneMgr::findPane(const QString &className) const
{
    if (className.isEmpty())
        return nullptr;
    const QList<HxPane *> present = d->livePanes();
    // Exact names get a full pass of their own, so a pane of the requested class wins even over a
    // subclass pane that was added earlier.
    for (HxPane *pane : present) {
        if (paneClassName(pane) == className)
            return pane;
    }
    const QByteArray name = className.toLatin1();
    for (HxPane *pane : present) {
        // The order of adding decides here: a request for HxPane gives the first live pane if none
        // is of exactly that class.
        if (pane->inherits(name.constData()))
            return pane;
    }
    return nullptr;
}

QList<HxPane *> HxPaneMgr::panes() const
{
    return d->livePanes();
}

QDockWidget *HxPaneMgr::getPaneDock(const HxPane *pane) const
{
    for (int i = 0; i < d->panes.size(); ++i) {
        // The null test matters because the entry of a deleted pane is null too; without it a null
        // argument would match that entry.
        if (pane && d->panes.at(i) == pane)
            return d->docks.at(i).data();
    }
    return nullptr;
}

bool HxPaneMgr::showPane(const QString &className)
{
    HxPane *pane = findPane(className);
    if (!pane)
        return false;
    if (QDockWidget *dock = getPaneDock(pane)) {
        dock->show();
        dock->raise();
        // The pane is shown as well, because showing a dock does not bring back a child that was
        // hidden explicitly.
        pane->show();
    } else {
        pane->show();
        pane->raise();
    }
    pane->activateWindow();
    return true;
}

void HxPaneMgr::fillOptionsMenu(HxPane *pane, QMenu *menu) const
{
    if (!pane || !menu)
        return;
    // Each call collects into a new HxActionMenu and the target is cleared on copying, so entries
    // do not pile up over repeated openings.
    HxActionMenu options;
    pane->buildOptionsMenu(&options);
    options.copyToMenu(menu, true);
}

void HxPaneMgr::restorePaneSettings(HxPane *pane) const
{
    if (!pane)
        return;
    HxPaneSettings settings;
    settings.load(paneClassName(pane));
    pane->restoreSettings(settings);
}

bool HxPaneMgr::savePaneSettings(HxPane *pane, QString *error) const
{
    if (!pane)
        return true;
    const QString className = paneClassName(pane);
    HxPaneSettings settings;
    // Loading first is essential: save replaces everything stored for the class, so keys the pane
    // does not touch survive only because they are already in this map.
    settings.load(className);
    pane->saveSettings(settings);
    return settings.save(className, error);
}

bool HxPaneMgr::saveAllSettings(QString *error) const
{
    const QList<HxPane *> present = d->livePanes();
    bool ok = true;
    for (HxPane *pane : present) {
        QString paneError;
        // The save stands before the ok test, so the remaining panes are still saved after a
        // failure. Only the first failure's text reaches error.
        if (!savePaneSettings(pane, &paneError) && ok) {
            ok = false;
            if (error)
                *error = paneError;
        }
    }
    return ok;
}
