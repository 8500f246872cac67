/*
 * Gives a push button a minimum height equal to the host's control height, read at construction.
 */
#include "hxstyledbutton.h"

#include "hxuimetrics_p.h"

HxStyledButton::HxStyledButton(QWidget *parent)
    : HxStyledButton(QString(), parent)
{
}

HxStyledButton::HxStyledButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setMinimumHeight(HxUiMetrics::controlHeight(this));
}

HxStyledButton::~HxStyledButton() = default;
