/*
 * Shows a chart over time, with a calendar axis across and a reversed value axis down. CreateAxes
 * must run before dates or the default rectangle are asked for, as both dereference the axes; a
 * chart from MakeChart reaches the scene and the legend through AddChart.
 */
#include "gui/views/TimeChartView.h"

#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/ValueAxis.h"

#include "presentation/Filter.h"

#include <QGraphicsScene>

namespace hl::gui {

TimeChartView::TimeChartView(DocumentViewManager& manager, const boost::uuids::uuid& classId)
    : GraphicalView(manager, classId, SceneFeature | LegendFeature)
{
}

void TimeChartView::CreateAxes()
{
    m_calendarAxis = new CalendarAxis(this);
    SetHorizontalAxis(m_calendarAxis);
    m_valueAxis = new ValueAxis(this);
    m_valueAxis->SetReversed(true);
    SetVerticalAxis(m_valueAxis);
}

date::Date TimeChartView::GetDateAtCoordinate(double coordinate) const
{
    return GetDateAt(*m_calendarAxis, coordinate);
}

Legend::Items TimeChartView::MakeLegendItems() const
{
    return m_chart ? MakeSeriesLegendItems(*m_chart) : Legend::Items();
}

QRectF TimeChartView::GetDefaultViewRect() const
{
    // The chart's geometry spans 0 to 1 vertically, so a margin ratio of 0.1 shows -0.1 to 1.1.
    const double margin = m_valueAxis->GetMarginRatio();
    return MakeDefaultTimeRect(*m_calendarAxis, -margin, 1.0 + margin);
}

std::unique_ptr<charts::TimeSeriesChart> TimeChartView::MakeChart()
{
    auto chart = std::make_unique<charts::TimeSeriesChart>();
    chart->SetXFormatter(MakeChartDateFormatter());
    chart->SetCursorMode(1);
    chart->setGeometry(QRectF(0.0, 0.0, 1.0, 1.0));
    return chart;
}

// Null when no filter is active, so callers have to check.
const presentation::Filter* TimeChartView::GetUpdatedFilter() const
{
    const presentation::Filter* filter = GetActiveFilter();
    if (filter) {
        filter->Update(false);
    }
    return filter;
}

void TimeChartView::AddChart(QGraphicsScene& scene, std::unique_ptr<charts::TimeSeriesChart> chart)
{
    // Taken before release() empties the pointer; from addItem on the scene owns the chart and
    // m_chart only refers to it.
    m_chart = chart.get();
    scene.addItem(chart.release());
}

} // namespace hl::gui
