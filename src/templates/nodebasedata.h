#pragma once

#include "mousecontrol.h"

#include <hxrefcounteditem.h>

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <array>

class HxFloatProperty;
class HxNode;

// One mouse control of a node record: which channel or property of the node
// it moves, in which direction and over how many pixels of drag.
struct NodeControl
{
    // A node-control key ("xRot", "scale", compared ignoring case) or else a
    // property label of the node.
    QString propertyName;
    bool positive = true;
    // Pixels of drag for the property's whole range; -1 when not set.
    int size = -1;
    // What propertyName resolves to on the bound node.
    QPointer<HxFloatProperty> property;
};

// One node with its four mouse controls: the body of a node point and of
// every member of a node-group point.
class NodeBaseData : public virtual HxRefCountedItem
{
public:
    NodeBaseData();
    ~NodeBaseData() override;

    // Control m (1 to 4). Out of range is a programming error.
    NodeControl &control(int m) { return controls[m - 1]; }
    const NodeControl &control(int m) const { return controls[m - 1]; }

    // The float property that key names on the bound node: one of its
    // transform channels for a node-control key, else the mappable float
    // property of that label. Null without a bound node or for an empty key.
    HxFloatProperty *findProperty(const QString &key) const;
    // Resolves the four controls' properties on the bound node again.
    void updateProperties();

    // The node's label; "Figure" stands for the figure's skeleton.
    QString nodeName;
    QPointer<HxNode> node;
    std::array<NodeControl, MouseControl::Count> controls;
    // The controls' property values when a drag starts.
    std::array<double, MouseControl::Count> startValues;

protected:
    NodeBaseData(const NodeBaseData &) = default;
    NodeBaseData &operator=(const NodeBaseData &) = default;
};
