#include "templatepntdata.h"

#include "templatekeys.h"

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

QVariantMap TemplatePntData::toMap() const
{
    QVariantMap map = BasePntData::toMap();
    map.insert(tkey(TemplateKeys::TplLabel), targetLabel);
    return map;
}
