/*
 * Builds the dialog that asks for a template set's type, name, default, base path and encryption,
 * and lets the user accept it once name and path will do. Each change of type, name or path runs
 * updateOptions(), which judges the input through isAcceptableName() and switches the buttons. The
 * button beside the name runs cleanName() on the text. The type matters throughout, since an
 * add-on's name has stricter rules than a base set's.
 */
#include "hxkorrintemplatesetsavedlg.h"

#include <hxmappeddirectorycomboedit.h>
#include <hxstyle.h>

#include <QtCore/QRegularExpression>
#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace {

// An add-on set's name becomes a folder name, so it may hold none of the
// characters that folder names cannot hold on every system.
const QRegularExpression &addOnNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("(^\\s|\\s{2,}|[\\\\/:?\"<>|]|\\s$)"));
    return pattern;
}

const QRegularExpression &baseNamePattern()
{
    // Only blanks matter here: "Oak/Ash" passes as the name of a base set but not as that of an
    // add-on.
    static const QRegularExpression pattern(QStringLiteral("(^\\s|\\s{2,}|\\s$)"));
    return pattern;
}

const QRegularExpression &blankRunPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\s{2,}"));
    return pattern;
}

const QRegularExpression &namePattern(bool isAddOn)
{
    return isAddOn ? addOnNamePattern() : baseNamePattern();
}

// C0 and C1 controls (tab, line feed and delete among them) and the line
// and paragraph separators: nothing a set list or a folder name can show,
// and XML 1.0 allows no C0 control but tab and line breaks in a set file.
bool isControlCharacter(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

const QString objectPrefix = QStringLiteral("KorrinTemplateSetSave");

} // namespace

// Pointers for quick access only: the widgets belong to their Qt parents, so deleting this struct
// does not delete them.
struct HxKorrinTemplateSetSaveDlg::Private
{
    QComboBox *typeCombo = nullptr;
    QLineEdit *nameEdit = nullptr;
    QComboBox *defaultCombo = nullptr;
    QPushButton *fixNameButton = nullptr;
    HxMappedDirectoryComboEdit *basePathEdit = nullptr;
    QCheckBox *encryptCheck = nullptr;
};

HxKorrinTemplateSetSaveDlg::HxKorrinTemplateSetSaveDlg(QWidget *parent)
    : HxBasicDialog(parent, QStringLiteral("KorrinTemplateSetSaveDlg")), d(new Private)
{
    setWindowTitle(tr("Korrin Template Set Save"));
    const int margin = style()->pixelMetric(HxStyle::PM_LayoutMarginSpacing, nullptr, this);
    const int controlHeight = style()->pixelMetric(HxStyle::PM_ControlHeight, nullptr, this);

    auto *group = new QGroupBox(tr("Template Set : "), this);
    group->setObjectName(objectPrefix + QStringLiteral("TemplateSetGB"));
    group->setFlat(true);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setSpacing(margin);
    grid->setColumnStretch(1, 1);

    QList<QLabel *> captions;
    auto addCaption = [&](int row, const QString &text, const char *suffix) {
        auto *label = new QLabel(text);
        label->setObjectName(objectPrefix + QLatin1String(suffix));
        grid->addWidget(label, row, 0, Qt::AlignRight);
        captions.append(label);
    };

    addCaption(0, tr("Type :"), "TypeLbl");
    d->typeCombo = new QComboBox;
    d->typeCombo->setObjectName(objectPrefix + QStringLiteral("SelectedItemDirectionCmb"));
    d->typeCombo->setFixedHeight(controlHeight);
    // The item data tells whether the type is an add-on. isAddOnSelected() reads that and not the
    // text, so translating the captions changes nothing.
    d->typeCombo->addItem(QIcon(), tr("Base"), false);
    d->typeCombo->addItem(QIcon(), tr("Add-On"), true);
    grid->addWidget(d->typeCombo, 0, 1, 1, 2);

    addCaption(1, tr("Name :"), "NameLbl");
    d->nameEdit = new QLineEdit;
    d->nameEdit->setObjectName(objectPrefix + QStringLiteral("NameLEdit"));
    grid->addWidget(d->nameEdit, 1, 1);
    d->fixNameButton = new QPushButton(QStringLiteral("<<"));
    d->fixNameButton->setObjectName(objectPrefix + QStringLiteral("FixNameBtn"));
    d->fixNameButton->setFixedWidth(controlHeight);
    grid->addWidget(d->fixNameButton, 1, 2);

    addCaption(2, tr("Default :"), "DefaultLbl");
    d->defaultCombo = new QComboBox;
    d->defaultCombo->setObjectName(objectPrefix + QStringLiteral("SelectedItemDirectionCmb"));
    d->defaultCombo->setFixedHeight(controlHeight);
    grid->addWidget(d->defaultCombo, 2, 1, 1, 2);

    addCaption(3, tr("Base Path :"), "BasePathLbl");
    d->basePathEdit = new HxMappedDirectoryComboEdit;
    d->basePathEdit->setObjectName(objectPrefix + QStringLiteral("BasePathCmb"));
    grid->addWidget(d->basePathEdit, 3, 1, 1, 2);

    addCaption(4, tr("Output :"), "EncryptOutputLbl");
    d->encryptCheck = new QCheckBox(tr("Encrypt"));
    d->encryptCheck->setObjectName(objectPrefix + QStringLiteral("EncryptOutputCbx"));
    grid->addWidget(d->encryptCheck, 4, 1);

    // The widgets in the grid were created without a parent; setting the layout makes the group
    // their parent and so their owner.
    group->setLayout(grid);
    addWidget(group, 0);

    // Connected after all widgets exist and the types are filled in: the first addItem() already
    // changes the current index, and updateOptions() reads the name and path fields.
    connect(d->typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HxKorrinTemplateSetSaveDlg::updateOptions);
    connect(d->nameEdit, &QLineEdit::textChanged, this, &HxKorrinTemplateSetSaveDlg::updateOptions);
    connect(d->basePathEdit, &HxComboEdit::textChanged, this, &HxKorrinTemplateSetSaveDlg::updateOptions);
    connect(d->fixNameButton, &QPushButton::clicked, this, &HxKorrinTemplateSetSaveDlg::handleFixNameClicked);

    // The caption column is held at the width of its widest label, so no caption is cut when the
    // dialog is narrow.
    int captionWidth = 0;
    for (QLabel *caption : qAsConst(captions))
        captionWidth = std::max(captionWidth, caption->minimumSizeHint().width());
    grid->setColumnMinimumWidth(0, captionWidth);

    // expandedTo() takes the larger value of each dimension: a hint of 280 x 210 gives a minimum
    // of 300 x 210, and the height is then fixed at 210.
    setMinimumSize(QSize(300, 50).expandedTo(minimumSizeHint()));
    // Only the width may change. The minimum height is the height the
    // content needs, whether or not a parent gave the dialog a small start.
    setFixedHeight(minimumHeight());
    // No signal has run yet, so the buttons get their first state here: with the name still empty,
    // accepting is disabled.
    updateOptions();
}

