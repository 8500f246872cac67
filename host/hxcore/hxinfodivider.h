#pragma once

#include "hxglobal.h"

#include <QtWidgets/QWidget>

class HxInfoTabs;

// A pane's main widget above a divider bar, with an info area below the bar
// (an optional second widget over the info tabs). The bar's button folds
// the info area away and back; dragging the bar changes the info area's
// height.
//
// The extent and the toggle state are plain numbers kept for the pane's
// settings: the getters return what the setters stored (or the user's drag
// or click made of it), and the layout shows what it can of them.
class HXCORE_EXPORT HxInfoDivider : public QWidget
{
    Q_OBJECT
public:
    // Widget types of the preferred extents.
    enum WidgetType {
        MainWidget = 0,
        InfoWidget = 1 // the info area below the bar; its height
    };

    // Takes mainWidget and second (either may be null); text is the bar's caption.
    HxInfoDivider(QWidget *mainWidget, QWidget *second, const QString &text, QWidget *parent = nullptr);
    ~HxInfoDivider() override;

    QWidget *getMainWidget() const;
    QWidget *getSecondWidget() const;
    QWidget *getDividerBar() const;
    HxInfoTabs *getInfoTabs() const;

    QString getText() const;
    void setText(const QString &text);

    // The extent stored for a widget type; the info area's starts at 250,
    // other types at 0.
    int getPreferredWidgetExtent(int widgetType = InfoWidget) const;
    void setPreferredWidgetExtent(int widgetType, int extent);

    // 0: the info area is shown; any other value: folded away.
    int toggleState() const;
    void setToggleState(int state);
    bool isInfoAreaShown() const;

Q_SIGNALS:
    void toggleStateChanged(int state);
    void preferredWidgetExtentChanged(int widgetType, int extent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    Private *d;
};
