/*
 * Puts an integer interface over the double storage of HxNumericProperty. Setters pass ints down
 * as doubles and getters round back with lround.
 */
#include "hxintproperty.h"

#include <algorithm>
#include <climits>
#include <cmath>

HxIntProperty::HxIntProperty(const QString &name, const QString &label) : HxNumericProperty(name, label)
{
    // Sets the starting range through the same double call that setMinMax uses.
    setDoubleMinMax(0, 100);
}

HxIntProperty::~HxIntProperty() = default;

int HxIntProperty::getValue() const
{
    return int(std::lround(getDoubleValue()));
}

void HxIntProperty::setValue(int value)
{
    setDoubleValue(value);
}

int HxIntProperty::getDefaultValue() const
{
    return int(std::lround(getDoubleDefaultValue()));
}

void HxIntProperty::setDefaultValue(int value)
{
    setDoubleDefaultValue(value);
}

int HxIntProperty::getMin() const
{
    return int(std::lround(getDoubleMin()));
}

int HxIntProperty::getMax() const
{
    return int(std::lround(getDoubleMax()));
}

void HxIntProperty::setMinMax(int min, int max)
{
    setDoubleMinMax(min, max);
}

// Rounds before handing over to the base class, so the base rule sees a whole number: 2.5 goes on
// as 3, -2.5 as -3.
double HxIntProperty::constrain(double value) const
{
    // Inside int's range first, so that rounding cannot overflow.
    value = std::min(std::max(value, double(INT_MIN)), double(INT_MAX));
    value = double(std::lround(value));
    return HxNumericProperty::constrain(value);
}
