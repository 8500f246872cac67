/*
 * Gives a numeric property a float interface: setters widen to the double accessors of
 * HxNumericProperty, getters narrow their results back, and constrain() fits a value to float's
 * range and precision.
 */
#include "hxfloatproperty.h"

#include <algorithm>
#include <cfloat>

HxFloatProperty::HxFloatProperty(const QString &name, const QString &label) : HxNumericProperty(name, label) {}

HxFloatProperty::~HxFloatProperty() = default;

float HxFloatProperty::getValue() const
{
    return float(getDoubleValue());
}

void HxFloatProperty::setValue(float value)
{
    setDoubleValue(value);
}

float HxFloatProperty::getDefaultValue() const
{
    return float(getDoubleDefaultValue());
}

void HxFloatProperty::setDefaultValue(float value)
{
    setDoubleDefaultValue(value);
}

float HxFloatProperty::getMin() const
{
    return float(getDoubleMin());
}

float HxFloatProperty::getMax() const
{
    return float(getDoubleMax());
}

void HxFloatProperty::setMinMax(float min, float max)
{
    setDoubleMinMax(min, max);
}

bool HxFloatProperty::isMappable() const
{
    return m_mappable;
}

void HxFloatProperty::setIsMappable(bool mappable)
{
    m_mappable = mappable;
}

double HxFloatProperty::constrain(double value) const
{
    // Kept inside float's range so that storing never makes an infinity.
    value = std::min(std::max(HxNumericProperty::constrain(value), double(-FLT_MAX)), double(FLT_MAX));
    // Rounds to float precision, so a value returned from here survives the cast in getValue()
    // unchanged: 0.1 becomes about 0.10000000149. NaN passes both bounds above and stays NaN.
    return double(float(value));
}
