/*
 * Declares the options frame of a single-node point, whose validity and result both come from the
 * node selected in its drop-down.
 */
#pragma once

#include "selector/hxkorrinpointoptionsframe.h"

// The node point's options: the node whose controls the point drives.
class HxKorrinNodePointOptionsFrame : public HxKorrinPointOptionsFrame
{
    Q_OBJECT
public:
    // The point is not read; setSelectedNode presets the node.
    explicit HxKorrinNodePointOptionsFrame(BasePntData *point = nullptr, QWidget *parent = nullptr);
    ~HxKorrinNodePointOptionsFrame() override;

public Q_SLOTS:
    bool isValid() const override;
    int minimumLabelColumnWidth() const override;
    void setLabelColumnWidth(int width) override;

    void setNodes(const HxNodeList &nodes);
    void setSelectedNode(HxNode *node);
    HxNode *getSelectedNode() const;

private:
    struct Private;
    // Owned, and deleted in the destructor.
    Private *d;
};
