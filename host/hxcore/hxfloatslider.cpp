/*
 * Puts a float interface over the double-valued HxSliderBase: setters widen, getters narrow
 * through toFloat().
 */
#include "hxfloatslider.h"

#include <limits>

namespace {
// Saturates, since casting a double beyond float's range is undefined: 1e300 gives the largest
// float. NaN fails both comparisons and reaches the plain cast.
float toFloat(double v)
{
    if (v <= -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::max();
    if (v >= double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::max();
    return float(v);
}
} // namespace

HxFloatSlider::HxFloatSlider(QWidget *parent)
    : HxSliderBase(parent, false)
{
}

HxFloatSlider::~HxFloatSlider() = default;

float HxFloatSlider::getValue() const
{
    return toFloat(getDoubleValue());
}

void HxFloatSlider::setValue(float value)
{
    setDoubleValue(value);
}

void HxFloatSlider::setRange(float min, float max)
{
    setDoubleRange(min, max);
}

void HxFloatSlider::setMin(float min)
{
    setDoubleMin(min);
}

void HxFloatSlider::setMax(float max)
{
    setDoubleMax(max);
}

float HxFloatSlider::getMin() const
{
    return toFloat(getDoubleMin());
}

float HxFloatSlider::getMax() const
{
    return toFloat(getDoubleMax());
}

// Sends what getValue() returns, so listeners get the saturated float too.
void HxFloatSlider::emitValueChanged()
{
    Q_EMIT valueChanged(getValue());
}
