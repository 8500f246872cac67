/*
 * Builds a dialog that shows a template's size and edits the label and position of one point, with
 * an optional kind-specific frame below. The constructor reads the point, lays out both groups and
 * then measures the captions, the frame's included, to give all of them one column width.
 * updateOptions decides whether the dialog can be accepted; it runs at the end of construction, on
 * the frame's optionsChanged and, for node groups, on label edits. Nothing is written back to the
 * point: callers fetch the label and position through the getters.
 */
#include "selector/hxkorrinpointdlg.h"

#include "selector/hxkorrinpointoptionsframe.h"
#include "templates/basepntdata.h"

#include <hxstyle.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <algorithm>

struct HxKorrinPointDlg::Private
{
    BasePntData *point = nullptr;
    QSize templateSize;
    QLineEdit *labelEdit = nullptr;
    QSpinBox *xSpinBox = nullptr;
    QSpinBox *ySpinBox = nullptr;
    // May be null; updateOptions then leaves out the frame's test.
    HxKorrinPointOptionsFrame *frame = nullptr;
    // The point's kind, read once: the point is only looked at while the
    // dialog is built.
    int pointType = BasePntData::BasePnt;
};

namespace {

// The texts go through the dialog's tr and so share its translation context. A null point shows as
// "<Unknown>", because its type stays at BasePnt.
QString typeName(int type)
{
    switch (type) {
    case BasePntData::TemplatePnt:
        return HxKorrinPointDlg::tr("Template");
    case BasePntData::NodePnt:
        return HxKorrinPointDlg::tr("Node");
    case BasePntData::NodeGroupPnt:
        return HxKorrinPointDlg::tr("Node Group");
    case BasePntData::PropertyPnt:
        return HxKorrinPointDlg::tr("Property");
    default:
        return HxKorrinPointDlg::tr("<Unknown>");
    }
}

} // namespace

