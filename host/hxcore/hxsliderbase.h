#pragma once

#include "hxglobal.h"

#include <QtWidgets/QWidget>

class QLineEdit;
class QSlider;

// Common part of the host's value sliders: a track and a value field.
//
// - Range: none at first, and then the slider holds any value it is given
//   and hands it back unchanged (the track then spans a range around the
//   value). With a range set the track spans it; values outside it are kept
//   unless the slider is clamped. Values are rounded to the subclass's type
//   (whole numbers, or single precision).
// - The value field shows the value while the label is shown or the text is
//   editable; an editable field takes typed values (Enter or leaving it).
// - setValue of the subclasses announces every change of the value, as user
//   changes do; setting the value it has announces nothing.
// - Indeterminate: the field shows the given text (for a selection whose
//   values differ) until the user sets a value or it is switched off; the
//   value itself is kept.
class HXCORE_EXPORT HxSliderBase : public QWidget
{
    Q_OBJECT
public:
    ~HxSliderBase() override;

    double getDoubleValue() const;
    void setDoubleValue(double value);

    // min and max in either order.
    void setDoubleRange(double min, double max);
    // One bound; the other side stays as it was (open when never set).
    void setDoubleMin(double min);
    void setDoubleMax(double max);
    // Forgets both bounds.
    void clearRange();
    // True when both bounds are set.
    bool hasRange() const;
    // The bounds; an open side answers the extreme of double, so clamping
    // to it changes nothing.
    double getDoubleMin() const;
    double getDoubleMax() const;

    // A clamped slider keeps its value inside its range (when it has one),
    // including the value it has when the clamp or the range is set.
    void setClamped(bool clamped);
    bool isClamped() const;

    // The change of the value per keyboard step on the track.
    void setSensitivity(double sensitivity);
    double getSensitivity() const;

    void setShowLabel(bool show);
    bool isLabelShown() const;
    void setTextEditable(bool editable);
    bool isTextEditable() const;

    void setIndeterminate(bool indeterminate, const QString &text = QString());
    bool isIndeterminate() const;

    // The parts, for layout tweaks and tests.
    QSlider *trackWidget() const;
    QLineEdit *textField() const;

protected:
    // integral: values are whole numbers.
    HxSliderBase(QWidget *parent, bool integral);
    // The subclass announces the new value with its typed signal.
    virtual void emitValueChanged() = 0;

private:
    struct Private;
    Private *d;
};
