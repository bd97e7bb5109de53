#pragma once

#include "gui/framework/ObjectSet.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/views/DependencyEnds.h"
#include "gui/views/RecordLayerItem.h"
#include "gui/views/TaskItem.h"

#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace hl::domain {
class Task;
struct TaskSegment;
}

namespace hl::gui {

class DependencyLayerItem;
class TimeLocationTask;
class TimeLocationTaskLabel;
class TimeLocationView;
class WorkPeriodCache;
struct TimeLocationTaskRecord;

// The lines of the planned tasks of the time-location chart painted by one
// item from a record each: ten thousand lines as items cost each Qt's room
// for an item, its entries in the scene and the index. Where the user
// reaches a task (the mouse over it, a selection, a look-up of its item,
// an arrow at it), the layer makes the TimeLocationTask for it, which does
// all a line's item does with the record's line and label. The layer still
// paints every record, in the order of the build, so that lines and labels
// over each other stack as the build stacked them; an item paints only
// while it shows what its record does not (a drag, a label held or slid),
// and the layer leaves its record out then.
//
// As the ends of the arrows' layer, a record's end is its place; the items
// of the build that the layer has no record of (summary boxes) are ends too.
class TimeLocationTaskLayerItem : public RecordLayerItem, public DependencyEnds {
public:
    explicit TimeLocationTaskLayerItem(TimeLocationView& view);
    // Its items go with it.
    ~TimeLocationTaskLayerItem() override;

    TimeLocationView& GetView() const { return *m_view; }

    // A build gives the records anew in the order they stack in; the last
    // build's may be taken back.
    void BeginRecords(const TaskItem::TimingFrame& frame, std::size_t count);
    // The last build's record of a task that did not change, as it was,
    // with its item where it has one; none where there is no record or its
    // item shows what the task may no longer hold (a drag, a label slid).
    std::optional<std::uint32_t> AddKeptRecord(const domain::Task& task);
    // A new record of the task; text: its label, none where empty. The
    // last build's label and item of the task are made again in place.
    // remade: the last build had a record of the task.
    std::uint32_t AddRecord(const domain::Task& task, const std::vector<domain::TaskSegment>& segments,
        std::shared_ptr<WorkPeriodCache> workPeriods, const QString& text, bool& remade);
    // The view learns the tasks the layer shows, and the scene where
    // records came, went or changed; the items of the last records not
    // taken wait for DeleteGone.
    void EndRecords();
    // The items of the tasks gone, deleted once nothing of the build
    // reaches them (the arrows at them go first).
    void DeleteGone();

    std::size_t GetRecordCount() const { return m_entries.size(); }
    const TimeLocationTaskRecord& GetRecord(std::uint32_t index) const { return *m_entries[index].record; }
    // The item of the record's task, made where it was not.
    TimeLocationTask* Realize(std::uint32_t index);
    TimeLocationTask* GetRealized(std::uint32_t index) const { return m_entries[index].realized; }
    // The item of the task; null for a task the layer has no record of.
    TimeLocationTask* Realize(const domain::Task& task);
    // Keeps the item of the record for as long as the record (the end of
    // an arrow's item).
    TimeLocationTask* Pin(std::uint32_t index);
    // Makes the items of the tasks whose line or label holds the scene
    // point (an empty rectangle) or meets the rectangle.
    void RealizeAt(const QRectF& sceneRect);
    void RealizeSelected(const ObjectSet& selection);
    void RealizeAll();
    // Gives the records of the items nothing holds (a pin, the selection,
    // the mouse, a drag) back to the layer and deletes the items.
    void DropRealized();
    std::size_t CountRealized() const;
    // Each item made.
    template <class Visit>
    void ForEachRealized(const Visit& visit) const
    {
        for (const Entry& entry : m_entries) {
            if (TimeLocationTask* item = entry.realized) {
                visit(*item);
            }
        }
    }
    // The record's line and label laid out at the layer's scale, where they
    // wait; by its item where it has one.
    void EnsureRecord(const TimeLocationTaskRecord& record) const;
    // An item of the build as an end of the arrows, for this build.
    std::uint32_t AddItemEnd(TaskItem& item);
    // The arrows' layer, which follows every item the layer makes, and
    // whose own items keep the items they join.
    void SetArrowLayer(DependencyLayerItem* arrows);

