#pragma once

#include "hxglobal.h"
#include "hxsliderbase.h"

// A slider for whole numbers (see HxSliderBase). Without a range of its own
// it holds and returns any value it is given.
class HXCORE_EXPORT HxIntSlider : public HxSliderBase
{
    Q_OBJECT
public:
    explicit HxIntSlider(QWidget *parent = nullptr, const QString &name = QString());
    ~HxIntSlider() override;

    int getValue() const;
    void setRange(int min, int max);
    void setMin(int min);
    void setMax(int max);
    // The bounds; an open side answers the extreme of int.
    int getMin() const;
    int getMax() const;

public Q_SLOTS:
    void setValue(int value);

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void emitValueChanged() override;
};
