/*
 * Builds legend entries, the default time rectangle and date texts for plan views, and fades a
 * view's items to bring out some of them. The free functions keep no state and read the open
 * project or the axis when called. The fading methods walk the view's maps between items and
 * objects: UpdateHighlight is given the items themselves, the others go from objects to their
 * items through SetObjectOpacity.
 */
#include "gui/graphics/GraphicalViewSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsItem.h"

#include "charts/TimeSeries.h"
#include "charts/TimeSeriesChart.h"
#include "date/Date.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QCoreApplication>

namespace hl::gui {

QPen MakeDependencyPen(Qt::PenStyle style)
{
    return QPen(QBrush(Qt::red), 1, style, Qt::SquareCap, Qt::BevelJoin);
}

Legend::Items MakeDependencyLegendItems()
{
    return {
        {MakeDependencyPen(Qt::SolidLine), QCoreApplication::translate("hl::gui::GraphicalView", "Hard dependency")},
        {MakeDependencyPen(Qt::DashLine), QCoreApplication::translate("hl::gui::GraphicalView", "Material dependency")},
        {MakeDependencyPen(Qt::DotLine), QCoreApplication::translate("hl::gui::GraphicalView", "Soft dependency")},
    };
}

Legend::Items MakeSeriesLegendItems(const charts::TimeSeriesChart& chart)
{
    Legend::Items items;
    for (const charts::TimeSeries* series : chart.GetSeries()) {
        if (series->GetLinePen().style() != Qt::NoPen) {
            items.push_back({series->GetLinePen(), series->GetName()});
        } else if (series->GetFillBrush().style() != Qt::NoBrush) {
            items.push_back({series->GetFillBrush(), series->GetName()});
        }
    }
    return items;
}

QRectF MakeDefaultTimeRect(const CalendarAxis& axis, double from, double to)
{
    date::Date start;
    date::Date finish;
    if (const domain::Project* project = GetProject()) {
        start = project->startTime();
        finish = project->finishTime();
        if (const domain::Task* root = project->rootTask()) {
            // The root task can only widen the span: an invalid date is passed over, and so is a
            // later start. With a project start of 10 March, a planned start of 12 March and an
            // actual one of 5 March, the 5th is used.
            for (const date::Date& candidate : {root->startTime(), root->actualStartTime()}) {
                if (candidate.IsValid() && start.IsValid() && candidate < start) {
                    start = candidate;
                }
            }
            for (const date::Date& candidate : {root->finishTime(), root->actualFinishTime()}) {
                if (candidate.IsValid() && finish.IsValid() && candidate > finish) {
                    finish = candidate;
                }
            }
        }
    }
    double x0 = axis.MapToScene(start);
    date::Date end = finish;
    // Equal dates would give a rectangle without extent along the axis.
    if (start == finish) {
        end = start;
        end.AddYears(1);
    }
    double x1 = axis.MapToScene(end);
    // Taken from the length before either end moves. Ends at 100 and 300 with a ratio of 0.05
    // become 90 and 310. Where the axis runs backwards the margin is negative and still widens
    // both ends.
    const double margin = axis.GetMarginRatio() * (x1 - x0);
    x0 -= margin;
    x1 += margin;
    if (axis.GetOrientation() == Qt::Horizontal) {
        return QRectF(QPointF(x0, from), QPointF(x1, to));
    }
    return QRectF(QPointF(from, x0), QPointF(to, x1));
}

void GraphicalView::UpdateHighlight(const std::unordered_set<GraphicsItem*>& items)
{
    for (const auto& entry : m_itemObjects) {
        if (auto* item = dynamic_cast<GraphicsItem*>(entry.first)) {
            // Items outside the set are faded and those inside set back to full, so no earlier
            // highlight has to be cleared first. An empty set fades them all.
            item->SetOpacity(items.count(item) ? 1.0 : 0.1);
        }
    }
}

void GraphicalView::SetObjectOpacity(const ObjectSet& objects, double inside, double outside)
{
    for (const auto& [object, items] : m_objectItems) {
        const double opacity = objects.count(object) ? inside : outside;
        for (QGraphicsItem* item : items) {
            if (auto* own = dynamic_cast<GraphicsItem*>(item)) {
                own->SetOpacity(opacity);
            }
        }
    }
}

void GraphicalView::HighlightObjects(const ObjectSet& objects)
{
    SetObjectOpacity(objects, 1.0, 0.1);
}

// The reverse of HighlightObjects: an empty set here brings every item it reaches back to full
// opacity.
void GraphicalView::DimObjects(const ObjectSet& objects)
{
    SetObjectOpacity(objects, 0.1, 1.0);
}

date::Date GetDateAt(const CalendarAxis& axis, double coordinate)
{
    const QVariant value = axis.MapFromScene(coordinate);
    return value.isValid() ? ToDate(value.toDateTime()) : date::Date();
}

std::function<QString(double)> MakeChartDateFormatter()
{
    // Captures nothing, so the function may outlive the view or chart that asked for it.
    return [](double x) { return ToString(date::Interpolate(date::Date::Min(), date::Date::Max(), x), QString()); };
}

} // namespace hl::gui
