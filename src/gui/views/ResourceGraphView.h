#pragma once

#include "gui/views/TimeChartView.h"

#include "domain/ResourceUsage.h"

#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::gui {

// The units of each resource and truck type that the filtered tasks and
// hauls use over time, as filled step curves stacked on each other.
class ResourceGraphView : public TimeChartView {
    Q_OBJECT

public:
    explicit ResourceGraphView(DocumentViewManager& manager);
    ~ResourceGraphView() override;

    const domain::ResourceUsage& GetUsage() const { return m_usage; }

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;

private:
    domain::ResourceUsage m_usage {false};
};

// The resources of the usages in natural order of their names, so that the
// stack and the legend keep one order from one rebuild to the next.
std::vector<const domain::Object*> SortByName(const domain::ResourceUsage::Usages& usages);

} // namespace hl::gui
