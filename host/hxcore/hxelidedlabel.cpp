/*
 * Computes the shortened text afresh from the current width on each paint and each query, so
 * nothing needs updating on a resize.
 */
#include "hxelidedlabel.h"

#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QStyle>

HxElidedLabel::HxElidedLabel(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    // Ignored makes layouts disregard the width of the size hint, so a long text cannot widen
    // them.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

HxElidedLabel::HxElidedLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

HxElidedLabel::~HxElidedLabel() = default;

void HxElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    update();
}

Qt::TextElideMode HxElidedLabel::elideMode() const
{
    return m_elideMode;
}

QRect HxElidedLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString HxElidedLabel::displayedText() const
{
    // Only the first line is shown: the label is a one-line caption.
    const QString line = text().section(QLatin1Char('\n'), 0, 0);
    // The width turns negative when the margins exceed the label: 10 pixels with a margin of 6
    // leaves -2, which is taken as 0.
    return fontMetrics().elidedText(line, m_elideMode, qMax(0, textRect().width()));
}

bool HxElidedLabel::isElided() const
{
    // Text with a line break counts as elided even when its first line fits, since only that line
    // is displayed.
    return displayedText() != text();
}

QSize HxElidedLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    const int m = margin();
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("...")) + 2 * m
                      + contentsMargins().left() + contentsMargins().right();
    // A text narrower than the dots asks only for its own width: with 13 for dots and margins and
    // a hint of 8, the result is 8.
    return QSize(qMin(width, hint.width()), hint.height());
}

void HxElidedLabel::paintEvent(QPaintEvent *event)
{
    // Pictures and rich text are QLabel's own business.
    if (textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))
        || !pixmap(Qt::ReturnByValue).isNull() || movie()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // QLabel::paintEvent() is not called on this path, so the frame has to be drawn here.
    drawFrame(&painter);
    // Mirrors left and right alignment for right-to-left layouts.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textRect(), int(align | Qt::TextSingleLine), palette(), isEnabled(),
                          displayedText(), foregroundRole());
}
