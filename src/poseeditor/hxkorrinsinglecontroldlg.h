#pragma once

#include <hxbasicdialog.h>
#include <hxnodelist.h>

#include <QtCore/QStringList>

class BasePntData;
class HxNode;
class HxNumericProperty;
class HxProperty;

// The channel keys the control dialogs offer for a node, in groups of
// rotation, translation and scale divided by "-".
QStringList nodeControlKeys();

// Maps one mouse control of a node point or a property point: the property
// it drives, its direction and its size in pixels.
class HxKorrinSingleControlDlg : public HxBasicDialog
{
    Q_OBJECT
public:
    HxKorrinSingleControlDlg(BasePntData *point, int control, QWidget *parent = nullptr);
    ~HxKorrinSingleControlDlg() override;

    void setNodes(const HxNodeList &nodes);
    void setSelectedNode(HxNode *node);
    HxNode *getSelectedNode() const;
    void setSelectedProperty(HxProperty *property);
    // The selected property when it is numeric, else null.
    HxNumericProperty *getSelectedProperty() const;
    void setLabel(const QString &label);
    QString getLabel() const;
    void setPositive(bool positive);
    bool isPositive() const;
    // -1 (not set) is shown as 300 and 300 handed back as -1.
    void setSize(int size);
    int getSize() const;

private Q_SLOTS:
    void handleNodeSelectionChanged();
    void handlePropertySelectionChanged();
    void handleLabelItemChanged(const QString &label);
    void handleLabelTextChanged(const QString &text);
    void updateOptions();

private:
    struct Private;
    Private *d;
};
