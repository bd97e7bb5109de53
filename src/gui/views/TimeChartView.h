#pragma once

#include "gui/graphics/GraphicalView.h"

#include "charts/TimeSeriesChart.h"

#include <QPointer>

#include <memory>

namespace hl::gui {

class CalendarAxis;
class ValueAxis;

// The base of the views that draw one chart item over time: a calendar axis
// along x, a value axis with larger values upward, the chart's series in
// the legend and the project's time span as the default view.
class TimeChartView : public GraphicalView {
    Q_OBJECT

public:
    TimeChartView(DocumentViewManager& manager, const boost::uuids::uuid& classId);

    CalendarAxis& GetCalendarAxis() const { return *m_calendarAxis; }
    ValueAxis& GetValueAxis() const { return *m_valueAxis; }
    charts::TimeSeriesChart* GetChart() const { return m_chart; }

    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    bool SupportsActiveFilter() const override { return true; }
    date::Date GetDateAtCoordinate(double coordinate) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;

protected:
    // The axes read the view's settings: the derived view's constructor
    // makes them, once the settings can be reached.
    void CreateAxes();
    // A chart over the unit square with date labels and a hover cursor.
    static std::unique_ptr<charts::TimeSeriesChart> MakeChart();
    // The active filter with its cached sets up to date; null for none.
    const presentation::Filter* GetUpdatedFilter() const;
    // The scene takes the chart; the view keeps a pointer to it.
    void AddChart(QGraphicsScene& scene, std::unique_ptr<charts::TimeSeriesChart> chart);
    void ForgetChart() { m_chart = nullptr; }

private:
    CalendarAxis* m_calendarAxis = nullptr;
    ValueAxis* m_valueAxis = nullptr;
    // The scene owns the chart and deletes it when it is cleared.
    QPointer<charts::TimeSeriesChart> m_chart;
};

} // namespace hl::gui
