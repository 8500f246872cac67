#include "selector/hxkorrintemplatepointoptionsframe.h"

#include "korrin.h"
#include "korrinpane.h"
#include "templates/templatekeys.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

struct HxKorrinTemplatePointOptionsFrame::Private
{
    QGridLayout *grid = nullptr;
    QComboBox *templateCombo = nullptr;
    int labelColumnWidth = 0;
};

HxKorrinTemplatePointOptionsFrame::HxKorrinTemplatePointOptionsFrame(BasePntData *, QWidget *parent)
    : HxKorrinPointOptionsFrame(parent, QStringLiteral("KorrinTemplatePointOptions")), d(new Private)
{
    QVBoxLayout *layout = makeOuterLayout();
    QGroupBox *type = makeGroup(QStringLiteral("TypeGB"), tr("Type : "), &d->grid);
    QLabel *caption = makeCaption(QStringLiteral("TemplateLbl"), tr("Template :"));
    d->grid->addWidget(caption, 0, 0, Qt::AlignRight);
    d->templateCombo = new QComboBox(type);
    d->templateCombo->setObjectName(objectName() + QStringLiteral("TemplateCmb"));
    // "--None--" first: a point that leads to no template (every new one)
    // keeps no target unless the user picks one.
    d->templateCombo->addItem(tkey(TemplateKeys::NoneTarget));
    if (posePaneInstance)
        d->templateCombo->addItems(posePaneInstance->getSelectedTemplateSetLabels());
    d->templateCombo->setFixedHeight(controlHeight());
    d->templateCombo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    d->grid->addWidget(d->templateCombo, 0, 1);
    d->labelColumnWidth = caption->minimumSizeHint().width();

    QGridLayout *notesGrid = nullptr;
    QGroupBox *notes = makeNotes(tr("While Edit Mode is active, click the template selector (above the template) "
                                    "to add a new template."),
                                 &notesGrid);
    layout->addWidget(type);
    layout->addWidget(notes);
    layout->addStretch(1);
}

HxKorrinTemplatePointOptionsFrame::~HxKorrinTemplatePointOptionsFrame()
{
    delete d;
}

int HxKorrinTemplatePointOptionsFrame::minimumLabelColumnWidth() const
{
    return d->labelColumnWidth;
}

void HxKorrinTemplatePointOptionsFrame::setLabelColumnWidth(int width)
{
    d->grid->setColumnMinimumWidth(0, width);
}

QString HxKorrinTemplatePointOptionsFrame::getTemplateLabel() const
{
    return d->templateCombo->currentText();
}

void HxKorrinTemplatePointOptionsFrame::setTemplateLabel(const QString &label)
{
    const int index = d->templateCombo->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        d->templateCombo->setCurrentIndex(index);
}
