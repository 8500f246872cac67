/*
 * Builds a two-column grid of captions and fields for a dialog in stages: the constructor takes
 * spacing and control height from the dialog's style, addRow fills the rows, and finish sizes the
 * caption column and the dialog once the rows exist.
 */
#include "poseeditor/hxkorrintemplatedlglayout.h"

#include <hxstyle.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

HxKorrinTemplateDlgLayout::HxKorrinTemplateDlgLayout(QWidget *dialog, const QString &prefix)
    : m_dialog(dialog), m_prefix(prefix), m_grid(new QGridLayout)
{
    QStyle *style = dialog->style();
    const int spacing = style->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, dialog);
    m_controlHeight = style->pixelMetric(HxStyle::PM_ControlHeight, nullptr, dialog);
    m_grid->setContentsMargins(spacing, spacing, spacing, spacing);
    m_grid->setSpacing(spacing);
    m_grid->setColumnStretch(1, 1);
}

void HxKorrinTemplateDlgLayout::addRow(int row, const QString &captionName, const QString &caption,
                                       const QString &fieldName, QWidget *field)
{
    auto *label = new QLabel(caption, m_dialog);
    label->setObjectName(m_prefix + captionName);
    field->setParent(m_dialog);
    field->setObjectName(m_prefix + fieldName);
    if (m_controlHeight > 0)
        field->setFixedHeight(m_controlHeight);
    m_grid->addWidget(label, row, 0, Qt::AlignRight);
    m_grid->addWidget(field, row, 1);
    m_captions.append(label);
}

// Needs the grid to be the dialog's layout already, because the size hint comes from it and this
// class does not install it. A hint of 280 x 120 gives a minimum of 300 x 120 and a height fixed
// at 120.
void HxKorrinTemplateDlgLayout::finish()
{
    int width = 0;
    for (const QLabel *label : m_captions)
        width = std::max(width, label->minimumSizeHint().width());
    m_grid->setColumnMinimumWidth(0, width);
    m_dialog->setMinimumSize(QSize(300, 50).expandedTo(m_dialog->minimumSizeHint()));
    m_dialog->setFixedHeight(m_dialog->minimumSize().height());
}
