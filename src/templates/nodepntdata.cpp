/*
 * Gives a node point its display label and its JSON form. The JSON takes nodeName and the
 * controls' keys, not the bound node or the resolved properties, so a point can be written without
 * a bound node.
 */
#include "nodepntdata.h"

#include "templatekeys.h"

#include <hxnode.h>
#include <ihxjsonio.h>

NodePntData::NodePntData() = default;

NodePntData::NodePntData(const QPoint &pos) : BasePntData(pos) {}

NodePntData::~NodePntData() = default;

QString NodePntData::getLabel() const
{
    if (!label.isEmpty())
        return label;
    // The QPointer turns null once the node is deleted, and the label then falls back to the
    // stored name.
    if (const HxNode *n = node.data())
        return n->getLabel();
    return nodeName;
}

bool NodePntData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    if (!startData(writer, memberName))
        return false;
    writer->addMember(tkey(TemplateKeys::NodeLabel), nodeName);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const NodeControl &c = control(m);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), c.propertyName);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlSign), c.positive);
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size);
    }
    return finishData(writer, memberName);
}
