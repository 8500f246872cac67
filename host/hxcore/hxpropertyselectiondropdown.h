#pragma once

#include "hxglobal.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class HxNode;
class HxProperty;
class QComboBox;

// A drop-down list of one node's properties (its own, then those of its
// modifiers, as the node's property groups give them), narrowed by filters.
// propertySelectionChanged() is emitted synchronously on every change of the
// selected property, whether the user picked it or the API or a deletion
// changed it.
class HXCORE_EXPORT HxPropertySelectionDropDown : public QWidget
{
    Q_OBJECT
public:
    explicit HxPropertySelectionDropDown(QWidget *parent = nullptr);
    ~HxPropertySelectionDropDown() override;

    // Lists the node's properties that pass the filters, with nothing
    // selected. Null lists nothing. The list follows the node's deletion.
    void setNode(HxNode *node);
    HxNode *getNode() const;

    // Filters: transform channels only; numeric properties only; properties
    // that are not hidden only. Changing one lists again and keeps the
    // selected property when it still passes.
    void setTransformOnly(bool on);
    bool isTransformOnly() const;
    void setNumericOnly(bool on);
    bool isNumericOnly() const;
    void setPublicOnly(bool on);
    bool isPublicOnly() const;

    QList<HxProperty *> getProperties() const;

    // A property that is not listed (or null) leaves nothing selected.
    void setSelectedProperty(HxProperty *property);
    void clearPropertySelection();
    HxProperty *getSelectedProperty() const;

    QComboBox *comboBox() const;

Q_SIGNALS:
    void propertySelectionChanged();

private:
    struct Private;
    Private *d;
};
