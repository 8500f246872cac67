/*
 * Writes a node group point to JSON between its base's startData and finishData, adding only the
 * label of each mouse control.
 */
#include "nodegrouppntdata.h"

#include "templatekeys.h"

#include <ihxjsonio.h>

NodeGroupPntData::NodeGroupPntData() = default;

NodeGroupPntData::NodeGroupPntData(const QPoint &pos) : BasePntData(pos) {}

NodeGroupPntData::~NodeGroupPntData() = default;

bool NodeGroupPntData::writeData(IHxJsonIO *writer, const QString &memberName) const
{
    // The members are not part of the point's JSON form.
    if (!startData(writer, memberName))
        return false;
    // Controls count from 1 and the array from 0, so control 1 takes controlLabels[0].
    for (int m = MouseControl::LmbHoriz; m <= MouseControl::RmbVert; ++m)
        writer->addMember(TemplateKeys::controlText(m, TemplateKeys::ControlLabel), controlLabels[m - 1]);
    return finishData(writer, memberName);
}
