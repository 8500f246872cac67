#pragma once

#include <hxbasicdialog.h>

#include <QtCore/QString>

class HxMappedDirectoryComboEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Asks how to save the selected template set: as the figure's base set or
// as an add-on set, under which name and default template, below which
// content folder, and whether enciphered. OK stays disabled while the name
// or the folder is empty or the name is not acceptable for the type.
class HxKorrinTemplateSetSaveDlg : public HxBasicDialog
{
    Q_OBJECT
public:
    explicit HxKorrinTemplateSetSaveDlg(QWidget *parent = nullptr);
    ~HxKorrinTemplateSetSaveDlg() override;

    QString getName() const;
    QString getDefaultTemplateLabel() const;
    QString getBasePath() const;
    // Also offers the path in the folder list when the list is empty.
    void setBasePath(const QString &path);

    // Whether name holds a control character or a line or paragraph
    // separator, which no set name may hold whatever its type.
    static bool hasControlCharacter(const QString &name);
    // Whether name is acceptable as the name of a set of that type.
    static bool isAcceptableName(const QString &name, bool isAddOn);
    // name with what the type does not accept turned into single blanks.
    static QString cleanName(const QString &name, bool isAddOn);

    // The fields, filled and read by the pane.
    QComboBox *typeCombo() const;
    QLineEdit *nameEdit() const;
    QComboBox *defaultCombo() const;
    QPushButton *fixNameButton() const;
    HxMappedDirectoryComboEdit *basePathEdit() const;
    QCheckBox *encryptCheck() const;

private Q_SLOTS:
    void handleFixNameClicked();
    void updateOptions();

private:
    bool isAddOnSelected() const;

    struct Private;
    Private *d;
};
