#pragma once

#include "selector/hxkorrinpointoptionsframe.h"

#include <QtCore/QStringList>

// The node-group point's options: the names of the group's member nodes,
// picked one at a time from a node drop-down.
class HxKorrinNodeGroupPointOptionsFrame : public HxKorrinPointOptionsFrame
{
    Q_OBJECT
public:
    explicit HxKorrinNodeGroupPointOptionsFrame(BasePntData *point = nullptr, QWidget *parent = nullptr);
    ~HxKorrinNodeGroupPointOptionsFrame() override;

public Q_SLOTS:
    bool isValid() const override;
    int minimumLabelColumnWidth() const override;
    void setLabelColumnWidth(int width) override;

    void setNodes(const HxNodeList &nodes);
    // The listed names, top to bottom.
    QStringList getNodeLabels() const;

private Q_SLOTS:
    void handleNodeListClicked();
    void handleNodeSelectionChanged();
    void handleAddClicked();
    void handleRemoveClicked();

private:
    struct Private;
    Private *d;
};
