/*
 * Turns the tasks and hauls of a project into the time series of one chart definition. UpdateScene
 * drives it: the Collect methods feed amounts with their stations and times to a Calculator, which
 * fills a Data with rates per material and in total, and AddSeries makes the lines and bands of
 * each Data through MakeSeries. The value range is shared state: UpdateScene resets it, each
 * MakeSeries call widens it, and the axis takes it once the last series is made. The Collect
 * methods and MakeSeries use the project and m_definition unchecked and count on UpdateScene
 * having found both.
 */
#include "gui/views/ChartView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Collator.h"
#include "gui/framework/DateText.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/ValueAxis.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "domain/ActualHaul.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskSegment.h"
#include "presentation/Chart.h"
#include "presentation/ChartViewSettings.h"
#include "presentation/Filter.h"
#include "presentation/Settings.h"
#include "utils/Numeric.h"

#include <QGraphicsScene>
#include <QLocale>

#include <algorithm>

namespace hl::gui {

namespace {

// One part of a task's amount with the time in which it is placed; both
// dates not-a-date when the part has no timing.
struct TimedAmount {
    double startStation = 0.0;
    double endStation = 0.0;
    double amount = 0.0;
    date::Date start;
    date::Date finish;
};

// When the planned work passes the station; not-a-date when it never does.
date::Date GetPlannedTimeAt(const std::vector<domain::TaskSegment>& segments, double station)
{
    // The first segment with a valid time decides, so where several segments touch a station the
    // order of the list matters.
    for (const domain::TaskSegment& segment : segments) {
        const date::Date time = domain::GetTimeAtStation(segment, station);
        if (time.IsValid()) {
            return time;
        }
    }
    return {};
}

// The planned parts of the task's amount over the times its work passes
// their stations (a non-linear task over its whole span), or its recorded
// progress with the recorded times.
std::vector<TimedAmount> GetTimedAmounts(const domain::Task& task, bool actual)
{
    std::vector<TimedAmount> amounts;
    if (actual) {
        for (const auto& [s0, s1, amount, start, finish] : task.actuals()) {
            if (amount == 0.0) {
                continue;
            }
            // A record with only one of its two dates counts as untimed, so a part has both dates
            // or neither. Stations may be recorded in falling order: 250 to 100 becomes 100 to
            // 250, with the amount unchanged.
            const bool timed = start.IsValid() && finish.IsValid();
            amounts.push_back({std::min(s0, s1), std::max(s0, s1), amount, timed ? start : date::Date(),
                timed ? finish : date::Date()});
        }
        return amounts;
    }
    const bool nonLinear = task.order() == domain::Task::Order::NON_LINEAR;
    // A non-linear task takes its start and finish for all its parts, so its segments are not
    // needed.
    const std::vector<domain::TaskSegment> segments =
        nonLinear ? std::vector<domain::TaskSegment>() : domain::GetTaskSegments(task, domain::TaskSegmentMode::Span);
    for (const auto& [interval, density] : task.intervals()) {
        // The density is an amount per unit of station: 20 over the stations 100 to 150 gives 20 *
        // 50 = 1000.
        TimedAmount part {interval.lower(), interval.upper(), density * (interval.upper() - interval.lower()), {}, {}};
        if (nonLinear) {
            part.start = task.startTime();
            part.finish = task.finishTime();
        } else {
            // Start belongs to the lower station and finish to the upper one, whichever the work
            // passes first. Either stays not-a-date when no segment reaches its station.
            part.start = GetPlannedTimeAt(segments, part.startStation);
            part.finish = GetPlannedTimeAt(segments, part.endStation);
        }
        amounts.push_back(part);
    }
    return amounts;
}

// The materials of the data in natural order of their names.
std::vector<const domain::Material*> SortMaterials(const ChartView::Calculator::Data& data)
{
    std::vector<const domain::Material*> materials;
    materials.reserve(data.byMaterial.size());
    for (const auto& entry : data.byMaterial) {
        materials.push_back(entry.first);
    }
    // The data is keyed by material pointers, so sorting by name is what fixes the order in which
    // AddSeries stacks the bands.
    const Collator collator;
    std::sort(materials.begin(), materials.end(),
        [&collator](const domain::Material* a, const domain::Material* b) { return collator.Compare(a, b) < 0; });
    return materials;
}

} // namespace

ChartView::ChartView(DocumentViewManager& manager)
    : TimeChartView(manager, presentation::ChartViewSettings::ClassId())
{
    CreateAxes();
}

ChartView::~ChartView()
{
    // Called while the object is still a ChartView, so virtual calls made during the removal still
    // reach its overrides.
    RemoveFromManager();
}

const serialization::StateObject* ChartView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->chartViewSettings() : nullptr;
}

