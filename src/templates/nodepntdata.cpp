#include "nodepntdata.h"

#include "templatekeys.h"

#include <hxnode.h>

NodePntData::NodePntData() = default;

NodePntData::NodePntData(const QPoint &pos) : BasePntData(pos) {}

NodePntData::~NodePntData() = default;

QString NodePntData::getLabel() const
{
    if (!label.isEmpty())
        return label;
    if (const HxNode *n = node.data())
        return n->getLabel();
    return nodeName;
}

QVariantMap NodePntData::toMap() const
{
    QVariantMap map = BasePntData::toMap();
    map.insert(tkey(TemplateKeys::NodeLabel), nodeName);
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m) {
        const NodeControl &c = control(m);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), c.propertyName);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlSign), c.positive);
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlSize), c.size);
    }
    return map;
}
