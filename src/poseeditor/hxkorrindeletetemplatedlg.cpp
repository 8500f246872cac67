/*
 * Offers the given labels in a combo box and reports the one that is current, with a layout helper
 * naming and placing the single row.
 */
#include "poseeditor/hxkorrindeletetemplatedlg.h"

#include "poseeditor/hxkorrintemplatedlglayout.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>

struct HxKorrinDeleteTemplateDlg::Private
{
    QComboBox *labelCombo = nullptr;
    QStringList labelList;
};

HxKorrinDeleteTemplateDlg::HxKorrinDeleteTemplateDlg(const QStringList &labels, QWidget *parent)
    : HxBasicDialog(parent, QStringLiteral("KorrinDeleteTemplateDlg")), d(new Private)
{
    d->labelList = labels;
    setWindowTitle(tr("Korrin Delete Template"));

    d->labelCombo = new QComboBox;
    d->labelCombo->addItems(labels);
    // The combo takes up spare width when the dialog grows, while its size hint stays the lower
    // bound.
    d->labelCombo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);

    HxKorrinTemplateDlgLayout layout(this, QStringLiteral("KorrinDeleteTemplate"));
    layout.addRow(0, QStringLiteral("TemplateLbl"), tr("Template :"), QStringLiteral("TemplateCmb"),
                  d->labelCombo);
    addLayout(layout.grid(), 0);
    layout.finish();
}

HxKorrinDeleteTemplateDlg::~HxKorrinDeleteTemplateDlg()
{
    // Frees the struct alone; labelCombo is a plain pointer, so the widget is not deleted through
    // it.
    delete d;
}

QString HxKorrinDeleteTemplateDlg::getTemplateLabel() const
{
    return d->labelCombo->currentText();
}
