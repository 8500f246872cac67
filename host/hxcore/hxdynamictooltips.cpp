/*
 * Maps rectangles to texts in a list whose order doubles as stacking order: searches by point run
 * from the end, so a later rectangle covers an earlier one.
 */
#include "hxdynamictooltips.h"

#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>

HxDynamicToolTips::HxDynamicToolTips(QObject *parent)
    : QObject(parent)
{
}

HxDynamicToolTips::~HxDynamicToolTips() = default;

void HxDynamicToolTips::add(const QRect &rect, const QString &text)
{
    // A replaced text keeps its place in the list, so it does not move above rectangles added
    // since.
    for (Tip &tip : m_tips) {
        if (tip.rect == rect) {
            tip.text = text;
            return;
        }
    }
    m_tips.append(Tip{rect, text});
}

void HxDynamicToolTips::remove(const QRect &rect)
{
    // Going backwards keeps the remaining indexes valid while entries are removed.
    for (int i = m_tips.size() - 1; i >= 0; --i) {
        if (m_tips.at(i).rect == rect)
            m_tips.removeAt(i);
    }
}

void HxDynamicToolTips::clear()
{
    m_tips.clear();
}

int HxDynamicToolTips::count() const
{
    return m_tips.size();
}

QString HxDynamicToolTips::tipAt(const QPoint &pos) const
{
    for (int i = m_tips.size() - 1; i >= 0; --i) {
        if (m_tips.at(i).rect.contains(pos))
            return m_tips.at(i).text;
    }
    return QString();
}

bool HxDynamicToolTips::event(QEvent *event)
{
    if (!event || event->type() != QEvent::ToolTip)
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    for (int i = m_tips.size() - 1; i >= 0; --i) {
        const Tip &tip = m_tips.at(i);
        // An entry with empty text is passed over here and a rectangle beneath it may answer,
        // whereas tipAt() stops at the topmost rectangle and returns its empty text.
        if (tip.rect.contains(help->pos()) && !tip.text.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip.text);
            event->accept();
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return false;
}
