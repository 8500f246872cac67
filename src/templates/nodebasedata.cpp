/*
 * Binds controls to the float properties of a node by name. updateProperties passes each control's
 * property name to findProperty, which tries a fixed table of channel keys and then the node's
 * property labels. The bindings follow a changed node or name only when updateProperties runs
 * again.
 */
#include "nodebasedata.h"

#include "templatekeys.h"

#include <hxfloatproperty.h>
#include <hxnode.h>

NodeBaseData::NodeBaseData()
{
    startValues.fill(0.0);
}

NodeBaseData::~NodeBaseData() = default;

HxFloatProperty *NodeBaseData::findProperty(const QString &key) const
{
    HxNode *n = node.data();
    if (!n || key.isEmpty())
        return nullptr;

    using Getter = HxFloatProperty *(HxNode::*)() const;
    // Some keys share a getter: XTran and FirstTran both give the X position control, whereas XRot
    // and FirstRot lead to different ones.
    static const struct {
        TemplateKeys::Key key;
        Getter getter;
    } channels[] = {
        {TemplateKeys::XRot, &HxNode::getToolXRotControl},
        {TemplateKeys::YRot, &HxNode::getToolYRotControl},
        {TemplateKeys::ZRot, &HxNode::getToolZRotControl},
        {TemplateKeys::FirstRot, &HxNode::getToolFirstAxisRotControl},
        {TemplateKeys::SecondRot, &HxNode::getToolSecondAxisRotControl},
        {TemplateKeys::ThirdRot, &HxNode::getToolThirdAxisRotControl},
        {TemplateKeys::XTran, &HxNode::getXPosControl},
        {TemplateKeys::FirstTran, &HxNode::getXPosControl},
        {TemplateKeys::YTran, &HxNode::getYPosControl},
        {TemplateKeys::SecondTran, &HxNode::getYPosControl},
        {TemplateKeys::ZTran, &HxNode::getZPosControl},
        {TemplateKeys::ThirdTran, &HxNode::getZPosControl},
        {TemplateKeys::XScale, &HxNode::getXScaleControl},
        {TemplateKeys::FirstScale, &HxNode::getXScaleControl},
        {TemplateKeys::YScale, &HxNode::getYScaleControl},
        {TemplateKeys::SecondScale, &HxNode::getYScaleControl},
        {TemplateKeys::ZScale, &HxNode::getZScaleControl},
        {TemplateKeys::ThirdScale, &HxNode::getZScaleControl},
        {TemplateKeys::Scale, &HxNode::getScaleControl},
    };
    // A key found in the table ends the search even if its getter returns null, so a property
    // labelled like a channel is not reached by label.
    for (const auto &channel : channels) {
        if (key.compare(tkey(channel.key), Qt::CaseInsensitive) == 0)
            return (n->*channel.getter)();
    }

    auto *property = qobject_cast<HxFloatProperty *>(n->findPropertyByLabel(key));
    // The cast gives null for a property of another type, and a float property that is not
    // mappable is refused as well.
    return property && property->isMappable() ? property : nullptr;
}

void NodeBaseData::updateProperties()
{
    for (NodeControl &c : controls) {
        // Without a node, or with an empty or unknown name, this is null and an earlier binding is
        // dropped.
        HxFloatProperty *found = findProperty(c.propertyName);
        if (c.property.data() != found)
            c.property = found;
    }
}
