/*
 * Gives HxSliderBase, which works in doubles, an int interface. Setters widen ints to double
 * without loss, and getters come back through toInt, as does the value that emitValueChanged
 * sends.
 */
#include "hxintslider.h"

#include <limits>

namespace {
// Saturates instead of casting blindly, because converting a double outside int's range is
// undefined. 1e12 gives 2147483647; within range the fraction is dropped, so 2.9 gives 2.
int toInt(double v)
{
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}
} // namespace

HxIntSlider::HxIntSlider(QWidget *parent, const QString &name)
    : HxSliderBase(parent, true)
{
    if (!name.isEmpty())
        setObjectName(name);
}

HxIntSlider::~HxIntSlider() = default;

int HxIntSlider::getValue() const
{
    return toInt(getDoubleValue());
}

void HxIntSlider::setValue(int value)
{
    setDoubleValue(value);
}

void HxIntSlider::setRange(int min, int max)
{
    setDoubleRange(min, max);
}

void HxIntSlider::setMin(int min)
{
    setDoubleMin(min);
}

void HxIntSlider::setMax(int max)
{
    setDoubleMax(max);
}

int HxIntSlider::getMin() const
{
    return toInt(getDoubleMin());
}

int HxIntSlider::getMax() const
{
    return toInt(getDoubleMax());
}

void HxIntSlider::emitValueChanged()
{
    Q_EMIT valueChanged(getValue());
}
