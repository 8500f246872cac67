/*
 * Collects a template's label, two file names and size, and refuses to be accepted until the
 * entries pass a check. The caller fills the fields through the setters, two of which also
 * remember the file name they were given, and reads the result back through the getters. accept()
 * compares the fields with those remembered names and with the labels in use, so the setters have
 * to run before the user confirms. The rules for paths come from resolveStoredPath().
 */
#include "poseeditor/hxkorrinedittemplatedlg.h"

#include "poseeditor/hxkorrintemplatedlglayout.h"
#include "templates/templatepaths.h"

#include <hxapp.h>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpinBox>


namespace {

const int smallestWidth = 200;
const int smallestHeight = 300;
// Far beyond any picture a template is drawn on, and far from overflowing
// the scaling of point positions.
const int largestSize = 100000;

// Message boxes hang on the host's dialog parent when there is one; without an application object,
// or when it offers no parent, the caller's own widget serves instead.
QWidget *dialogParent(QWidget *fallback)
{
    if (hxApp && hxApp->getDialogParent())
        return hxApp->getDialogParent();
    return fallback;
}

} // namespace

struct HxKorrinEditTemplateDlg::Private
{
    QLineEdit *labelEdit = nullptr;
    QLineEdit *filenameEdit = nullptr;
    QLineEdit *backgroundEdit = nullptr;
    QSpinBox *widthBox = nullptr;
    QSpinBox *heightBox = nullptr;
    QStringList labelsInUse;
    // The file names as the page set them.
    QString presetFilename;
    QString presetBackground;
};

HxKorrinEditTemplateDlg::HxKorrinEditTemplateDlg(const QStringList &labelsInUse, QWidget *parent)
    : HxBasicDialog(parent, QStringLiteral("KorrinEditTemplateDlg")), d(new Private)
{
    d->labelsInUse = labelsInUse;
    setWindowTitle(tr("Korrin Edit Template"));

    d->labelEdit = new QLineEdit;
    d->filenameEdit = new QLineEdit;
    d->backgroundEdit = new QLineEdit;
    d->widthBox = new QSpinBox;
    // The range also bounds values set from code: setWidth(250000) leaves 100000 in the box, and
    // getWidth() returns that.
    d->widthBox->setRange(smallestWidth, largestSize);
    d->heightBox = new QSpinBox;
    d->heightBox->setRange(smallestHeight, largestSize);

    HxKorrinTemplateDlgLayout layout(this, QStringLiteral("KorrinEditTemplate"));
    layout.addRow(0, QStringLiteral("LabelLbl"), tr("Label :"), QStringLiteral("LabelLEdit"), d->labelEdit);
    layout.addRow(1, QStringLiteral("FilenameLbl"), tr("Filename :"), QStringLiteral("FilenameLEdit"),
                  d->filenameEdit);
    layout.addRow(2, QStringLiteral("BackgroundLbl"), tr("Background :"), QStringLiteral("BackgroundLEdit"),
                  d->backgroundEdit);
    layout.addRow(3, QStringLiteral("WIdthLbl"), tr("Width :"), QStringLiteral("WidthSBox"), d->widthBox);
    layout.addRow(4, QStringLiteral("HeightLbl"), tr("Height :"), QStringLiteral("HeightSBox"), d->heightBox);
    addLayout(layout.grid(), 0);
    layout.finish();
}

HxKorrinEditTemplateDlg::~HxKorrinEditTemplateDlg()
{
    delete d;
}

void HxKorrinEditTemplateDlg::setLabel(const QString &label)
{
    d->labelEdit->setText(label);
}

QString HxKorrinEditTemplateDlg::getLabel() const
{
    return d->labelEdit->text();
}

void HxKorrinEditTemplateDlg::setFilename(const QString &filename)
{
    // accept() skips the path test while the field still equals this copy. The comparison is by
    // text, so an edit that ends at the same name again passes too.
    d->presetFilename = filename;
    d->filenameEdit->setText(filename);
}

QString HxKorrinEditTemplateDlg::getFilename() const
{
    return d->filenameEdit->text();
}

void HxKorrinEditTemplateDlg::setBackground(const QString &background)
{
    // Works as for the file name: an unchanged background is not tested again.
    d->presetBackground = background;
    d->backgroundEdit->setText(background);
}

QString HxKorrinEditTemplateDlg::getBackground() const
{
    return d->backgroundEdit->text();
}

void HxKorrinEditTemplateDlg::setWidth(int width)
{
    d->widthBox->setValue(width);
}

int HxKorrinEditTemplateDlg::getWidth() const
{
    return d->widthBox->value();
}

void HxKorrinEditTemplateDlg::setHeight(int height)
{
    d->heightBox->setValue(height);
}

int HxKorrinEditTemplateDlg::getHeight() const
{
    return d->heightBox->value();
}

bool HxKorrinEditTemplateDlg::isRelativeFileName(const QString &text)
{
    // Rooted names are turned down before the anchor folder comes into play. A leading backslash
    // counts as rooted on every platform, not just on Windows.
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')))
        return false;
    // The folder only anchors the test: the rules do not depend on it.
    return !resolveStoredPath(QStringLiteral("/folder"), text).isEmpty();
}

void HxKorrinEditTemplateDlg::accept()
{
    // The checks run in order and stop at the first failure, so one message appears at a time.
    // field follows the entry that the message is about; it starts at the label because the first
    // two checks concern the label.
    const QString label = d->labelEdit->text();
    const QString filename = d->filenameEdit->text();
    const QString background = d->backgroundEdit->text();
    QString error;
    QLineEdit *field = d->labelEdit;
    if (label.isEmpty()) {
        error = tr("A label for the template is required.");
    } else if (d->labelsInUse.contains(label, Qt::CaseInsensitive)) {
        // Case does not make a label different: with "Face" in use, "face" is refused as well.
        error = tr("The label entered is already in use by another template. Enter a unique label.");
    } else if (filename.isEmpty()) {
        error = tr("A file name for the template is required.");
        field = d->filenameEdit;
    } else if (filename != d->presetFilename && !isRelativeFileName(filename)) {
        error = tr("The file name must name a file inside the template set's folder.");
        field = d->filenameEdit;
    } else if (!background.isEmpty() && background != d->presetBackground && !isRelativeFileName(background)) {
        // Reached only for a changed, non-empty background. A template may go without a picture,
        // so an empty field passes.
        error = tr("The background must name a file inside the template set's folder.");
        field = d->backgroundEdit;
    }
    if (error.isEmpty()) {
        // The base accept() runs only when no check failed; otherwise the dialog stays unaccepted
        // and keeps the entries for correction.
        HxBasicDialog::accept();
        return;
    }
    QMessageBox::warning(dialogParent(this), tr("Value Error"), error, QMessageBox::Ok);
    // The focus moves once the modal message box has returned, so the user lands in the field that
    // needs the change.
    field->setFocus(Qt::OtherFocusReason);
}