HxKorrinTemplateSetSaveDlg::~HxKorrinTemplateSetSaveDlg()
{
    delete d;
}

QString HxKorrinTemplateSetSaveDlg::getName() const
{
    // The text as typed; nothing is cleaned unless the user asks for it.
    return d->nameEdit->text();
}

QString HxKorrinTemplateSetSaveDlg::getDefaultTemplateLabel() const
{
    // Empty while the combo box has no entries; this class adds none, so they come through
    // defaultCombo().
    return d->defaultCombo->currentText();
}

QString HxKorrinTemplateSetSaveDlg::getBasePath() const
{
    return d->basePathEdit->getText();
}

void HxKorrinTemplateSetSaveDlg::setBasePath(const QString &path)
{
    d->basePathEdit->setText(path);
    // The path becomes an entry only if the list is empty; a list that already has entries is left
    // as it is.
    if (d->basePathEdit->items().isEmpty())
        d->basePathEdit->addItem(path, false);
}

bool HxKorrinTemplateSetSaveDlg::hasControlCharacter(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), isControlCharacter);
}

bool HxKorrinTemplateSetSaveDlg::isAcceptableName(const QString &name, bool isAddOn)
{
    // The pattern describes what is forbidden, and contains() searches the whole name, so one
    // match anywhere refuses it: "Oak  Ash" fails for its double blank.
    if (name.isEmpty() || hasControlCharacter(name) || name.contains(namePattern(isAddOn)))
        return false;
    // An add-on's folder is named after the set: "." and ".." would put
    // the set file into the folder of the base set or above it.
    return !isAddOn || (name != QLatin1String(".") && name != QLatin1String(".."));
}

// Turns a refused name into a close usable one. For an add-on, "Oak::Ash" followed by a tab and
// "2" first has the tab made a blank, then each colon, and the two blanks in a row shrink to one:
// "Oak Ash 2". A name of nothing but forbidden characters comes out empty, which
// isAcceptableName() refuses.
QString HxKorrinTemplateSetSaveDlg::cleanName(const QString &name, bool isAddOn)
{
    QString cleaned = name;
    std::replace_if(cleaned.begin(), cleaned.end(), isControlCharacter, QLatin1Char(' '));
    cleaned.replace(namePattern(isAddOn), QStringLiteral(" "));
    // Needed as a second pass, because neighbouring characters replaced one by one leave new runs
    // of blanks behind.
    cleaned.replace(blankRunPattern(), QStringLiteral(" "));
    return cleaned.trimmed();
}

QComboBox *HxKorrinTemplateSetSaveDlg::typeCombo() const
{
    return d->typeCombo;
}

QLineEdit *HxKorrinTemplateSetSaveDlg::nameEdit() const
{
    return d->nameEdit;
}

QComboBox *HxKorrinTemplateSetSaveDlg::defaultCombo() const
{
    return d->defaultCombo;
}

QPushButton *HxKorrinTemplateSetSaveDlg::fixNameButton() const
{
    return d->fixNameButton;
}

HxMappedDirectoryComboEdit *HxKorrinTemplateSetSaveDlg::basePathEdit() const
{
    return d->basePathEdit;
}

QCheckBox *HxKorrinTemplateSetSaveDlg::encryptCheck() const
{
    return d->encryptCheck;
}

bool HxKorrinTemplateSetSaveDlg::isAddOnSelected() const
{
    return d->typeCombo->currentData().toBool();
}

void HxKorrinTemplateSetSaveDlg::handleFixNameClicked()
{
    const QString name = getName();
    if (name.isEmpty())
        return;
    // If this changes the text, textChanged runs updateOptions(), so no call is needed here.
    d->nameEdit->setText(cleanName(name, isAddOnSelected()));
}

void HxKorrinTemplateSetSaveDlg::updateOptions()
{
    // One flag drives both buttons, so exactly one of fixing and accepting is asked to be enabled
    // at a time.
    const bool valid = !getBasePath().isEmpty() && isAcceptableName(getName(), isAddOnSelected());
    d->fixNameButton->setEnabled(!valid);
    setAcceptButtonEnabled(valid);
}