serialization::StateObject* ChartView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->chartViewSettings() : nullptr;
}

void ChartView::UpdateScene(QGraphicsScene& scene)
{
    // The cast of a null pointer gives null, so a view without settings and settings without a
    // chart both leave m_definition null.
    const auto* settings = dynamic_cast<const presentation::ChartViewSettings*>(GetViewSettings());
    m_definition = settings ? settings->GetChart() : nullptr;
    ForgetChart();
    m_minValue = 0.0;
    const domain::Project* project = GetProject();
    if (!m_definition || !project) {
        // With nothing to draw the getters report a range of 0 to 1000, and the value axis keeps
        // what it had.
        m_maxValue = 1000.0;
        return;
    }
    // The maximum grows from zero as the series are made; it must be reset here, or the peak of
    // the former chart would stay in the range.
    m_maxValue = 0.0;
    GetValueAxis().SetUnit(QString::fromStdString(m_definition->unit()));

    Calculator::MaterialFactors factors;
    for (const auto& [material, factor] : m_definition->materials()) {
        factors.emplace(material, factor);
    }
    const Calculator calculator(*project, factors, m_definition->locations());
    // An empty optional means the kind is not wanted. A wanted kind without amounts still has its
    // Data and gets a total line lying flat at zero.
    std::optional<Calculator::Data> plannedAmounts;
    std::optional<Calculator::Data> actualAmounts;
    std::optional<Calculator::Data> plannedHauls;
    std::optional<Calculator::Data> actualHauls;
    if (m_definition->plannedQuantities()) {
        plannedAmounts = CollectAmounts(calculator, false);
    }
    if (m_definition->actualQuantities()) {
        actualAmounts = CollectAmounts(calculator, true);
    }
    if (m_definition->plannedHauls()) {
        plannedHauls = CollectHauls(calculator, m_definition->IsIncludeFacilityHauls());
    }
    if (m_definition->actualHauls()) {
        actualHauls = CollectActualHauls(calculator);
    }

    std::unique_ptr<charts::TimeSeriesChart> chart = MakeChart();
    if (plannedAmounts) {
        AddSeries(*chart, *plannedAmounts, false, false);
    }
    if (actualAmounts) {
        AddSeries(*chart, *actualAmounts, true, false);
    }
    if (plannedHauls) {
        AddSeries(*chart, *plannedHauls, false, true);
    }
    if (actualHauls) {
        AddSeries(*chart, *actualHauls, true, true);
    }

    // No series, or only flat ones at zero, leave both ends at 0; a top of 1000 keeps the axis
    // from having a range of no height.
    if (utils::AreEqual(m_maxValue, m_minValue, 1e-9, 1e-9)) {
        m_maxValue = 1000.0;
    }
    // Set after the last AddSeries, since that is when m_maxValue is final.
    GetValueAxis().SetRange(0.0, m_maxValue);
    GetValueAxis().UpdateLayout();
    // The axis is shown for running totals only; otherwise the points hold amounts per second.
    GetValueAxis().SetHidden(!m_definition->cumulative());
    AddChart(scene, std::move(chart));
}

ChartView::Calculator::Data ChartView::CollectAmounts(const Calculator& calculator, bool actual) const
{
    Calculator::Data data;
    const domain::Project* project = GetProject();
    const presentation::Filter* filter = GetUpdatedFilter();
    for (const domain::Task* task : project->GetTasks(true)) {
        const domain::Location* location = task->location();
        const domain::Material* material = task->material();
        // No filter lets every task through. A task also needs a material of the chart and a
        // visible location, for the amount is counted by both.
        if ((filter && !filter->IsPresent(*task)) || !task->mustHaul() || !material
            || !m_definition->HasMaterial(*material) || !location || location->IsInvisible()) {
            continue;
        }
        const bool nonLinear = task->order() == domain::Task::Order::NON_LINEAR;
        // Parts without dates are handed on as well; what becomes of them is left to the
        // calculator.
        for (const TimedAmount& part : GetTimedAmounts(*task, actual)) {
            calculator.AddLocationAmount(data, *location, *material, part.amount, part.startStation, part.endStation,
                part.start, part.finish, nonLinear);
        }
    }
    return data;
}

