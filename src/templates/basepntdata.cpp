#include "basepntdata.h"

#include "templatekeys.h"

BasePntData::~BasePntData() = default;

QString BasePntData::getLabel() const
{
    return label;
}

QVariantMap BasePntData::toMap() const
{
    QVariantMap position;
    position.insert(tkey(TemplateKeys::X), this->position.x());
    position.insert(tkey(TemplateKeys::Y), this->position.y());
    QVariantMap map;
    map.insert(tkey(TemplateKeys::Label), label);
    map.insert(QStringLiteral("position"), position);
    return map;
}
