#pragma once

#include "hxglobal.h"
#include "hxnumericproperty.h"

// A single-precision numeric property (channels, morph values). New float
// properties have value and default 0, range [0, 1], and are not clamped.
class HXCORE_EXPORT HxFloatProperty : public HxNumericProperty
{
    Q_OBJECT
public:
    explicit HxFloatProperty(const QString &name = QString(), const QString &label = QString());
    ~HxFloatProperty() override;

    float getValue() const;
    void setValue(float value);
    float getDefaultValue() const;
    void setDefaultValue(float value);
    float getMin() const;
    float getMax() const;
    void setMinMax(float min, float max);

    // Whether mouse controls may drive this property when it is found by label.
    virtual bool isMappable() const;
    void setIsMappable(bool mappable);

protected:
    double constrain(double value) const override;

private:
    bool m_mappable = true;
};
