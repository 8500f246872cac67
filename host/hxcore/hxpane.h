#pragma once

#include "hxglobal.h"
#include "hxpanesettings.h"

#include <QtWidgets/QWidget>

class HxActionMenu;

// A pane of the host's pane system: a widget the pane manager docks in the
// main window, restores from its HxPaneSettings when it is added and asks to
// save them when the application closes. Subclasses override the public
// slots below, which are also what scripts see of the pane.
class HXCORE_EXPORT HxPane : public QWidget
{
    Q_OBJECT
public:
    explicit HxPane(const QString &title, QWidget *parent = nullptr);
    ~HxPane() override;

    // The caption of the pane's dock.
    QString getTitle() const;
    void setTitle(const QString &title);

    // The widget the pane wants drawn as its footer (the info divider's bar).
    // Kept for the host's page decoration; it does not change the layout.
    void setBackgroundFooterGuide(QWidget *footer);
    QWidget *getBackgroundFooterGuide() const;

public Q_SLOTS:
    // Brings the pane up to date with the scene; the base does nothing.
    virtual void refresh();
    // Called once after the pane is created, with what saveSettings stored
    // last time (empty the first time).
    virtual void restoreSettings(HxPaneSettings settings);
    // Appends the pane's entries to its options menu; the base adds nothing.
    virtual void buildOptionsMenu(HxActionMenu *menu);
    // Raised by a pane whenever its options menu changes shape; 0 here.
    virtual int getOptionsMenuVersion();
    // Called when the application closes; settings holds the values stored
    // before, so keys a pane does not write are kept.
    virtual void saveSettings(HxPaneSettings &settings);

Q_SIGNALS:
    void titleChanged(const QString &title);

private:
    struct Private;
    Private *d;
};
