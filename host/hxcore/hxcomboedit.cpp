#include "hxcomboedit.h"

#include "hxuimetrics_p.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace {
const QString separatorText = QStringLiteral("-");
// Dividers carry this role so items() can give back their "-".
const int separatorRole = Qt::UserRole + 0x4858;
} // namespace

struct HxComboEdit::Private
{
    HxComboEdit *q = nullptr;
    QComboBox *combo = nullptr;
    QString lastText;
    int internalChange = 0;

    // Emits textChanged once per real change, however many steps an
    // operation took inside the combo box.
    void syncText()
    {
        if (internalChange > 0)
            return;
        const QString text = combo->lineEdit()->text();
        if (text == lastText)
            return;
        lastText = text;
        Q_EMIT q->textChanged(text);
    }

    // The list's current entry is the one matching the text, or none, so
    // the arrow keys and the popup start from what the user sees. Changing
    // the combo's index rewrites the text, which is put back.
    void syncIndex(const QString &text)
    {
        const int index = (text == separatorText) ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (combo->currentIndex() != index)
            combo->setCurrentIndex(index);
        if (combo->lineEdit()->text() != text)
            combo->lineEdit()->setText(text);
    }

    void appendItem(const QString &text)
    {
        if (text == separatorText) {
            combo->insertSeparator(combo->count());
            combo->setItemData(combo->count() - 1, true, separatorRole);
        } else {
            combo->addItem(text);
        }
    }
};

HxComboEdit::HxComboEdit(QWidget *parent, bool editable, const QString &name)
    : QWidget(parent)
    , d(new Private)
{
    d->q = this;
    if (!name.isEmpty())
        setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->combo = new QComboBox(this);
    d->combo->setObjectName(QStringLiteral("HxComboEditCombo"));
    d->combo->setEditable(true);
    // Typed text stays the user's: no entry is added on Enter and no entry
    // completes what is typed.
    d->combo->setInsertPolicy(QComboBox::NoInsert);
    d->combo->setCompleter(nullptr);
    d->combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    d->combo->setMinimumContentsLength(8);
    d->combo->setMinimumHeight(HxUiMetrics::controlHeight(this));
    layout->addWidget(d->combo);
    setFocusProxy(d->combo);
    setSizePolicy(d->combo->sizePolicy());

    connect(d->combo->lineEdit(), &QLineEdit::textChanged, this, [this]() { d->syncText(); });
    // activated comes from the user only (mouse or keys in the list).
    connect(d->combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (index < 0 || d->combo->itemData(index, separatorRole).toBool())
            return;
        d->syncText();
        Q_EMIT itemChanged(d->combo->itemText(index));
    });
    setReadOnly(!editable);
}

HxComboEdit::~HxComboEdit()
{
    // The children outlive the private part; they must not reach it.
    d->combo->lineEdit()->disconnect(this);
    d->combo->disconnect(this);
    delete d;
}

void HxComboEdit::clear()
{
    ++d->internalChange;
    d->combo->clear();
    d->combo->lineEdit()->clear();
    --d->internalChange;
    d->syncText();
}

void HxComboEdit::addItems(const QStringList &texts, bool makeCurrent)
{
    ++d->internalChange;
    const QString keep = d->combo->lineEdit()->text();
    for (const QString &text : texts)
        d->appendItem(text);
    const bool takeLast = makeCurrent && !texts.isEmpty() && texts.last() != separatorText;
    d->syncIndex(takeLast ? texts.last() : keep);
    --d->internalChange;
    d->syncText();
}

void HxComboEdit::addItem(const QString &text, bool makeCurrent)
{
    addItems(QStringList(text), makeCurrent);
}

QStringList HxComboEdit::items() const
{
    QStringList result;
    for (int i = 0; i < d->combo->count(); ++i) {
        if (d->combo->itemData(i, separatorRole).toBool())
            result.append(separatorText);
        else
            result.append(d->combo->itemText(i));
    }
    return result;
}

void HxComboEdit::setText(const QString &text)
{
    ++d->internalChange;
    d->syncIndex(text);
    --d->internalChange;
    d->syncText();
}

QString HxComboEdit::getText() const
{
    return d->combo->lineEdit()->text();
}

void HxComboEdit::setReadOnly(bool readOnly)
{
    d->combo->lineEdit()->setReadOnly(readOnly);
}

bool HxComboEdit::isReadOnly() const
{
    return d->combo->lineEdit()->isReadOnly();
}

QComboBox *HxComboEdit::comboBox() const
{
    return d->combo;
}
