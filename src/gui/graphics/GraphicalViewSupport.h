#pragma once

// What several plan views share: legend entries for dependency lines and
// chart series, and the default view rectangle along a calendar axis.

#include "gui/graphics/Legend.h"

#include <QPen>
#include <QRectF>
#include <QString>

#include <functional>

namespace hl::charts {
class TimeSeriesChart;
} // namespace hl::charts
namespace hl::date {
class Date;
} // namespace hl::date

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

// The date at a horizontal scene coordinate of the axis; not-a-date outside it.
date::Date GetDateAt(const CalendarAxis& axis, double coordinate);
// The text of the date at a fraction of the valid date range, for the
// horizontal labels of charts laid over a calendar axis.
std::function<QString(double)> MakeChartDateFormatter();

} // namespace hl::gui
