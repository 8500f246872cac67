#pragma once

#include <hxbasicdialog.h>
#include <hxnodelist.h>

class NodeBaseData;
class NodeGroupPntData;

// Maps one mouse control of a node-group point: the group's label for it
// and, per member node, the channel, direction and size. The member tree is
// the dialog's result; the "Selected Item" group edits its selected row.
class HxKorrinMultiControlDlg : public HxBasicDialog
{
    Q_OBJECT
public:
    HxKorrinMultiControlDlg(NodeGroupPntData *point, int control, QWidget *parent = nullptr);
    ~HxKorrinMultiControlDlg() override;

    void setGroupLabel(const QString &label);
    QString getGroupLabel() const;
    void setNodes(const HxNodeList &nodes);
    int getItemCount() const;
    // Row index as node label, key, direction and size; false for a bad
    // index (nothing written) or a size that is not a number (400 written).
    bool getItem(int index, QString &nodeLabel, QString &key, bool &positive, int &size) const;
    void setPositive(bool positive);
    void addMemberItem(NodeBaseData *member);

private Q_SLOTS:
    void handleGroupLabelChanged(const QString &text);
    void handleItemSelectionChanged();
    void handleNodeSelectionChanged();
    void handlePropertySelectionChanged();
    void handleLabelItemChanged(const QString &itemText);
    void handleLabelTextChanged(const QString &text);
    void handleDirectionIndexChanged(const QString &text);
    void handleSizeValueChanged(int size);
    void updateOptions();

private:
    struct Private;
    Private *d;
};