HxKorrinPointDlg::HxKorrinPointDlg(BasePntData *point, HxKorrinPointOptionsFrame *frame, const QSize &templateSize,
                                   const QPoint &position, QWidget *parent)
    : HxBasicDialog(parent, QStringLiteral("KorrinPointDlg")), d(new Private)
{
    d->point = point;
    d->templateSize = templateSize;
    d->frame = frame;
    d->pointType = point ? point->getType() : BasePntData::BasePnt;
    setWindowTitle(tr("Korrin Edit Point"));

    const int m = style()->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, this);
    const int h = style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, this);
    const QString prefix = QStringLiteral("KorrinPoint");
    QList<QLabel *> captions;

    // Margins, spacing and column stretch match HxKorrinPointOptionsFrame::makeGroup, so the
    // dialog's groups line up with the frame's; change both together.
    auto makeGroup = [&](const QString &name, const QString &title, QGridLayout **grid) {
        auto *group = new QGroupBox(title, this);
        group->setObjectName(prefix + name);
        group->setFlat(true);
        auto *layout = new QGridLayout(group);
        layout->setContentsMargins(m, m, m, m);
        layout->setSpacing(m);
        layout->setColumnStretch(1, 1);
        *grid = layout;
        return group;
    };
    // Captions are collected for the width measurement further down. One put into a grid without
    // this helper would not count towards the shared column width.
    auto addCaption = [&](QGridLayout *grid, int row, const QString &name, const QString &text) {
        auto *label = new QLabel(text);
        label->setObjectName(prefix + name);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        captions.append(label);
    };
    auto addValue = [&](QGridLayout *grid, int row, const QString &name, const QString &text) {
        auto *label = new QLabel(text);
        label->setObjectName(prefix + name);
        grid->addWidget(label, row, 1);
    };

    QGridLayout *templateGrid = nullptr;
    QGroupBox *templateGroup = makeGroup(QStringLiteral("TemplateGB"), tr("Template : "), &templateGrid);
    addCaption(templateGrid, 0, QStringLiteral("TemplateWidthLbl"), tr("Width :"));
    addValue(templateGrid, 0, QStringLiteral("TemplateWidthValueLbl"), QString::number(templateSize.width()));
    addCaption(templateGrid, 1, QStringLiteral("TemplateHeightLbl"), tr("Height :"));
    addValue(templateGrid, 1, QStringLiteral("TemplateHeightValueLbl"), QString::number(templateSize.height()));
    addWidget(templateGroup, 0);

    QPoint pos = position;
    // Only the exact pair (-1, -1) selects the point's own position. With a null point the pair
    // stays, and the spin boxes raise it to 0.
    if (pos == QPoint(-1, -1) && point)
        pos = point->position;

    QGridLayout *pointGrid = nullptr;
    QGroupBox *pointGroup = makeGroup(QStringLiteral("PointGB"), tr("Point : "), &pointGrid);
    addCaption(pointGrid, 0, QStringLiteral("PointTypeLbl"), tr("Type :"));
    addValue(pointGrid, 0, QStringLiteral("PointTypeValueLbl"), typeName(d->pointType));
    addCaption(pointGrid, 1, QStringLiteral("PointLabelLbl"), tr("Label :"));
    d->labelEdit = new QLineEdit(point ? point->getLabel() : QString());
    d->labelEdit->setObjectName(prefix + QStringLiteral("PointLabelLEdit"));
    pointGrid->addWidget(d->labelEdit, 1, 1);
    addCaption(pointGrid, 2, QStringLiteral("PointXPosLbl"), tr("X Position :"));
    d->xSpinBox = new QSpinBox;
    d->xSpinBox->setObjectName(prefix + QStringLiteral("PointLXPosSBox"));
    // Both ends are included: a template 200 wide allows 0 to 200. The max keeps the range valid
    // for a default QSize, whose width is -1. The range has to be set before the value, since a
    // new QSpinBox stops at 99 and would cut 150 down to that.
    d->xSpinBox->setRange(0, std::max(0, templateSize.width()));
    d->xSpinBox->setValue(pos.x());
    d->xSpinBox->setFixedHeight(h);
    pointGrid->addWidget(d->xSpinBox, 2, 1);
    addCaption(pointGrid, 3, QStringLiteral("PointYPosLbl"), tr("Y Position :"));
    d->ySpinBox = new QSpinBox;
    d->ySpinBox->setObjectName(prefix + QStringLiteral("PointLYPosSBox"));
    d->ySpinBox->setRange(0, std::max(0, templateSize.height()));
    d->ySpinBox->setValue(pos.y());
    d->ySpinBox->setFixedHeight(h);
    pointGrid->addWidget(d->ySpinBox, 3, 1);
    addWidget(pointGroup, 0);

    int w = 0;
    // The widest caption sets the column for all groups: if the dialog's captions need up to 75
    // pixels and the frame's needs 90, all use 90.
    for (QLabel *caption : qAsConst(captions))
        w = std::max(w, caption->minimumSizeHint().width());
    if (frame) {
        addWidget(frame, 0);
        w = std::max(w, frame->minimumLabelColumnWidth());
        frame->setLabelColumnWidth(w);
        connect(frame, &HxKorrinPointOptionsFrame::optionsChanged, this, &HxKorrinPointDlg::updateOptions);
    }
    templateGrid->setColumnMinimumWidth(0, w);
    pointGrid->setColumnMinimumWidth(0, w);

    setMinimumSize(QSize(300, 100).expandedTo(minimumSizeHint()));
    setMinimumHeight(height());

    // No signal has fired yet, so the accept button gets its first state here.
    updateOptions();
    if (d->pointType == BasePntData::NodeGroupPnt)
        connect(d->labelEdit, &QLineEdit::textChanged, this, &HxKorrinPointDlg::updateOptions);
}

HxKorrinPointDlg::~HxKorrinPointDlg()
{
    delete d;
}

QString HxKorrinPointDlg::getPointLabel() const
{
    return d->labelEdit->text();
}

int HxKorrinPointDlg::getXPosition() const
{
    return d->xSpinBox->value();
}

int HxKorrinPointDlg::getYPosition() const
{
    return d->ySpinBox->value();
}

void HxKorrinPointDlg::updateOptions()
{
    // A node group needs both a label and a valid frame: the label "Hand" with an empty node list
    // still keeps the button off. Other kinds may have an empty label.
    bool enabled = d->pointType != BasePntData::NodeGroupPnt || !d->labelEdit->text().isEmpty();
    if (enabled && d->frame)
        enabled = d->frame->isValid();
    setAcceptButtonEnabled(enabled);
}
