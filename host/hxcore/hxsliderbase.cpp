/*
 * Keeps one number in step between a slider track and a text field. Dragging, typing and the
 * setters all end in Private::apply, which normalizes the number, stores it, refreshes both
 * widgets and reports a change last. The track knows integer positions only, so a span of values
 * is mapped onto its steps, and that span must be brought up to date before a position is worked
 * out. While the code itself moves the track, a counter keeps the widgets' signals from coming
 * back as user input.
 */
#include "hxsliderbase.h"

#include "hxuimetrics_p.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <cmath>
#include <limits>

namespace {
const int floatTrackSteps = 1000;
}

struct HxSliderBase::Private
{
    HxSliderBase *q = nullptr;
    QSlider *track = nullptr;
    QLineEdit *field = nullptr;
    bool integral = false;
    double value = 0.0;
    bool hasMin = false;
    bool hasMax = false;
    double min = 0.0;
    double max = 0.0;
    // A range by itself only shapes the track; values outside it are cut off just when this is
    // set.
    bool clamped = false;
    double sensitivity = 1.0;
    bool showLabel = true;
    bool textEditable = false;
    bool indeterminate = false;
    QString indeterminateText;
    // The span the track covers: the range, or without one a span around
    // the value, fixed while the user drags so the track does not move away.
    double trackLow = 0.0;
    double trackHigh = 100.0;
    // Above zero while the code changes the widgets. It is a counter and not a flag, so nested
    // updates cannot lift the guard too early.
    int updating = 0;

    double normalized(double v) const
    {
        // Values are kept as precise as the subclass's type, so that setting
        // the value just read back is no change.
        const double limit = std::numeric_limits<float>::max();
        if (integral)
            v = std::round(v);
        else
            v = double(float(qBound(-limit, v, limit)));
        // Clamping follows the rounding, so rounding cannot push the result past a bound.
        if (clamped && hasMin && v < min)
            v = min;
        if (clamped && hasMax && v > max)
            v = max;
        return v;
    }

    // Whole numbers get one step per unit where the span allows: 0 to 10 gives 10 steps. Spans
    // below 1 or above 100000 use the fixed count.
    int trackSteps() const
    {
        if (integral) {
            const double span = trackHigh - trackLow;
            if (span >= 1.0 && span <= 100000.0)
                return int(span);
        }
        return floatTrackSteps;
    }

    void updateTrackSpan()
    {
        const double minimumSpan = integral ? 100.0 : 1.0;
        if (hasMin && hasMax) {
            trackLow = min;
            trackHigh = max;
        } else if (hasMin) {
            // With only a minimum the far end is placed so that the value sits mid-track, but
            // never nearer than the minimum span. For whole numbers, minimum 0 and value 80 give 0
            // to 160, while value 20 gives 0 to 100.
            trackLow = min;
            trackHigh = qMax(trackLow + minimumSpan, 2.0 * value - min);
        } else if (hasMax) {
            trackHigh = max;
            trackLow = qMin(trackHigh - minimumSpan, 2.0 * value - max);
        } else {
            trackLow = qMin(0.0, 2.0 * value);
            trackHigh = qMax(2.0 * value, trackLow + minimumSpan);
        }
        const int steps = trackSteps();
        // setRange may pull the slider's position into the new limits and so emit valueChanged,
        // which must not alter the value.
        ++updating;
        track->setRange(0, steps);
        const double span = trackHigh - trackLow;
        // Sensitivity is in value units and is converted to track steps: 1.0 on a fractional range
        // of 0 to 100 is 1 / 100 * 1000 = 10 steps. The result is raised to at least 1 so the
        // arrow keys still move the track.
        const int single = span > 0.0 ? int(std::lround(sensitivity / span * steps)) : 1;
        track->setSingleStep(qMax(1, single));
        track->setPageStep(qMax(1, steps / 10));
        --updating;
    }

    int positionOf(double v) const
    {
        const double span = trackHigh - trackLow;
        // Equal bounds leave no span to divide by, so the handle rests at the start.
        if (!(span > 0.0))
            return 0;
        const int steps = trackSteps();
        // An unclamped value outside the span pins the handle to the nearer end.
        return int(std::lround(qBound(0.0, (v - trackLow) / span, 1.0) * steps));
    }

    double valueAt(int position) const
    {
        return trackLow + (trackHigh - trackLow) * double(position) / double(trackSteps());
    }

    QString format(double v) const
    {
        return integral ? QString::number(qint64(v)) : QString::number(v, 'g', 6);
    }

    void showValue(bool moveTrack)
    {
        ++updating;
        if (moveTrack)
            track->setValue(positionOf(value));
        field->setText(indeterminate ? indeterminateText : format(value));
        field->setCursorPosition(0);
        --updating;
    }

    void updateFieldVisibility()
    {
        field->setVisible(showLabel || textEditable);
        field->setReadOnly(!textEditable);
    }

    // fromTrack: the user moved the track, which stays where it is.
    void apply(double v, bool fromTrack)
    {
        // NaN and infinity are dropped; the field is rewritten so that it shows the kept value
        // again.
        if (!std::isfinite(v)) {
            showValue(false);
            return;
        }
        v = normalized(v);
        const bool changed = (v != value);
        value = v;
        // With both bounds set the span does not depend on the value, so only an open side needs
        // it worked out again.
        if (!fromTrack && !(hasMin && hasMax))
            updateTrackSpan();
        showValue(!fromTrack);
        // Emitted after value and widgets agree, so a listener that reads the slider sees the new
        // state.
        if (changed)
            q->emitValueChanged();
    }
};