// Counts a haul at both of its ends: at the source with the hauled quantity under the haul's
// source material, at the destination with the destination quantity under the receiving task's
// material. An end that lacks its task, location or material is passed over, and the other end
// still counts.
ChartView::Calculator::Data ChartView::CollectHauls(const Calculator& calculator, bool includeFacility) const
{
    Calculator::Data data;
    const domain::Project* project = GetProject();
    const presentation::Filter* filter = GetUpdatedFilter();
    for (const domain::Task* task : project->GetTasks(true)) {
        for (const domain::Haul* haul : task->GetOutgoingHauls()) {
            if (filter && !filter->IsPresent(*haul)) {
                continue;
            }
            const domain::Task* source = haul->source();
            const domain::Task* destination = haul->destination();
            const domain::Material* sourceTaskMaterial = source ? source->material() : nullptr;
            // Judged by the source task's own material, not by the haul's source material. Leaving
            // facility hauls out drops the source end only; the destination still receives its
            // amount.
            const bool facility =
                sourceTaskMaterial && sourceTaskMaterial->GetMassUsage() == domain::MassUsage::Facility;
            if (source && source->location() && haul->sourceMaterial() && (!facility || includeFacility)) {
                calculator.AddLocationAmount(data, *source->location(), *haul->sourceMaterial(), haul->quantity(),
                    haul->sourceStartStation(), haul->sourceEndStation(), haul->startTime(), haul->finishTime(), true);
            }
            if (destination && destination->location() && destination->material()) {
                calculator.AddLocationAmount(data, *destination->location(), *destination->material(),
                    haul->destinationQuantity(), haul->destinationStartStation(), haul->destinationEndStation(),
                    haul->startTime(), haul->finishTime(), true);
            }
        }
    }
    return data;
}

ChartView::Calculator::Data ChartView::CollectActualHauls(const Calculator& calculator) const
{
    Calculator::Data data;
    const domain::Project* project = GetProject();
    const presentation::Filter* filter = GetUpdatedFilter();
    for (const domain::Object* child : project->GetChildrenOfClass(domain::ActualHaul::ClassId())) {
        // The cast relies on GetChildrenOfClass returning only objects of the class asked for.
        const auto* haul = static_cast<const domain::ActualHaul*>(child);
        const domain::Material* material = haul->material();
        // Here the filter is asked about the material, not about the haul itself.
        if (!material || (filter && !filter->IsPresent(*material))) {
            continue;
        }
        // A recorded haul is placed by its two end points, not by a location and stations.
        calculator.AddPathAmount(
            data, *material, haul->quantity(), {haul->from(), haul->to()}, haul->startTime(), haul->finishTime());
    }
    return data;
}

