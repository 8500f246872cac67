#pragma once

#include "hxglobal.h"

#include <QtWidgets/QWidget>

class QTabWidget;

// The tabs below a pane's info divider. The current tab is remembered as
// set, also while there are not yet that many tabs (a restored index is
// applied once the tab exists), and follows the user's clicks.
class HXCORE_EXPORT HxInfoTabs : public QWidget
{
    Q_OBJECT
public:
    explicit HxInfoTabs(QWidget *parent = nullptr);
    ~HxInfoTabs() override;

    // Takes the widget; returns its index.
    int addTab(QWidget *widget, const QString &label);
    int count() const;

    int currentTab() const;
    void setCurrentTab(int index);

    // Shows the script file's text in the "Tips" tab (made on first use) and
    // remembers the file. A file that cannot be read leaves the tab empty.
    void setTipUIScript(const QString &scriptFile);
    QString getTipUIScript() const;
    // The text of the "Tips" tab, empty when there is none.
    QString tipText() const;

    QTabWidget *tabWidget() const;

Q_SIGNALS:
    void currentTabChanged(int index);

private:
    struct Private;
    Private *d;
};
