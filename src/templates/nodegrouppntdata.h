#pragma once

#include "basepntdata.h"
#include "nodebasedata.h"
#include "refptr.h"

#include <QtCore/QVector>

#include <array>

using NodeBaseList = QVector<RefPtr<NodeBaseData>>;

// A point that drives the same mouse control on a list of nodes, each member
// with its own channel, direction and size.
class NodeGroupPntData : public BasePntData
{
public:
    NodeGroupPntData();
    explicit NodeGroupPntData(const QPoint &pos);
    ~NodeGroupPntData() override;

    bool edit(const QSize &templateSize, const QPoint &pos) override;
    bool editControl(int control, HxNode *node) override;
    bool clearControl(int control) override;
    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;
    PointType getType() const override { return NodeGroupPnt; }

    // One label per mouse control.
    std::array<QString, MouseControl::Count> controlLabels;
    NodeBaseList members;
};
