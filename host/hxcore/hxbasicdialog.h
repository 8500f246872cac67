#pragma once

#include "hxglobal.h"

#include <QtWidgets/QDialog>

class QDialogButtonBox;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The host's standard dialog: a vertical content area that subclasses fill
// with addWidget and addLayout, above OK and Cancel buttons. OK calls the
// virtual accept(), so a subclass may validate there before it calls the
// base to close the dialog.
class HXCORE_EXPORT HxBasicDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HxBasicDialog(QWidget *parent = nullptr, const QString &objectName = QString());
    ~HxBasicDialog() override;

    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void addLayout(QLayout *layout, int stretch = 0);

    // OK is enabled from the start.
    void setAcceptButtonEnabled(bool enabled);
    bool isAcceptButtonEnabled() const;
    QPushButton *getAcceptButton() const;
    QPushButton *getCancelButton() const;
    QDialogButtonBox *getButtonBox() const;

public Q_SLOTS:
    // Closes the dialog with Accepted; refused while OK is disabled, so
    // Enter or a script cannot get past a dialog whose input is incomplete.
    void accept() override;

private:
    struct Private;
    Private *d;
};
