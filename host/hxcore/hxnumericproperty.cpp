/*
 * Holds a double with its default, range and clamp flag. New values pass through constrain and
 * then writeValue, which stores them, records undo and emits the change. The getters and
 * setDoubleValue first look for a numeric alias target and forward to it, so a chain of aliases is
 * followed one link at a time.
 */
#include "hxnumericproperty.h"

#include "hxundostack.h"

#include <QtCore/QMetaObject>

#include <algorithm>
#include <cmath>

struct HxNumericProperty::Private
{
    double value = 0.0;
    double defaultValue = 0.0;
    double min = 0.0;
    double max = 1.0;
    bool clamped = false;
    QMetaObject::Connection aliasConnection;
};

HxNumericProperty::HxNumericProperty(const QString &name, const QString &label)
    : HxProperty(name, label), d(new Private)
{
}

HxNumericProperty::~HxNumericProperty()
{
    delete d;
}

HxNumericProperty *HxNumericProperty::getNumericAliasTarget() const
{
    return qobject_cast<HxNumericProperty *>(getAliasTarget());
}

void HxNumericProperty::setAliasTarget(HxProperty *target)
{
    HxProperty::setAliasTarget(target);
    // Dropping the earlier connection keeps a retargeted alias from relaying the old target's
    // changes. Before the first target the connection is empty and this does nothing.
    disconnect(d->aliasConnection);
    if (HxNumericProperty *numeric = getNumericAliasTarget())
        d->aliasConnection = connect(numeric, &HxProperty::currentValueChanged, this, &HxProperty::currentValueChanged);
}

double HxNumericProperty::getDoubleValue() const
{
    if (const HxNumericProperty *target = getNumericAliasTarget())
        return target->getDoubleValue();
    return d->value;
}

void HxNumericProperty::setDoubleValue(double value)
{
    if (HxNumericProperty *target = getNumericAliasTarget()) {
        target->setDoubleValue(value);
        return;
    }
    if (!std::isfinite(value))
        return;
    writeValue(constrain(value), true);
}

double HxNumericProperty::getDoubleDefaultValue() const
{
    if (const HxNumericProperty *target = getNumericAliasTarget())
        return target->getDoubleDefaultValue();
    return d->defaultValue;
}

void HxNumericProperty::setDoubleDefaultValue(double value)
{
    if (std::isfinite(value))
        d->defaultValue = value;
}

double HxNumericProperty::getDoubleMin() const
{
    if (const HxNumericProperty *target = getNumericAliasTarget())
        return target->getDoubleMin();
    return d->min;
}

double HxNumericProperty::getDoubleMax() const
{
    if (const HxNumericProperty *target = getNumericAliasTarget())
        return target->getDoubleMax();
    return d->max;
}

void HxNumericProperty::setDoubleMinMax(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    d->min = min;
    d->max = max;
    // With the base constrain, a clamped value of 8 becomes 5 when the range changes from 0..10 to
    // 0..5, and that move is recorded and signalled like any other change.
    if (d->clamped)
        writeValue(constrain(d->value), true);
}

bool HxNumericProperty::isClamped() const
{
    if (const HxNumericProperty *target = getNumericAliasTarget())
        return target->isClamped();
    return d->clamped;
}

void HxNumericProperty::setIsClamped(bool clamped)
{
    d->clamped = clamped;
    if (clamped)
        writeValue(constrain(d->value), true);
}

void HxNumericProperty::getOrderedRange(double &low, double &high) const
{
    // The pair is stored as given, so a range set as (10, 0) yields low 0 and high 10 here.
    low = std::min(d->min, d->max);
    high = std::max(d->min, d->max);
}

double HxNumericProperty::constrain(double value) const
{
    if (!d->clamped)
        return value;
    double low, high;
    getOrderedRange(low, high);
    return std::min(std::max(value, low), high);
}

// The calls in this class pass true for record; as a friend, HxUndoStack can also write without
// recording.
void HxNumericProperty::writeValue(double value, bool record)
{
    // Writing the value already held neither records nor emits. The finite test also catches a bad
    // result from an overriding constrain.
    if (value == d->value || !std::isfinite(value))
        return;
    // The old value has to be read before the store, because the undo record needs both. The
    // signal comes last, so slots already read the new value.
    const double old = d->value;
    d->value = value;
    if (record)
        HxUndoStack::instance()->recordValueChange(this, old, value);
    emit currentValueChanged();
}
