#pragma once

#include "gui/views/MovableLabel.h"
#include "gui/views/TimeLocationTaskLine.h"

#include <QRectF>

#include <cstdint>
#include <memory>

class QPainter;

namespace hl::domain {
class Task;
}

namespace hl::gui {

class TimeLocationTask;
class TimeLocationTaskLayerItem;
class TimeLocationView;
struct TimeLocationTaskRecord;

// The label along a task's line, held by the task's item or, while the
// task has none, by the record the task layer paints; it keeps its place
// in the crowding from one holder to the other.
class TimeLocationTaskLabel final : public MovableLabel {
public:
    TimeLocationTaskLabel(GraphicsItem& host, TimeLocationView& view, const domain::Task& task, const QString& text);

    domain::Object& GetObject() const override;
    // The item that holds the label from now on and lays it out.
    void SetItem(TimeLocationTask& item);
    // The layer's record that holds it from now on; the layer lays it out.
    void SetRecord(TimeLocationTaskLayerItem& layer, TimeLocationTaskRecord& record);

protected:
    bool GetPathSceneBounds(QRectF& sceneRect, double& reachPixels) const override;
    GraphicalView& GetView() const override;
    const QStringList& GetToolTipProperties() const override;
    const QString& GetKey() const override;
    void SetObjectAndKey(domain::Object& object, const QString& key) override;
    void EnsureLayout() const override;
    // Held by a record, it repaints where the record's item would stand,
    // as it would its item: not the layer as a whole.
    void OnCrowdingChanged() override;

private:
    // One of the two holds the label; the task and the view are theirs.
    // Ten thousand labels kept them twice.
    TimeLocationTask* m_item = nullptr;
    TimeLocationTaskRecord* m_record = nullptr;
};

// A planned task's line as the task layer paints it while the task has no
// item of its own: its line and label, laid out at the layer's scale when
// first read. An item made for the task draws with the same line and takes
// the label while it lives.
struct TimeLocationTaskRecord {
    TimeLocationTaskRecord(TimeLocationView& view, const domain::Task& task,
        const std::vector<domain::TaskSegment>& segments, std::shared_ptr<WorkPeriodCache> workPeriods);

    // Where the line lies at every scale (scene units) and how far in
    // pixels it and its label reach past that; false for a line without
    // extent.
    bool GetScaleFreeBounds(QRectF& rect, double& lineReach, double& labelReach) const;
    // The line's bounds at the geometry made last, as kept: they only
    // grow, and hold the line's own bounds (null for none).
    QRectF GetRect() const;
    // The bounds grown to hold the rectangle where they did not.
    void HoldRect(const QRectF& bounds);

    const domain::Task* task;
    TimeLocationTaskLine line;
    // Null while the task's item holds it, or for a line without one.
    std::unique_ptr<TimeLocationTaskLabel> label;
    // The line's bounds at the geometry made last, in floats rounded
    // outwards (see GetRect): only what is painted again and what the clip
    // leaves out read them.
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
    // The layer's count of scales at which the geometry was made; 0 for
    // none yet.
    std::uint32_t epoch = 0;
    // The layer keeps the record's item for as long as the record.
    bool pinned = false;
};

// The line and its label as the task's item paints them (see
// TimeLocationTask::paint): the label from the state the line's paint had,
// left out where the painter's clip keeps it out or it gave way; the line
// left out where the clip keeps it out.
void PaintTimeLocationTaskLine(
    QPainter& painter, const TimeLocationTaskLine& line, const QRectF& lineRect, int pixelMargin, MovableLabel* label);

} // namespace hl::gui
