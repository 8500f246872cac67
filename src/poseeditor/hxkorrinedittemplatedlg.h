#pragma once

#include <hxbasicdialog.h>

#include <QtCore/QStringList>

// Edits a template's label, file, background picture and size. The label
// must be new to the set; the two file names are names inside the set's
// folder, never paths that leave it.
class HxKorrinEditTemplateDlg : public HxBasicDialog
{
    Q_OBJECT
public:
    // labelsInUse: the labels of the set's other templates, compared
    // without regard to case.
    explicit HxKorrinEditTemplateDlg(const QStringList &labelsInUse, QWidget *parent = nullptr);
    ~HxKorrinEditTemplateDlg() override;

    // A file name set here is accepted as it stands while it is unchanged:
    // it names the template's file as the set already has it.
    void setLabel(const QString &label);
    QString getLabel() const;
    void setFilename(const QString &filename);
    QString getFilename() const;
    void setBackground(const QString &background);
    QString getBackground() const;
    // Values below the boxes' minimum (an unknown size is -1) show the
    // minimum, which is then what the dialog hands back.
    void setWidth(int width);
    int getWidth() const;
    void setHeight(int height);
    int getHeight() const;

    // Whether text can name a file below a data folder: not empty, relative,
    // without a drive letter, a leading "~" or a ".." component.
    static bool isRelativeFileName(const QString &text);

public Q_SLOTS:
    void accept() override;

private:
    struct Private;
    Private *d;
};
