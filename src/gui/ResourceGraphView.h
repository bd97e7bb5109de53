#pragma once

#include "gui/GraphicalView.h"

#include "charts/TimeSeriesChart.h"

#include "domain/ResourceUsage.h"

#include <QPointer>

#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::gui {

class CalendarAxis;
class ValueAxis;

// The units of each resource and truck type that the filtered tasks and
// hauls use over time, as filled step curves stacked on each other.
class ResourceGraphView : public GraphicalView {
    Q_OBJECT

public:
    explicit ResourceGraphView(DocumentViewManager& manager);
    ~ResourceGraphView() override;

    CalendarAxis& GetCalendarAxis() const { return *m_calendarAxis; }
    ValueAxis& GetValueAxis() const { return *m_valueAxis; }
    charts::TimeSeriesChart* GetChart() const { return m_chart; }
    const domain::ResourceUsage& GetUsage() const { return m_usage; }

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    bool SupportsActiveFilter() const override { return true; }
    date::Date GetDateAtCoordinate(double coordinate) const override;
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;

private:
    CalendarAxis* m_calendarAxis = nullptr;
    ValueAxis* m_valueAxis = nullptr;
    domain::ResourceUsage m_usage {false};
    // The scene owns the chart and deletes it when it is cleared.
    QPointer<charts::TimeSeriesChart> m_chart;
};

// The resources of the usages in natural order of their names, so that the
// stack and the legend keep one order from one rebuild to the next.
std::vector<const domain::Object*> SortByName(const domain::ResourceUsage::Usages& usages);

} // namespace hl::gui
