#pragma once

// What several plan views share: legend entries for dependency lines and
// the default view rectangle along a calendar axis.

#include "gui/Legend.h"

#include <QRectF>

namespace hl::gui {

class CalendarAxis;

// Hard, material and soft dependencies as solid, dashed and dotted red lines.
Legend::Items MakeDependencyLegendItems();

// The open project's time span (widened by the root task's planned and
// actual times; one year from the start when it has no length) with the
// axis' margins along the axis, and from to to across it.
QRectF MakeDefaultTimeRect(const CalendarAxis& axis, double from, double to);

} // namespace hl::gui
