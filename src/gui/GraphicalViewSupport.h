#pragma once

// What several plan views share: legend entries for dependency lines and
// chart series, and the default view rectangle along a calendar axis.

#include "gui/Legend.h"

#include <QPen>
#include <QRectF>

namespace hl::charts {
class TimeSeriesChart;
} // namespace hl::charts

namespace hl::gui {

class CalendarAxis;

// The red pixel-wide pen of dependency lines in the style.
QPen MakeDependencyPen(Qt::PenStyle style);
// Hard, material and soft dependencies as solid, dashed and dotted red lines.
Legend::Items MakeDependencyLegendItems();

// One entry per series of the chart, in order, named after the series: its
// line when it draws one, else its fill when it has one; a series with
// neither gets no entry.
Legend::Items MakeSeriesLegendItems(const charts::TimeSeriesChart& chart);

// The open project's time span (widened by the root task's planned and
// actual times; one year from the start when it has no length) with the
// axis' margins along the axis, and from to to across it.
QRectF MakeDefaultTimeRect(const CalendarAxis& axis, double from, double to);

} // namespace hl::gui
