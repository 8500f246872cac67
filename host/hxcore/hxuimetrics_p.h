#pragma once

// Layout metrics of the host style for the SDK's own widgets. Internal, not
// part of the SDK surface.

#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace HxUiMetrics {

// The host's standard layout margin and spacing, asked of the widget's style
// as plug-in code does; a style without the host metrics answers 0, which
// would glue widgets together, so a small default stands in.
inline int layoutSpacing(const QWidget *widget)
{
    const QStyle *s = widget ? widget->style() : nullptr;
    const int value = s ? s->pixelMetric(QStyle::PixelMetric(0xF0000000), nullptr, nullptr) : 0;
    return value > 0 ? value : 4;
}

// The host's control height (combos, edits, sliders).
inline int controlHeight(const QWidget *widget)
{
    const QStyle *s = widget ? widget->style() : nullptr;
    const int value = s ? s->pixelMetric(QStyle::PixelMetric(0xF0000001), nullptr, nullptr) : 0;
    return value > 0 ? value : 22;
}

} // namespace HxUiMetrics
