#pragma once

#include "hxglobal.h"
#include "hxnumericproperty.h"

// An integer property. Values written as doubles are rounded to the nearest
// integer (halves away from zero). New int properties have value and default
// 0, range [0, 100], and are not clamped.
class HXCORE_EXPORT HxIntProperty : public HxNumericProperty
{
    Q_OBJECT
public:
    explicit HxIntProperty(const QString &name = QString(), const QString &label = QString());
    ~HxIntProperty() override;

    int getValue() const;
    void setValue(int value);
    int getDefaultValue() const;
    void setDefaultValue(int value);
    int getMin() const;
    int getMax() const;
    void setMinMax(int min, int max);

protected:
    double constrain(double value) const override;
};
