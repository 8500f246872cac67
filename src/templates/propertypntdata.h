#pragma once

#include "basepntdata.h"
#include "mousecontrol.h"

#include <QtCore/QPointer>

#include <array>

class HxNumericProperty;

// One mouse control of a property point: a property of its own node.
struct PropertyControl
{
    // The label of the node that owns the property; "Figure" stands for the
    // skeleton, empty for any node.
    QString nodeLabel;
    // The property's internal name.
    QString propertyName;
    bool positive = true;
    int size = -1;
    QPointer<HxNumericProperty> property;
};

// A point whose four mouse controls each drive a property of their own.
class PropertyPntData : public BasePntData
{
public:
    PropertyPntData();
    explicit PropertyPntData(const QPoint &pos);
    ~PropertyPntData() override;

    PropertyControl &control(int m) { return controls[m - 1]; }
    const PropertyControl &control(int m) const { return controls[m - 1]; }

    bool edit(const QSize &templateSize, const QPoint &pos) override;
    bool editControl(int control, HxNode *node) override;
    bool clearControl(int control) override;
    bool writeData(IHxJsonIO *writer, const QString &memberName) const override;
    PointType getType() const override { return PropertyPnt; }

    std::array<QString, MouseControl::Count> controlLabels;
    std::array<PropertyControl, MouseControl::Count> controls;
};
