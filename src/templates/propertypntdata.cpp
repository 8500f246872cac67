/*
 * Writes a property point to JSON, each control with the node label and internal name that
 * identify its property. The live pointer is not written, so a control whose property no longer
 * exists keeps its stored names.
 */
#include "propertypntdata.h"

#include "templatekeys.h"

#include <hxnumericproperty.h>
#include <ihxjsonio.h>

PropertyPntData::PropertyPntData() = default;

PropertyPntData::PropertyPntData(const QPoint &pos) : BasePntData(pos) {}

PropertyPntData::~PropertyPntData() = default;

bool PropertyPntData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!startData(writer, memberName))
        return false;
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const PropertyControl &c = control(m);
        // The label lives in the point's own array, not in PropertyControl, hence the separate
        // index: control 2 uses controlLabels[1].
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), controlLabels[m - 1]);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlNode), c.nodeLabel);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlProp), c.propertyName);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlSign), c.positive);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size);
    }
    return finishData(writer, memberName);
}
