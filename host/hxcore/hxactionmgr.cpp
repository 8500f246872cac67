/*
 * Keeps a flat list of named actions in registration order and looks names up by linear scan. The
 * list holds weak pointers while QObject parentage does the owning, so an action deleted elsewhere
 * leaves a dead entry that lookups and listings skip. addAction() is the one way into the list,
 * and initAll() later walks it by index, marking entries as it goes.
 */
#include "hxactionmgr.h"

#include "hxaction.h"
#include "hxhostaction.h"

#include <QtCore/QPointer>

namespace {
HxActionMgr *s_instance = nullptr;
}

struct HxActionMgr::Private
{
    struct Item
    {
        QString className;
        QPointer<HxAction> action;
        bool initialized = false;
    };
    QList<Item> items;

    int indexOf(const QString &className) const
    {
        for (int i = 0; i < items.size(); ++i) {
            // Dead entries don't match, so a name is free again once its action is deleted: with
            // "A" dead at 0 and registered anew at 1, this gives 1.
            if (items.at(i).action && items.at(i).className == className)
                return i;
        }
        return -1;
    }
};

HxActionMgr::HxActionMgr(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // Queued connections and signal spies need the argument type.
    qRegisterMetaType<HxAction *>();
    if (!s_instance)
        s_instance = this;
    const QStringList names = HxHostAction::classNames();
    for (const QString &name : names)
        addAction(new HxHostAction(name), name);
}

HxActionMgr::~HxActionMgr()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The actions are children and go with the manager; menus that still
    // show them drop them as they are deleted.
    delete d;
}

HxActionMgr *HxActionMgr::instance()
{
    return s_instance;
}

bool HxActionMgr::addAction(HxAction *action, const QString &className)
{
    if (!action) {
        qWarning("HxActionMgr::addAction: null action");
        return false;
    }
    const QString name = className.isEmpty() ? QString::fromLatin1(action->metaObject()->className()) : className;
    // Compared by pointer, so the same action under a second name is refused too, without a
    // warning.
    for (const Private::Item &item : qAsConst(d->items)) {
        if (item.action == action)
            return false;
    }
    if (d->indexOf(name) >= 0) {
        qWarning("HxActionMgr::addAction: an action is registered as %s already", qPrintable(name));
        return false;
    }
    Private::Item item;
    item.className = name;
    item.action = action;
    d->items.append(item);
    action->setParent(this);
    connect(action, &QAction::triggered, action, &HxAction::executeAction);
    // Emitted last, so a slot can already find the action by its name and trigger it.
    Q_EMIT actionAdded(action);
    return true;
}

HxAction *HxActionMgr::findAction(const QString &className) const
{
    const int index = d->indexOf(className);
    return index >= 0 ? d->items.at(index).action.data() : nullptr;
}

QList<HxAction *> HxActionMgr::actions() const
{
    QList<HxAction *> result;
    for (const Private::Item &item : qAsConst(d->items)) {
        if (item.action)
            result.append(item.action.data());
    }
    return result;
}

QStringList HxActionMgr::actionClassNames() const
{
    QStringList result;
    for (const Private::Item &item : qAsConst(d->items)) {
        if (item.action)
            result.append(item.className);
    }
    return result;
}

void HxActionMgr::initAll()
{
    // init() may register further actions; those get theirs in this pass too.
    for (int i = 0; i < d->items.size(); ++i) {
        if (d->items.at(i).initialized || !d->items.at(i).action)
            continue;
        // Marked before the call, so an initAll() reached from inside init() doesn't run it a
        // second time.
        d->items[i].initialized = true;
        // Copied out of the list, since init() may append entries and move the items.
        QPointer<HxAction> action = d->items.at(i).action;
        action->init();
    }
}
