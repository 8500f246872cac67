/*
 * Base widget for panes that keeps the stored title and the window title in step and leaves
 * refresh, settings and options menu as hooks that do nothing until overridden.
 */
#include "hxpane.h"

#include <QtCore/QPointer>

struct HxPane::Private
{
    QString title;
    // Guarded, so the getter returns null once the footer widget has been destroyed.
    QPointer<QWidget> footerGuide;
};

HxPane::HxPane(const QString &title, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->title = title;
    setWindowTitle(title);
}

HxPane::~HxPane()
{
    delete d;
}

QString HxPane::getTitle() const
{
    return d->title;
}

void HxPane::setTitle(const QString &title)
{
    // Setting the same title again emits nothing, so a slot that writes the title back does not
    // loop.
    if (title == d->title)
        return;
    d->title = title;
    setWindowTitle(title);
    Q_EMIT titleChanged(title);
}

void HxPane::setBackgroundFooterGuide(QWidget *footer)
{
    d->footerGuide = footer;
}

QWidget *HxPane::getBackgroundFooterGuide() const
{
    return d->footerGuide.data();
}

void HxPane::refresh()
{
}

void HxPane::restoreSettings(HxPaneSettings settings)
{
    Q_UNUSED(settings);
}

void HxPane::buildOptionsMenu(HxActionMenu *menu)
{
    Q_UNUSED(menu);
}

int HxPane::getOptionsMenuVersion()
{
    return 0;
}

void HxPane::saveSettings(HxPaneSettings &settings)
{
    Q_UNUSED(settings);
}
