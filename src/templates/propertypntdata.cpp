#include "propertypntdata.h"

#include "templatekeys.h"

#include <hxnumericproperty.h>

PropertyPntData::PropertyPntData() = default;

PropertyPntData::PropertyPntData(const QPoint &pos) : BasePntData(pos) {}

PropertyPntData::~PropertyPntData() = default;

QVariantMap PropertyPntData::toMap() const
{
    QVariantMap map = BasePntData::toMap();
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const PropertyControl &c = control(m);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), controlLabels[m - 1]);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlNode), c.nodeLabel);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlSign), c.positive);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size);
    }
    return map;
}