std::unique_ptr<charts::TimeSeries> ChartView::MakeSeries(const Calculator::Rates& rates, bool actual)
{
    const bool cumulative = m_definition->cumulative();
    std::vector<QPointF> points;
    double sum = 0.0;
    // The points are joined in the order of the rates, so these must come in rising time.
    for (const auto& [interval, rate] : rates) {
        const double x0 = GetCalendarAxis().MapToScene(interval.lower());
        const double x1 = GetCalendarAxis().MapToScene(interval.upper());
        if (cumulative) {
            // Each interval starts at the sum reached so far, which keeps the line level across
            // gaps. With a rate of 2 for 10 seconds and then 3 for 10 seconds, the values are 0,
            // 20, 20, 50.
            points.emplace_back(x0, sum);
            sum += rate
                * static_cast<double>(interval.upper().GetAbsoluteSeconds() - interval.lower().GetAbsoluteSeconds());
            points.emplace_back(x1, sum);
        } else {
            // Each value holds until the next point, so every interval steps up to its rate and
            // back to zero at its end. Rates of 2 and then 3 in adjoining intervals give 0, 2, 0,
            // 3, 0; the middle zero shares its x with the 3 and has no width, while in a gap it
            // would hold.
            if (points.empty()) {
                points.emplace_back(x0, 0.0);
            }
            points.emplace_back(x0, rate);
            points.emplace_back(x1, 0.0);
        }
    }
    const domain::Project* project = GetProject();
    const double xs = GetCalendarAxis().MapToScene(project->startTime());
    double xf = GetCalendarAxis().MapToScene(project->finishTime());
    // Without rates the line lies at zero over the whole project, for recorded data too.
    if (points.empty()) {
        points.emplace_back(xs, 0.0);
        points.emplace_back(xf, 0.0);
    } else {
        if (xs < points.front().x()) {
            points.insert(points.begin(), QPointF(xs, 0.0));
        }
        // Recorded data is carried on to the present, not to the planned finish. If its last point
        // lies later than that, nothing is added.
        if (actual) {
            xf = GetCalendarAxis().MapToScene(date::Date::Now());
        }
        const QPointF last = points.back();
        if (cumulative) {
            if (xf > last.x()) {
                points.emplace_back(xf, last.y());
            }
        } else {
            points.emplace_back(last.x(), 0.0);
            if (xf > last.x()) {
                points.emplace_back(xf, 0.0);
            }
        }
    }
    // The range of the whole chart, not of this series: it only ever widens until UpdateScene
    // resets it.
    for (const QPointF& point : points) {
        m_minValue = std::min(m_minValue, point.y());
        m_maxValue = std::max(m_maxValue, point.y());
    }

    // The defaults are an invisible, unstacked series; AddSeries gives bands a brush and stacking,
    // and totals a pen.
    auto series = std::make_unique<charts::TimeSeries>();
    series->SetFillOpacity(0.8);
    series->SetPen(QPen(Qt::NoPen));
    series->SetBrush(Qt::NoBrush);
    // Line shape and fill go together: sloping lines between the points of a running total, steps
    // held from the previous point for rates.
    if (cumulative) {
        series->SetLineShape(charts::TimeSeries::LineShape::Linear);
        series->SetFill(utils::Fill::Linear);
    } else {
        series->SetLineShape(charts::TimeSeries::LineShape::StepAfter);
        series->SetFill(utils::Fill::Previous);
    }
    series->SetStacked(false);
    series->SetHoverByValue(true);
    series->SetValueFormatter([](double value) { return ToString(value, QLocale(), PROJECT_DECIMALS, true); });
    for (const QPointF& point : points) {
        series->SetPoint(point);
    }
    return series;
}

void ChartView::AddSeries(charts::TimeSeriesChart& chart, const Calculator::Data& data, bool actual, bool hauls)
{
    if (m_definition->IsStackTypes()) {
        for (const domain::Material* material : SortMaterials(data)) {
            // Bands are made as planned ones even for recorded data, so they reach to the
            // project's finish; only the total line can end at the present.
            std::unique_ptr<charts::TimeSeries> series = MakeSeries(data.byMaterial.at(material), false);
            series->SetName(QString::fromStdString(material->GetName()));
            series->SetBrush(MakeObjectBrush(*material, 1.0));
            series->SetStacked(true);
            chart.AddSeries(std::move(series));
        }
    }
    // Made from the calculator's own total, so the line is there whether or not the materials are
    // stacked.
    std::unique_ptr<charts::TimeSeries> total = MakeSeries(data.total, actual);
    if (hauls) {
        total->SetName(actual ? tr("Actual hauls") : tr("Planned hauls"));
    } else {
        total->SetName(actual ? tr("Actual amounts") : tr("Planned amounts"));
    }
    const QColor color = actual ? GetApplicationSettings().actualsColor : QColor(Qt::black);
    // Colour tells recorded from planned, and the dash tells hauls from amounts, so all four
    // totals can be told apart in one chart.
    total->SetPen(QPen(color, 2.0, hauls ? Qt::DashLine : Qt::SolidLine));
    total->SetBrush(Qt::NoBrush);
    total->SetStacked(false);
    chart.AddSeries(std::move(total));
}

QString ChartView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    // Only the x coordinate counts; the height of the pointer has no part in the text.
    return ToString(GetDateAtCoordinate(scenePoint.x()), QString());
}

} // namespace hl::gui
