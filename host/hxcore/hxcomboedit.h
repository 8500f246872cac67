#pragma once

#include "hxglobal.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QComboBox;

// A text field with a list of suggestions to pick from.
//
// Signals:
// - itemChanged(text): the user picked an entry from the list (never for a
//   change made through the API, so a handler may call setText);
// - textChanged(text): the text changed, whichever way: typing, picking,
//   setText, clear.
// Adding entries never changes the text, unless asked to. A "-" entry is
// shown as a divider that cannot be picked.
class HXCORE_EXPORT HxComboEdit : public QWidget
{
    Q_OBJECT
public:
    // editable false starts the field read-only (see setReadOnly).
    explicit HxComboEdit(QWidget *parent = nullptr, bool editable = true, const QString &name = QString());
    ~HxComboEdit() override;

    // Removes every entry and empties the text.
    void clear();
    // With makeCurrent the (last) entry added also becomes the text.
    void addItems(const QStringList &texts, bool makeCurrent = false);
    void addItem(const QString &text, bool makeCurrent = false);
    // Every entry, "-" dividers included, in order.
    QStringList items() const;

    void setText(const QString &text);
    QString getText() const;

    // A read-only field cannot be typed into; the entries can still be picked.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // The inner combo box, for layout tweaks and tests.
    QComboBox *comboBox() const;

Q_SIGNALS:
    void itemChanged(const QString &text);
    void textChanged(const QString &text);

private:
    struct Private;
    Private *d;
};
