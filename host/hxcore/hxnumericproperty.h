#pragma once

#include "hxglobal.h"
#include "hxproperty.h"

// A property with a numeric value, a default and a (min, max) range. The
// range limits the value only while the property is clamped; an unclamped
// property takes any finite value. Non-finite values are refused.
//
// Every change of the value goes through one place, which tells the open
// undo hold (HxUndoStackHold) the old and the new value.
//
// An alias of a numeric property answers the target's value, default, range
// and clamp state, and writes values through to the target.
class HXCORE_EXPORT HxNumericProperty : public HxProperty
{
    Q_OBJECT
public:
    explicit HxNumericProperty(const QString &name = QString(), const QString &label = QString());
    ~HxNumericProperty() override;

    virtual double getDoubleValue() const;
    virtual void setDoubleValue(double value);
    virtual double getDoubleDefaultValue() const;
    virtual void setDoubleDefaultValue(double value);
    virtual double getDoubleMin() const;
    virtual double getDoubleMax() const;
    // Turning the clamp on or narrowing the range of a clamped property moves
    // the value into the range.
    virtual void setDoubleMinMax(double min, double max);
    virtual bool isClamped() const;
    virtual void setIsClamped(bool clamped);

    // The target when this is an alias of a numeric property, else null.
    HxNumericProperty *getNumericAliasTarget() const;
    void setAliasTarget(HxProperty *target) override;

protected:
    // Brings a value into the property's domain: the subclass's rounding, then
    // the range when clamped. Called for every value written.
    virtual double constrain(double value) const;
    // The range in ascending order (the stored pair may be reversed).
    void getOrderedRange(double &low, double &high) const;

private:
    friend class HxUndoStack;
    // The one place the value changes: records (old, new) into the open hold
    // when record is true, stores, emits currentValueChanged.
    void writeValue(double value, bool record);

    struct Private;
    Private *d;
};
