/*
 * Stacks the main widget, a draggable bar and an info area in one column. The stored extents and
 * toggle state decide the layout: button clicks and bar drags go through the same setters as
 * outside callers, which store the value, call applyLayout() and then emit the change signal. The
 * bar's mouse events arrive through an event filter on this widget, so the bar itself can be a
 * plain QWidget.
 */
#include "hxinfodivider.h"

#include "hxinfotabs.h"
#include "hxuimetrics_p.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const int defaultInfoExtent = 250;
}

struct HxInfoDivider::Private
{
    // Guarded pointers, which turn null if either widget is deleted elsewhere; the getters then
    // return null and the drag code reserves no room for the main widget.
    QPointer<QWidget> mainWidget;
    QPointer<QWidget> second;
    QWidget *bar = nullptr;
    QLabel *caption = nullptr;
    QToolButton *toggle = nullptr;
    QWidget *infoArea = nullptr;
    HxInfoTabs *tabs = nullptr;
    // Widget type to extent. Only the InfoWidget entry affects the layout; others are just stored
    // and returned.
    QMap<int, int> extents;
    int toggleState = 0;
    // Bar drag: press position and the extent at the press.
    bool dragging = false;
    // Kept in global coordinates, because the bar moves under the pointer while the info area
    // changes height.
    int dragStartY = 0;
    int dragStartExtent = 0;

    void applyLayout()
    {
        const bool shown = (toggleState == 0);
        infoArea->setVisible(shown);
        // A negative stored extent is shown as height 0 but stays stored as it was set.
        infoArea->setFixedHeight(qMax(0, extents.value(InfoWidget, defaultInfoExtent)));
        toggle->setArrowType(shown ? Qt::DownArrow : Qt::UpArrow);
        // A click has already flipped the checkable button by itself; this sets it from the state
        // again. setChecked() does not emit clicked, so it cannot start another toggle.
        toggle->setChecked(!shown);
    }
};

HxInfoDivider::HxInfoDivider(QWidget *mainWidget, QWidget *second, const QString &text, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->mainWidget = mainWidget;
    d->second = second;
    d->extents.insert(InfoWidget, defaultInfoExtent);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (mainWidget)
        layout->addWidget(mainWidget, 1);

    d->bar = new QWidget(this);
    d->bar->setObjectName(QStringLiteral("HxInfoDividerBar"));
    d->bar->setCursor(Qt::SplitVCursor);
    d->bar->installEventFilter(this);
    auto *barLayout = new QHBoxLayout(d->bar);
    const int m = HxUiMetrics::layoutSpacing(this);
    barLayout->setContentsMargins(m, 1, m, 1);
    barLayout->setSpacing(m);
    d->caption = new QLabel(text, d->bar);
    d->caption->setObjectName(QStringLiteral("HxInfoDividerText"));
    barLayout->addWidget(d->caption, 1);
    d->toggle = new QToolButton(d->bar);
    d->toggle->setObjectName(QStringLiteral("HxInfoDividerToggle"));
    d->toggle->setCheckable(true);
    d->toggle->setAutoRaise(true);
    d->toggle->setCursor(Qt::ArrowCursor);
    d->toggle->setToolTip(tr("Show or hide the information area"));
    barLayout->addWidget(d->toggle);
    layout->addWidget(d->bar);
    // Any nonzero state counts as folded, so a click in state 5 goes to 0, and the next click goes
    // to 1.
    connect(d->toggle, &QToolButton::clicked, this, [this]() { setToggleState(d->toggleState == 0 ? 1 : 0); });

    d->infoArea = new QWidget(this);
    d->infoArea->setObjectName(QStringLiteral("HxInfoDividerArea"));
    auto *infoLayout = new QVBoxLayout(d->infoArea);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(0);
    if (second)
        infoLayout->addWidget(second);
    d->tabs = new HxInfoTabs(d->infoArea);
    d->tabs->setObjectName(QStringLiteral("HxInfoTabs"));
    infoLayout->addWidget(d->tabs, 1);
    layout->addWidget(d->infoArea);
    // Must come after the info area and the button are created, since it uses both without a
    // check.
    d->applyLayout();
}

HxInfoDivider::~HxInfoDivider()
{
    // The child widgets outlive this body and are destroyed by the QWidget base class. Cutting the
    // connection and the filter first keeps them from reaching d after it is deleted.
    d->toggle->disconnect(this);
    d->bar->removeEventFilter(this);
    delete d;
}

QWidget *HxInfoDivider::getMainWidget() const
{
    return d->mainWidget.data();
}

QWidget *HxInfoDivider::getSecondWidget() const
{
    return d->second.data();
}

QWidget *HxInfoDivider::getDividerBar() const
{
    return d->bar;
}

HxInfoTabs *HxInfoDivider::getInfoTabs() const
{
    return d->tabs;
}

QString HxInfoDivider::getText() const
{
    return d->caption->text();
}

void HxInfoDivider::setText(const QString &text)
{
    d->caption->setText(text);
}

int HxInfoDivider::getPreferredWidgetExtent(int widgetType) const
{
    return d->extents.value(widgetType, 0);
}

void HxInfoDivider::setPreferredWidgetExtent(int widgetType, int extent)
{
    // The contains() test tells an unset type from a stored 0: setting MainWidget to 0 for the
    // first time still stores it and emits the signal, a second time does nothing.
    if (d->extents.contains(widgetType) && d->extents.value(widgetType) == extent)
        return;
    d->extents.insert(widgetType, extent);
    d->applyLayout();
    Q_EMIT preferredWidgetExtentChanged(widgetType, extent);
}

int HxInfoDivider::toggleState() const
{
    return d->toggleState;
}

void HxInfoDivider::setToggleState(int state)
{
    if (state == d->toggleState)
        return;
    d->toggleState = state;
    d->applyLayout();
    Q_EMIT toggleStateChanged(state);
}

bool HxInfoDivider::isInfoAreaShown() const
{
    return d->toggleState == 0;
}

bool HxInfoDivider::eventFilter(QObject *watched, QEvent *event)
{
    // While the area is folded away the bar cannot be dragged, and its events pass through
    // untouched.
    if (watched != d->bar || d->toggleState != 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        d->dragging = true;
        d->dragStartY = me->globalPos().y();
        d->dragStartExtent = getPreferredWidgetExtent(InfoWidget);
        return true;
    }
    case QEvent::MouseMove: {
        if (!d->dragging)
            break;
        auto *me = static_cast<QMouseEvent *>(event);
        // Dragging up makes the info area taller; the main widget keeps room
        // for its minimum.
        const int room = height() - d->bar->height()
                         - (d->mainWidget ? d->mainWidget->minimumSizeHint().height() : 0);
        // Computed from the press rather than the last move, so clamping adds up no error. Pressed
        // at y 600 with extent 250 and moved to 570, it gives 280, cut to the room left. The inner
        // qMax keeps the upper bound from going below 0 when the widget is too small.
        const int extent = qBound(0, d->dragStartExtent - (me->globalPos().y() - d->dragStartY), qMax(0, room));
        setPreferredWidgetExtent(InfoWidget, extent);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!d->dragging)
            break;
        d->dragging = false;
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
