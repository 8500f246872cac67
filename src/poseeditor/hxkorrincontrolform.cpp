/*
 * Builds flat groups with a right-aligned caption column and a stretching field column, and hands
 * each group back for the dialog to place. Rows go into the group added last, so a group has to
 * exist before its captions and fields are added. Captions and grids are remembered along the way,
 * so that one closing pass can give all groups a common caption width.
 */
#include "poseeditor/hxkorrincontrolform.h"

#include <hxstyle.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

HxKorrinControlForm::HxKorrinControlForm(QWidget *dialog, const QString &prefix)
    : m_dialog(dialog),
      m_prefix(prefix),
      m_spacing(dialog->style()->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, dialog)),
      m_controlHeight(dialog->style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, dialog))
{
}

QGroupBox *HxKorrinControlForm::addGroup(const QString &name, const QString &title)
{
    auto *group = new QGroupBox(title, m_dialog);
    group->setObjectName(m_prefix + name);
    group->setFlat(true);
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(m_spacing, m_spacing, m_spacing, m_spacing);
    grid->setSpacing(m_spacing);
    grid->setColumnStretch(1, 1);
    // currentGrid() returns the last entry of this list, so appending here is what sends the
    // following rows into the new group.
    m_grids.append(grid);
    return group;
}

QLabel *HxKorrinControlForm::addCaption(int row, const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(m_prefix + name);
    currentGrid()->addWidget(label, row, 0, Qt::AlignRight);
    m_captions.append(label);
    return label;
}

void HxKorrinControlForm::addField(int row, const QString &name, QWidget *field, bool fixedHeight)
{
    field->setObjectName(m_prefix + name);
    if (fixedHeight)
        field->setFixedHeight(m_controlHeight);
    currentGrid()->addWidget(field, row, 1);
}

void HxKorrinControlForm::alignCaptions()
{
    // Call this after the last caption: with captions 40, 65 and 52 wide, column 0 of every grid
    // becomes at least 65, and a caption added later is not counted.
    int w = 0;
    for (QLabel *caption : qAsConst(m_captions))
        w = std::max(w, caption->minimumSizeHint().width());
    for (QGridLayout *grid : qAsConst(m_grids))
        grid->setColumnMinimumWidth(0, w);
}