HxSliderBase::HxSliderBase(QWidget *parent, bool integral)
    : QWidget(parent)
    , d(new Private)
{
    d->q = this;
    d->integral = integral;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(HxUiMetrics::layoutSpacing(this));
    d->track = new QSlider(Qt::Horizontal, this);
    d->track->setObjectName(QStringLiteral("HxSliderTrack"));
    layout->addWidget(d->track, 1);
    d->field = new QLineEdit(this);
    d->field->setObjectName(QStringLiteral("HxSliderText"));
    d->field->setFixedWidth(d->field->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 8);
    d->field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(d->field);
    setMinimumHeight(HxUiMetrics::controlHeight(this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(d->track, &QSlider::valueChanged, this, [this](int position) {
        if (d->updating > 0)
            return;
        // Cleared before apply so that the field shows the number again.
        d->indeterminate = false;
        d->apply(d->valueAt(position), true);
    });
    connect(d->field, &QLineEdit::editingFinished, this, [this]() {
        if (d->updating > 0 || !d->textEditable)
            return;
        const QString text = d->field->text().trimmed();
        // Editing can finish by mere loss of focus; the untouched placeholder is then not taken as
        // input.
        if (d->indeterminate && text == d->indeterminateText.trimmed())
            return;
        bool ok = false;
        double v = QLocale().toDouble(text, &ok);
        if (!ok)
            v = text.toDouble(&ok);
        if (!ok) {
            d->showValue(false);
            return;
        }
        d->indeterminate = false;
        d->apply(v, false);
    });
    d->updateTrackSpan();
    d->updateFieldVisibility();
    d->showValue(true);
}

HxSliderBase::~HxSliderBase()
{
    // The child widgets outlive d, as QWidget deletes them later, so their handlers must be cut
    // off before d goes.
    d->track->disconnect(this);
    d->field->disconnect(this);
    delete d;
}

double HxSliderBase::getDoubleValue() const
{
    return d->value;
}

void HxSliderBase::setDoubleValue(double value)
{
    d->apply(value, false);
}

void HxSliderBase::setDoubleRange(double min, double max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    if (min > max)
        std::swap(min, max);
    d->hasMin = d->hasMax = true;
    d->min = min;
    d->max = max;
    d->updateTrackSpan();
    // Runs the current value through the new bounds; if clamping moves it, the change is reported.
    d->apply(d->value, false);
}

// A bound on its own leaves the other side open; one that passes the other
// bound moves it along, so the range never turns inside out.
void HxSliderBase::setDoubleMin(double min)
{
    if (!std::isfinite(min))
        return;
    d->hasMin = true;
    d->min = min;
    // With 0 to 10, a new minimum of 15 gives 15 to 15.
    if (d->hasMax && d->max < min)
        d->max = min;
    d->updateTrackSpan();
    d->apply(d->value, false);
}

void HxSliderBase::setDoubleMax(double max)
{
    if (!std::isfinite(max))
        return;
    d->hasMax = true;
    d->max = max;
    if (d->hasMin && d->min > max)
        d->min = max;
    d->updateTrackSpan();
    d->apply(d->value, false);
}

void HxSliderBase::clearRange()
{
    d->hasMin = d->hasMax = false;
    d->updateTrackSpan();
    d->showValue(true);
}

bool HxSliderBase::hasRange() const
{
    return d->hasMin && d->hasMax;
}

double HxSliderBase::getDoubleMin() const
{
    // An open side reads as the lowest finite double.
    return d->hasMin ? d->min : -std::numeric_limits<double>::max();
}

double HxSliderBase::getDoubleMax() const
{
    return d->hasMax ? d->max : std::numeric_limits<double>::max();
}

void HxSliderBase::setClamped(bool clamped)
{
    if (clamped == d->clamped)
        return;
    d->clamped = clamped;
    d->apply(d->value, false);
}

bool HxSliderBase::isClamped() const
{
    return d->clamped;
}

void HxSliderBase::setSensitivity(double sensitivity)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(sensitivity > 0.0) || !std::isfinite(sensitivity))
        return;
    d->sensitivity = sensitivity;
    d->updateTrackSpan();
    d->showValue(true);
}

double HxSliderBase::getSensitivity() const
{
    return d->sensitivity;
}

void HxSliderBase::setShowLabel(bool show)
{
    d->showLabel = show;
    d->updateFieldVisibility();
}

bool HxSliderBase::isLabelShown() const
{
    return d->showLabel;
}

void HxSliderBase::setTextEditable(bool editable)
{
    d->textEditable = editable;
    d->updateFieldVisibility();
}

bool HxSliderBase::isTextEditable() const
{
    return d->textEditable;
}

// Changes the text only: value and handle stay, and setDoubleValue does not end this state, while
// a drag or a valid typed number does.
void HxSliderBase::setIndeterminate(bool indeterminate, const QString &text)
{
    d->indeterminate = indeterminate;
    d->indeterminateText = text;
    d->showValue(false);
}

bool HxSliderBase::isIndeterminate() const
{
    return d->indeterminate;
}

QSlider *HxSliderBase::trackWidget() const
{
    return d->track;
}

QLineEdit *HxSliderBase::textField() const
{
    return d->field;
}
