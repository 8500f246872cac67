#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>

class HxAction;

// The host's action registry. Actions are registered under a class name,
// which is what menus (HxActionMenu) name them by; the manager owns them,
// connects their triggered() to executeAction() and calls init() once on
// each when the host asks (after the panes exist).
//
// The first manager made is the application's (instance()) until it goes.
class HXCORE_EXPORT HxActionMgr : public QObject
{
    Q_OBJECT
public:
    // Registers the host's own actions (HxHostAction::classNames()).
    explicit HxActionMgr(QObject *parent = nullptr);
    ~HxActionMgr() override;

    static HxActionMgr *instance();

    // Takes ownership and registers the action under className, or under its
    // meta-object's class name when className is empty. Refuses (false, the
    // caller keeps it) a null action, one registered already and a name in
    // use.
    bool addAction(HxAction *action, const QString &className = QString());
    // The action registered under exactly that name, or null.
    HxAction *findAction(const QString &className) const;
    // In order of registration.
    QList<HxAction *> actions() const;
    QStringList actionClassNames() const;

    // init() on every action that has not had it yet.
    void initAll();

Q_SIGNALS:
    void actionAdded(HxAction *action);

private:
    struct Private;
    Private *d;
};
