#include "nodegrouppntdata.h"

#include "templatekeys.h"

NodeGroupPntData::NodeGroupPntData() = default;

NodeGroupPntData::NodeGroupPntData(const QPoint &pos) : BasePntData(pos) {}

NodeGroupPntData::~NodeGroupPntData() = default;

QVariantMap NodeGroupPntData::toMap() const
{
    // The members are not part of the point's map form.
    QVariantMap map = BasePntData::toMap();
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m)
        map.insert(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), controlLabels[m - 1]);
    return map;
}
