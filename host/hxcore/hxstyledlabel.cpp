/*
 * Sets a text label's margin to half the host's layout spacing, so 4 gives 2 pixels.
 */
#include "hxstyledlabel.h"

#include "hxuimetrics_p.h"

HxStyledLabel::HxStyledLabel(QWidget *parent)
    : HxStyledLabel(QString(), parent)
{
}

HxStyledLabel::HxStyledLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setMargin(HxUiMetrics::layoutSpacing(this) / 2);
}

HxStyledLabel::~HxStyledLabel() = default;
