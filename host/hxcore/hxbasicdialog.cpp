/*
 * Stacks two vertical layouts: an inner one for the subclass's content and, beneath it, the button
 * row. Whether the dialog may be accepted is stored nowhere but in the OK button's own enabled
 * state, which setAcceptButtonEnabled() writes and accept() reads back.
 */
#include "hxbasicdialog.h"

#include "hxuimetrics_p.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

struct HxBasicDialog::Private
{
    QVBoxLayout *content = nullptr;
    QDialogButtonBox *buttons = nullptr;
};

HxBasicDialog::HxBasicDialog(QWidget *parent, const QString &objectName)
    : QDialog(parent)
    , d(new Private)
{
    if (!objectName.isEmpty())
        setObjectName(objectName);
    const int m = HxUiMetrics::layoutSpacing(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(m, m, m, m);
    outer->setSpacing(m);
    d->content = new QVBoxLayout;
    // The outer layout already supplies the margin; one here would indent the content twice.
    d->content->setContentsMargins(0, 0, 0, 0);
    d->content->setSpacing(m);
    // Stretch 1 gives spare height to the content, as the button row is added with stretch 0.
    outer->addLayout(d->content, 1);
    d->buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    d->buttons->setObjectName(QStringLiteral("HxBasicDialogButtons"));
    outer->addWidget(d->buttons);
    // Through the member pointer the call is virtual and reaches overrides.
    connect(d->buttons, &QDialogButtonBox::accepted, this, &HxBasicDialog::accept);
    connect(d->buttons, &QDialogButtonBox::rejected, this, &HxBasicDialog::reject);
}

HxBasicDialog::~HxBasicDialog()
{
    // Frees the pointer struct only; Qt's parent links delete the layouts and buttons.
    delete d;
}

void HxBasicDialog::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    if (widget)
        d->content->addWidget(widget, stretch, alignment);
}

void HxBasicDialog::addLayout(QLayout *layout, int stretch)
{
    if (layout)
        d->content->addLayout(layout, stretch);
}

void HxBasicDialog::setAcceptButtonEnabled(bool enabled)
{
    d->buttons->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

bool HxBasicDialog::isAcceptButtonEnabled() const
{
    // QWidget::isEnabled() is also false while the whole dialog is disabled, so accept() refuses
    // then too.
    return d->buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

QPushButton *HxBasicDialog::getAcceptButton() const
{
    return d->buttons->button(QDialogButtonBox::Ok);
}

QPushButton *HxBasicDialog::getCancelButton() const
{
    return d->buttons->button(QDialogButtonBox::Cancel);
}

QDialogButtonBox *HxBasicDialog::getButtonBox() const
{
    return d->buttons;
}

void HxBasicDialog::accept()
{
    if (!isAcceptButtonEnabled())
        return;
    QDialog::accept();
}
