/*
 * Holds the target label of a point, which starts as "--None--" so that an unlinked point still
 * has a text to show and to write.
 */
#include "templatepntdata.h"

#include "templatekeys.h"

#include <ihxjsonio.h>

TemplatePntData::TemplatePntData() : targetLabel(tkey(TemplateKeys::NoneTarget)) {}

TemplatePntData::TemplatePntData(const QPoint &pos)
    : BasePntData(pos), targetLabel(tkey(TemplateKeys::NoneTarget))
{
}

TemplatePntData::~TemplatePntData() = default;

QString TemplatePntData::getLabel() const
{
    return label.isEmpty() ? targetLabel : label;
}

bool TemplatePntData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!startData(writer, memberName))
        return false;
    // Written even while it is "--None--", between startData() and finishData().
    writer->addMember(tkey(TemplateKeys::TplLabel), targetLabel);
    return finishData(writer, memberName);
}
