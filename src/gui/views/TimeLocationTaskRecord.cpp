#include "gui/views/TimeLocationTaskRecord.h"

#include "gui/graphics/FloatRounding.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskLayerItem.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Task.h"
#include "utils/Exception.h"

#include <QGraphicsScene>
#include <QPainter>


namespace hl::gui {

namespace {

// What a line's label shows as its tool tip.
const QStringList LABEL_TOOL_TIP = {"startTime", "finishTime", "duration", "material", "quantity_u"};

} // namespace

// Ten thousand labels, one on each line: the label's part and its holder.
static_assert(sizeof(void*) != 8 || sizeof(TimeLocationTaskLabel) <= sizeof(MovableLabel) + 16);

TimeLocationTaskLabel::TimeLocationTaskLabel(
    GraphicsItem& host, TimeLocationView& view, const domain::Task& task, const QString& text)
    : MovableLabel(host, text, false, const_cast<domain::Task&>(task), view.GetLabelKey(), 0.5)
    , m_item(dynamic_cast<TimeLocationTask*>(&host))
{
}

domain::Object& TimeLocationTaskLabel::GetObject() const
{
    return const_cast<domain::Task&>(m_item ? m_item->GetTask() : *m_record->task);
}

void TimeLocationTaskLabel::SetItem(TimeLocationTask& item)
{
    SetHost(item);
    m_item = &item;
    m_record = nullptr;
}

void TimeLocationTaskLabel::SetRecord(TimeLocationTaskLayerItem& layer, TimeLocationTaskRecord& record)
{
    SetHost(layer);
    m_item = nullptr;
    m_record = &record;
}

bool TimeLocationTaskLabel::GetPathSceneBounds(QRectF& sceneRect, double& reachPixels) const
{
    if (m_item) {
        return m_item->GetLabelPathSceneBounds(sceneRect, reachPixels);
    }
    double labelReach = 0.0;
    return m_record && m_record->GetScaleFreeBounds(sceneRect, reachPixels, labelReach);
}

GraphicalView& TimeLocationTaskLabel::GetView() const
{
    if (m_item) {
        return m_item->GetView();
    }
    return static_cast<const TimeLocationTaskLayerItem&>(GetHost()).GetView();
}

const QStringList& TimeLocationTaskLabel::GetToolTipProperties() const
{
    return LABEL_TOOL_TIP;
}

const QString& TimeLocationTaskLabel::GetKey() const
{
    return static_cast<const TimeLocationView&>(GetView()).GetLabelKey();
}

void TimeLocationTaskLabel::SetObjectAndKey(domain::Object& object, const QString& key)
{
    // The build gives the label its task and the view's name.
    HL_ASSERT(&object == &GetObject() && key == GetKey());
}

void TimeLocationTaskLabel::EnsureLayout() const
{
    if (m_record) {
        static_cast<const TimeLocationTaskLayerItem&>(GetHost()).EnsureRecord(*m_record);
        return;
    }
    MovableLabel::EnsureLayout();
}

void TimeLocationTaskLabel::OnCrowdingChanged()
{
    if (!m_record) {
        MovableLabel::OnCrowdingChanged();
        return;
    }
    if (WasCrowdingDecided()) {
        static_cast<const TimeLocationTaskLayerItem&>(GetHost()).RepaintRecord(*m_record);
    }
}

TimeLocationTaskRecord::TimeLocationTaskRecord(TimeLocationView& view, const domain::Task& task,
    const std::vector<domain::TaskSegment>& segments, std::shared_ptr<WorkPeriodCache> workPeriods)
    : task(&task)
    , line(view, task, segments, std::move(workPeriods), false)
{
}

bool TimeLocationTaskRecord::GetScaleFreeBounds(QRectF& bounds, double& lineReach, double& labelReach) const
{
    const QRectF lineRect = line.GetScaleFreeRect();
    if (lineRect.isNull()) {
        return false;
    }
    bounds = lineRect;
    // A pixel more for the strokes' flattened curves, as a line's item has.
    lineReach = line.GetReachPixels() + 1.0;
    const MovableLabel* shown = label.get();
    labelReach = shown ? shown->GetReachPixels(lineReach) : lineReach;
    return true;
}

QRectF TimeLocationTaskRecord::GetRect() const
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void TimeLocationTaskRecord::HoldRect(const QRectF& bounds)
{
    QRectF held = GetRect();
    if (held.isEmpty()) {
        held = bounds;
    } else if (!held.contains(bounds)) {
        held = held.united(bounds);
    } else {
        return;
    }
    if (held.isNull()) {
        left = top = right = bottom = 0.0F;
        return;
    }
    left = RoundDownToFloat(held.left());
    top = RoundDownToFloat(held.top());
    right = RoundUpToFloat(held.right());
    bottom = RoundUpToFloat(held.bottom());
}

void PaintTimeLocationTaskLine(
    QPainter& painter, const TimeLocationTaskLine& line, const QRectF& lineRect, int pixelMargin, MovableLabel* label)
{
    if (!label) {
        line.Paint(&painter);
        return;
    }
    // A frame painted again in part, as a scroll's strip, mostly meets a
    // long line far from its label or a label far from the rest of its
    // line: each part is left out where it cannot reach into the clip.
    bool own = true;
    bool shown = true;
    if (painter.hasClipping()) {
        const QTransform& transform = painter.transform();
        const QRectF clip = transform.mapRect(painter.clipBoundingRect());
        const double margin = pixelMargin;
        own = clip.intersects(transform.mapRect(lineRect).adjusted(-margin, -margin, margin, margin));
        shown = label->MayPaintInto(clip, transform);
    } else {
        shown = !label->IsCrowded();
    }
    if (!shown) {
        if (own) {
            line.Paint(&painter);
        }
        return;
    }
    // The label paints from the state the scene gave the line.
    if (own) {
        painter.save();
        line.Paint(&painter);
        painter.restore();
    }
    label->Paint(painter, line.GetLabelPath());
}

} // namespace hl::gui
