#pragma once

#include "hxaction.h"
#include "hxglobal.h"

// The host's own commands that panes name in their menus (memorize, restore,
// zero, limits, lock, ...). Each instance stands for one host action class
// and is registered under that class name by the action manager. Limits
// on/off and zeroing a pose act on the selected figure; the others are not
// carried out by this host and say so on the status line.
class HXCORE_EXPORT HxHostAction : public HxAction
{
    Q_OBJECT
public:
    HxHostAction(const QString &actionClassName, QObject *parent = nullptr);
    ~HxHostAction() override;

    QString getActionClassName() const;
    // False for the commands this host only announces.
    bool isImplemented() const;

    QString getActionGroup() const override;
    void executeAction() override;

    // The host action class names, in menu order.
    static QStringList classNames();
    // "HxMemorizeFigurePoseAction" -> "Memorize Figure Pose".
    static QString readableName(const QString &actionClassName);

private:
    QString m_className;
};
