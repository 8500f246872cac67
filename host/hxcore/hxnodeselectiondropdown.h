#pragma once

#include "hxglobal.h"
#include "hxnodelist.h"

#include <QtWidgets/QWidget>

class QComboBox;

// A drop-down list of scene nodes of one class to pick one from.
// nodeSelectionChanged() is emitted synchronously on every change of the
// selected node, whether the user picked it, setSelectedNode or setNodes
// changed it, or the selected node was deleted.
class HXCORE_EXPORT HxNodeSelectionDropDown : public QWidget
{
    Q_OBJECT
public:
    // Lists only nodes that inherit nodeClassName ("HxNode": every node).
    // With showNoneItem a first entry stands for no node.
    explicit HxNodeSelectionDropDown(const QString &nodeClassName = QStringLiteral("HxNode"),
                                     bool showNoneItem = false, QWidget *parent = nullptr);
    ~HxNodeSelectionDropDown() override;

    QString getNodeClassName() const;

    // Lists these nodes in this order, under their labels (nodes of other
    // classes, nulls and repeats are left out; deleted nodes drop out). The
    // selected node stays selected when it is listed again, else there is
    // no selection.
    void setNodes(const HxNodeList &nodes);
    HxNodeList getNodes() const;

    // A node that is not listed (or null) leaves nothing selected.
    void setSelectedNode(HxNode *node);
    HxNode *getSelectedNode() const;

    QComboBox *comboBox() const;

Q_SIGNALS:
    void nodeSelectionChanged();

private:
    struct Private;
    Private *d;
};
