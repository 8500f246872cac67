#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRect>

// Tool tips for rectangles of a widget that draws its own content. The
// widget hands each of its events to event() first; on a tool-tip event the
// tip of the rectangle under the mouse is shown (the one added last when
// rectangles overlap), and without one any tip is hidden.
class HXCORE_EXPORT HxDynamicToolTips : public QObject
{
    Q_OBJECT
public:
    explicit HxDynamicToolTips(QObject *parent = nullptr);
    ~HxDynamicToolTips() override;

    // A rectangle that has a tip already gets the new text.
    void add(const QRect &rect, const QString &text);
    void remove(const QRect &rect);
    void clear();
    int count() const;

    // The tip for a point in widget coordinates, empty when none.
    QString tipAt(const QPoint &pos) const;

    // Given a widget's events: answers QEvent::ToolTip (true when a tip was
    // shown) and passes over every other event (false). The widget's events
    // must not reach QObject::event of this object, which would act on them
    // as its own (a deferred delete of the widget would delete this object).
    bool event(QEvent *event) override;

private:
    struct Tip
    {
        QRect rect;
        QString text;
    };
    QList<Tip> m_tips;
};
