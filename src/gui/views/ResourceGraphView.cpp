/*
 * Turns the resource usage of tasks and hauls into one stacked step series per resource on a
 * single chart. UpdateScene rebuilds it all from the project, the filter and the view settings,
 * mapping dates through the calendar axis and letting the value axis follow the chart's maximum.
 * The usage kept in m_usage, which GetUsage hands out, covers the tasks only; that of the hauls
 * lives in a local map for the length of a rebuild.
 */
#include "gui/views/ResourceGraphView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/DateText.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/ValueAxis.h"

#include "charts/SeriesPicture.h"
#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"

#include <QGraphicsScene>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace hl::gui {

// Collects the keys alone and sorts them with a Collator; the pointers are not owned.
std::vector<const domain::Object*> SortByName(const domain::ResourceUsage::Usages& usages)
{
    std::vector<const domain::Object*> resources;
    resources.reserve(usages.size());
    for (const auto& entry : usages) {
        resources.push_back(entry.first);
    }
    const Collator collator;
    std::sort(resources.begin(), resources.end(),
        [&collator](const domain::Object* a, const domain::Object* b) { return collator.Compare(a, b) < 0; });
    return resources;
}

namespace {

// The usage's bounds may lie one second past the valid range.
date::Date ToDate(std::int64_t seconds)
{
    // The limits are computed once. A bound of last + 1 is pulled back to last, which
    // FromAbsoluteSeconds can then represent.
    static const std::int64_t first = date::Date::Min().GetAbsoluteSeconds();
    static const std::int64_t last = date::Date::Max().GetAbsoluteSeconds();
    return date::Date::FromAbsoluteSeconds(std::clamp(seconds, first, last));
}

} // namespace

ResourceGraphView::ResourceGraphView(DocumentViewManager& manager)
    : TimeChartView(manager, presentation::ResourceGraphViewSettings::ClassId())
{
    // The axes have to exist before UpdateScene maps dates and sets the value range.
    CreateAxes();
}

ResourceGraphView::~ResourceGraphView()
{
    RemoveFromManager();
}

const serialization::StateObject* ResourceGraphView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->resourceGraphViewSettings() : nullptr;
}

serialization::StateObject* ResourceGraphView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->resourceGraphViewSettings() : nullptr;
}

void ResourceGraphView::UpdateScene(QGraphicsScene& scene)
{
    // The old chart and usage are let go ahead of the checks, so a missing project or missing
    // settings leaves no outdated usage behind.
    ForgetChart();
    m_usage.Clear();
    const domain::Project* project = GetProject();
    const auto* settings = dynamic_cast<const presentation::ResourceGraphViewSettings*>(GetViewSettings());
    if (!project || !settings) {
        return;
    }
    const presentation::Filter* filter = GetUpdatedFilter();
    domain::ResourceUsage::Usages haulUsages;
    for (const domain::Task* task : project->GetTasks(true)) {
        // A task that the filter hides takes its outgoing hauls with it, since they are reached
        // only through the task.
        if (filter && !filter->IsPresent(*task)) {
            continue;
        }
        m_usage.AddTask(*task);
        for (const domain::Haul* haul : task->GetOutgoingHauls()) {
            if (!filter || filter->IsPresent(*haul)) {
                domain::AddHaulResourceUsage(haulUsages, *haul);
            }
        }
    }
    // Trucks and machines are different objects: their entries never meet.
    domain::ResourceUsage::Usages usages = m_usage.GetUsages();
    // Works on a copy, so m_usage keeps the tasks' usage alone. merge leaves behind entries whose
    // key is already present, hence the need for distinct keys.
    usages.merge(haulUsages);

    std::unique_ptr<charts::TimeSeriesChart> chart = MakeChart();
    // Hundreds of long stacked series take several frames' time to paint at
    // each zoom step: the frames meanwhile show the last picture mapped.
    chart->GetPicture().SetProgressive(true);
    // Becomes the smallest step of the value axis. Whole units leave it at 1, while amounts of 2.5
    // and 1.25 have the fractions 0.5 and 0.25 and lower it to 0.25.
    double smallestFraction = 1.0;
    const auto& shown = settings->resources();
    for (const domain::Object* resource : SortByName(usages)) {
        // An empty selection means that all resources are shown.
        if (!shown.empty() && !shown.contains(resource)) {
            continue;
        }
        auto series = std::make_unique<charts::TimeSeries>();
        series->SetColor(GetObjectColor(*resource, 1.0, false));
        series->SetLineWidth(5.0);
        series->SetFillOpacity(0.8);
        series->SetLineShape(charts::TimeSeries::LineShape::StepAfter);
        series->SetFill(utils::Fill::Previous);
        series->SetStacked(true);
        series->SetHoverByValue(true);
        series->SetName(QString::fromStdString(resource->GetName()));
        series->SetValueFormatter([](double value) { return ToString(value, QLocale(), 2, true); });
        // Each interval gives a point at both ends with the same height: 2 units from 8:00 to
        // 12:00 become two points of value 2.
        for (const auto& [interval, units] : usages.at(resource)) {
            const double x0 = GetCalendarAxis().MapToScene(ToDate(interval.lower()));
            const double x1 = GetCalendarAxis().MapToScene(ToDate(interval.upper()));
            series->SetPoint({x0, units});
            series->SetPoint({x1, units});
            const double fraction = units - std::floor(units);
            if (fraction > 0.0) {
                smallestFraction = std::min(smallestFraction, fraction);
            }
        }
        chart->AddSeries(std::move(series));
    }
    // Taken before the pointer is given away, as chart is empty after the move.
    charts::TimeSeriesChart& added = *chart;
    AddChart(scene, std::move(chart));
    // Connected before UpdateGeometry, so that a maximum reported during that call reaches the
    // axis. With this as context, the connection ends with the view.
    connect(&added, &charts::TimeSeriesChart::MaxVerticalChanged, this, [this](double maximum) {
        GetValueAxis().SetRange(0.0, maximum);
        GetValueAxis().UpdateLayout();
    });
    GetValueAxis().SetMinimumStep(smallestFraction);
    added.UpdateGeometry();
}

QString ResourceGraphView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    const date::Date date = GetDateAtCoordinate(scenePoint.x());
    return ToString(date, QString()) + QStringLiteral("; ")
        + ToString(GetValueAxis().MapFromScene(scenePoint.y()).toDouble(), QLocale());
}

} // namespace hl::gui
