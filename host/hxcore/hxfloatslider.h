#pragma once

#include "hxglobal.h"
#include "hxsliderbase.h"

// A slider for single-precision values (see HxSliderBase). Without a range
// of its own it holds and returns any value it is given.
class HXCORE_EXPORT HxFloatSlider : public HxSliderBase
{
    Q_OBJECT
public:
    explicit HxFloatSlider(QWidget *parent = nullptr);
    ~HxFloatSlider() override;

    float getValue() const;
    void setRange(float min, float max);
    void setMin(float min);
    void setMax(float max);
    // The bounds; an open side answers the extreme of float.
    float getMin() const;
    float getMax() const;

public Q_SLOTS:
    void setValue(float value);

Q_SIGNALS:
    void valueChanged(float value);

protected:
    void emitValueChanged() override;
};
