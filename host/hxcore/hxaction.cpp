/*
 * Supplies neutral defaults for an action: no group, menu path or shortcut, and an execution that
 * does nothing, so a subclass overrides only what it needs.
 */
#include "hxaction.h"

struct HxAction::Private
{
    QString description;
    bool initialized = false;
};

HxAction::HxAction(const QString &text, const QString &description, QObject *parent)
    : QAction(text, parent)
    , d(new Private)
{
    d->description = description;
    setStatusTip(description);
    // Without a description the tool tip shows the text, while the status tip stays empty.
    setToolTip(description.isEmpty() ? text : description);
}

HxAction::~HxAction()
{
    delete d;
}

QString HxAction::getDescription() const
{
    return d->description;
}

QString HxAction::getActionGroup() const
{
    return QString();
}

QString HxAction::getDefaultMenuPath() const
{
    return QString();
}

void HxAction::init()
{
    d->initialized = true;
}

void HxAction::executeAction()
{
}

QKeySequence HxAction::getDefaultAccel() const
{
    return QKeySequence();
}

bool HxAction::isInitialized() const
{
    return d->initialized;
}
