#pragma once

#include "gui/views/TimeChartView.h"

#include "presentation/PolygonAmountCalculator.h"

#include <memory>

namespace hl::charts {
class TimeSeries;
}
namespace hl::presentation {
class Chart;
}

namespace hl::gui {

// One chart definition over time: the planned and actual amounts and
// hauls that fall inside the chart's areas, as rates or running totals,
// each kind as a total line over its materials stacked as filled bands.
class ChartView : public TimeChartView {
    Q_OBJECT

public:
    using Calculator = presentation::PolygonAmountCalculator;

    explicit ChartView(DocumentViewManager& manager);
    ~ChartView() override;

    presentation::Chart* GetDefinition() const { return m_definition; }
    double GetMinValue() const { return m_minValue; }
    double GetMaxValue() const { return m_maxValue; }

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;

private:
    Calculator::Data CollectAmounts(const Calculator& calculator, bool actual) const;
    Calculator::Data CollectHauls(const Calculator& calculator, bool includeFacility) const;
    Calculator::Data CollectActualHauls(const Calculator& calculator) const;
    std::unique_ptr<charts::TimeSeries> MakeSeries(const Calculator::Rates& rates, bool actual);
    void AddSeries(charts::TimeSeriesChart& chart, const Calculator::Data& data, bool actual, bool hauls);

    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    presentation::Chart* m_definition = nullptr;
};

} // namespace hl::gui
