/*
 * Supplies what the kind-specific option frames have in common: style metrics, an outer layout
 * without margins, flat groups with a grid, notes and captions. Subclasses call these helpers from
 * their constructors. The helpers build child object names from the frame's own name, which is why
 * the base constructor sets that name before any of them runs. getNodeLabel gives the text under
 * which nodes are listed and compared.
 */
#include "selector/hxkorrinpointoptionsframe.h"

#include <hxnode.h>
#include <hxskeleton.h>
#include <hxstyle.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

QString getNodeLabel(const HxNode *node)
{
    if (!node)
        return QString();
    // Tested before the label is read, so a skeleton goes by "Figure" whatever its label says.
    if (qobject_cast<const HxSkeleton *>(node))
        return QStringLiteral("Figure");
    return node->getLabel();
}

struct HxKorrinPointOptionsFrame::Private
{
};

HxKorrinPointOptionsFrame::HxKorrinPointOptionsFrame(QWidget *parent, const QString &objectName)
    : QFrame(parent), d(new Private)
{
    setObjectName(objectName.isEmpty() ? QStringLiteral("KorrinPointOptionsFrame") : objectName);
}

HxKorrinPointOptionsFrame::~HxKorrinPointOptionsFrame()
{
    delete d;
}

bool HxKorrinPointOptionsFrame::isValid() const
{
    // The default for frames without required input.
    return true;
}

int HxKorrinPointOptionsFrame::layoutMetric() const
{
    return style()->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, this);
}

int HxKorrinPointOptionsFrame::controlHeight() const
{
    return style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, this);
}

QVBoxLayout *HxKorrinPointOptionsFrame::makeOuterLayout()
{
    // The layout is installed on the frame itself, and a widget takes only one, so this is called
    // once per frame.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QGroupBox *HxKorrinPointOptionsFrame::makeGroup(const QString &suffix, const QString &title, QGridLayout **grid)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(objectName() + suffix);
    group->setFlat(true);
    auto *layout = new QGridLayout(group);
    const int m = layoutMetric();
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(m);
    layout->setColumnStretch(1, 1);
    *grid = layout;
    return group;
}

QGroupBox *HxKorrinPointOptionsFrame::makeNotes(const QString &text, QGridLayout **grid)
{
    QGroupBox *group = makeGroup(QStringLiteral("NotesGB"), tr("Notes : "), grid);
    auto *notes = new QLabel(text, group);
    notes->setObjectName(objectName() + QStringLiteral("NotesLbl"));
    // Without wrapping, the longest paragraph would dictate the width of the dialog.
    notes->setWordWrap(true);
    (*grid)->addWidget(notes, 0, 0, 1, 2);
    return group;
}

QLabel *HxKorrinPointOptionsFrame::makeCaption(const QString &suffix, const QString &text)
{
    // The label has no parent until the caller adds it to a grid.
    auto *label = new QLabel(text);
    label->setObjectName(objectName() + suffix);
    return label;
}