    std::vector<QPointF> MakeDependencyRoute(const QTransform& transform, std::uint32_t predecessor,
        std::uint32_t successor, domain::DependencyType type, domain::DependencyHardness hardness) const override;
    const domain::Task* GetEndTask(std::uint32_t end) const override;
    TaskItem* GetRealizedEnd(std::uint32_t end) const override;
    TaskItem* RealizeEnd(std::uint32_t end) override;
    // Paints the record again where its item would stand: an item tells
    // the scene all its bounds at any change.
    void RepaintRecord(const TimeLocationTaskRecord& record) const;

    void UpdateGeometry(const QTransform& viewTransform) override;
    bool HasFixedGeometry() const override { return true; }
    bool IsScrollInvariant() const override { return true; }
    // As the lines' items, which do not snap.
    bool SnapsToPixels() const override { return false; }
    QRectF GetRect() const override { return m_rect; }
    // Zooming to the selection takes the selected tasks' own items.
    QRectF GetSceneRect() const override { return {}; }
    bool MayPaintOver(const QRectF& sceneRect) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Entry {
        std::unique_ptr<TimeLocationTaskRecord> record;
        GraphicsItemPointer<TimeLocationTask> realized;
    };
    // The records' scale-free bounds in scene units and their reach in
    // pixels, in the order of the build: a frame reads these alone to find
    // the records it meets.
    struct Bounds {
        float left;
        float top;
        float right;
        float bottom;
        float reach;
    };
    bool IsHeld(const TimeLocationTask& item, const std::vector<const TaskItem*>& arrowEnds) const;
    // The end's point as its item has it (TimeLocationTask::GetEndPoint);
    // none for an end of another kind of item.
    std::optional<QPointF> FindEndPoint(const QTransform& transform, std::uint32_t end, int which) const;
    // Whether the last entry's item shows what its task may no longer hold.
    static bool ShowsOwnState(const Entry& entry);
    Bounds MakeBounds(const TimeLocationTaskRecord& record) const;
    // The places of the records whose bounds, widened by their reach, may
    // meet the scene rectangle, in the order of the build.
    void FindNear(const QRectF& area, double extraPixels, std::vector<std::uint32_t>& found) const;
    // Where the record paints at its geometry, in scene units, with the
    // margin of a line's item.
    QRectF MakePaintedBounds(const TimeLocationTaskRecord& record) const;
    // The scene rectangle the record's own item would have now: its
    // geometry's where made at this scale, else the bounds it stands in
    // with until then.
    QRectF MakeItemBounds(const TimeLocationTaskRecord& record) const;
    // Where a record came or went is painted again, told one by one as
    // the items of the lines told theirs.
    void NoteChanged(const QRectF& sceneRect);
    // The entry's label given back by its item, which goes.
    void TakeBack(Entry& entry);

    TimeLocationView* m_view;
    TaskItem::TimingFrame m_frame;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_lastEntries;
    LastRecordFinder<domain::Task> m_lastFinder;
    std::vector<Bounds> m_bounds;
    std::vector<GraphicsItemPointer<TimeLocationTask>> m_gone;
    std::vector<TaskItem*> m_itemEnds;
    GraphicsItemPointer<DependencyLayerItem> m_arrows;
    // The lines the items gone draw with, until they go.
    std::vector<std::unique_ptr<TimeLocationTaskRecord>> m_goneRecords;
    // Where records came, went or changed.
    std::vector<QRectF> m_changed;
    // The records made again for a changed task, whose new bounds are
    // painted too once made.
    std::vector<std::uint32_t> m_remade;
    QRectF m_rect;
    // The count of scales the records' geometry follows: a record made at
    // another waits to be made again.
    std::uint32_t m_epoch = 1;
    // The scene units of a pixel across and down, at the layer's scale.
    double m_pixelWidth = 1.0;
    double m_pixelHeight = 1.0;
};

} // namespace hl::gui
