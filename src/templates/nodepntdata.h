#pragma once

#include "basepntdata.h"
#include "nodebasedata.h"

// A point that drives the four mouse controls of one node.
class NodePntData : public NodeBaseData, public BasePntData
{
public:
    NodePntData();
    explicit NodePntData(const QPoint &pos);
    ~NodePntData() override;

    // The label; without one the bound node's label, else the node name.
    QString getLabel() const override;
    bool edit(const QSize &templateSize, const QPoint &pos) override;
    bool editControl(int control, HxNode *node) override;
    bool clearControl(int control) override;
    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;
    PointType getType() const override { return NodePnt; }

    // Whether the bound node is pinned in the viewport posing tool.
    bool pinned = false;
};
