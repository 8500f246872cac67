#pragma once

#include "hxglobal.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QAction>

// A command of the host's action system. The action manager registers each
// action under its class name (so menus can name it), connects triggered() to
// executeAction() and calls init() once after the panes exist. Subclasses
// override the virtuals; the base's versions are the host defaults.
class HXCORE_EXPORT HxAction : public QAction
{
    Q_OBJECT
public:
    // text is the menu entry, description the status-line help.
    HxAction(const QString &text, const QString &description, QObject *parent = nullptr);
    ~HxAction() override;

    QString getDescription() const;

    // The group the host files the action under in its menus (empty: none).
    virtual QString getActionGroup() const;
    // Where the host puts the action, e.g. "Window" or "SomePane::Sub";
    // empty lets the host choose.
    virtual QString getDefaultMenuPath() const;
    // Set-up once the application is complete; the base marks the action
    // initialised, so overrides call it last.
    virtual void init();
    // What the action does when triggered; the base does nothing.
    virtual void executeAction();
    // The shortcut the host assigns unless the user chose another.
    virtual QKeySequence getDefaultAccel() const;

    bool isInitialized() const;

private:
    struct Private;
    Private *d;
};
