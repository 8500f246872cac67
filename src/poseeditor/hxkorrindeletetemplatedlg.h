#pragma once

#include <hxbasicdialog.h>

#include <QtCore/QStringList>

// Picks the label of the template to delete from the set.
class HxKorrinDeleteTemplateDlg : public HxBasicDialog
{
    Q_OBJECT
public:
    explicit HxKorrinDeleteTemplateDlg(const QStringList &labels, QWidget *parent = nullptr);
    ~HxKorrinDeleteTemplateDlg() override;

    // The chosen label; empty when there was none to choose.
    QString getTemplateLabel() const;

private:
    struct Private;
    Private *d;
};
