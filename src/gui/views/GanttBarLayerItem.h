#pragma once

#include "gui/framework/ObjectSet.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/views/DependencyEnds.h"
#include "gui/views/RecordLayerItem.h"
#include "gui/views/TaskItem.h"

#include <QRgb>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QFont;

namespace hl::domain {
class Task;
}

namespace hl::gui {

class DependencyLayerItem;
class GanttView;
class GanttViewTask;

// The bars of the Gantt chart painted by one item from a small record each:
// ten thousand bars as items cost each its own item and the scene's room
// for it. Where the user reaches a bar (the mouse over it, a selection, a
// look-up of its item, an arrow's item at it), the layer makes the
// GanttViewTask for it, a child that paints right above the layer and does
// all a bar does; while that item lives, the layer leaves its record out.
// Bars that show more than their bar, baseline and texts (recorded
// progress, the critical highlight) always have their item. The arrows'
// layer reaches the bars as its ends by their records' places.
class GanttBarLayerItem : public RecordLayerItem, public DependencyEnds {
public:
    struct BarRecord {
        domain::Task* task = nullptr;
        int rowTop = 0;
        int rowHeight = 0;
        int number = 0;
        double barLeft = 0.0;
        double barWidth = 0.0;
        double completion = 0.0;
        // Where the baseline runs; none while the start lies past the finish.
        double baselineStartX = 0.0;
        double baselineFinishX = -1.0;
        std::uint8_t timing = 0;
        std::uint8_t shape = 0;
        // Made as an item with the record and kept as long.
        bool pinned = false;
        QRgb color = 0;
        QRgb fontColor = 0;
        // One of PoolFont's.
        const QFont* font = nullptr;
        QString rightText;
        GraphicsItemPointer<GanttViewTask> realized;
    };

    explicit GanttBarLayerItem(GanttView& view);
    ~GanttBarLayerItem() override;

    // A build gives the records anew in the order of their rows, from the
    // top: flags and frame are those every bar of the build is made with.
    void BeginRecords(int flags, const TaskItem::TimingFrame& frame);
    // The record of the task's bar as a bar item would show it; pinned:
    // made as an item at once. The place of the record.
    std::uint32_t AddRecord(domain::Task& task, int rowTop, int rowHeight, int number, QString rightText,
        QRgb color, QRgb fontColor, const QFont* font, bool pinned);
    // The last build's record of the task, taken back for a task that did
    // not change, in its row now; its item, where it has one, moves along.
    // Null where there is none, or where its item was dragged since (it may
    // show a timing its task no longer holds).
    // moved: whether it stands in another row or with another number.
    std::optional<std::uint32_t> AddKeptRecord(
        const domain::Task& task, int rowTop, int rowHeight, int number, bool& moved);
    // Repaints where records came, went or changed and tells the view the
    // tasks the layer shows; the items of the last records not taken back
    // wait for DeleteGone.
    void EndRecords();
    // The items of the bars gone, deleted once nothing else of the build
    // reaches them (the arrows' items at them go first).
    void DeleteGone();
    // Keeps an item for the record's bar from now on.
    void Pin(std::uint32_t index);
    std::size_t GetRecordCount() const { return m_records.size(); }
    const BarRecord& GetRecord(std::uint32_t index) const { return m_records[index]; }
    // The scene rectangle of the bar, as its item has it where it has one.
    QRectF GetBarRect(std::uint32_t index) const;
    // The item of the record's bar, made where it was not.
    GanttViewTask* Realize(std::uint32_t index);
    // Null while the layer paints the bar.
    GanttViewTask* GetRealized(std::uint32_t index) const;
    // The item of the task's bar, made where it was not; null for a task the
    // layer has no bar of.
    GanttViewTask* Realize(const domain::Task& task);
    // Makes the items of the bars whose outline holds the scene point (an
    // empty rectangle) or meets the rectangle.
    void RealizeAt(const QRectF& sceneRect);
    void RealizeSelected(const ObjectSet& selection);
    void RealizeAll();
    // Deletes the items made that nothing holds (the selection, the mouse, a
    // drag, an arrow's item), while the view's maps of its items are empty,
    // as a build starts.
    void DropRealized();
    std::size_t CountRealized() const;
    // The arrows' layer, which follows every bar's item.
    void SetArrowLayer(DependencyLayerItem* arrows);

    // As the predecessor's bar item routes it (GanttViewTask::MakeDependencyLine).
    std::vector<QPointF> MakeDependencyRoute(const QTransform& transform, std::uint32_t predecessor,
        std::uint32_t successor, domain::DependencyType type, domain::DependencyHardness hardness) const override;
    const domain::Task* GetEndTask(std::uint32_t end) const override { return m_records[end].task; }
    TaskItem* GetRealizedEnd(std::uint32_t end) const override;
    TaskItem* RealizeEnd(std::uint32_t end) override;

    void UpdateGeometry(const QTransform& viewTransform) override;
    bool HasFixedGeometry() const override { return true; }
    bool IsScrollInvariant() const override { return true; }
    QRectF GetRect() const override { return m_rect; }
    // Zooming to the selection takes the selected bars' own items.
    QRectF GetSceneRect() const override { return {}; }
    bool MayPaintOver(const QRectF& sceneRect) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF MakeBarRect(const BarRecord& record) const;
    QRectF MakeRowRect(const BarRecord& record) const;
    // The records whose rows, widened by the pixel margin, meet the scene's
    // rows from top to bottom: a range, since rows go down in order.
    std::pair<std::size_t, std::size_t> FindRows(double top, double bottom) const;
    bool IsHeld(const GanttViewTask& item, const std::vector<const TaskItem*>& arrowEnds) const;
    void NoteChanged(const QRectF& rowRect);
    void PaintRecord(QPainter& painter, const BarRecord& record, const QTransform& transform) const;

    GanttView* m_view;
    int m_flags = 0;
    TaskItem::TimingFrame m_frame;
    std::vector<BarRecord> m_records;
    std::vector<BarRecord> m_lastRecords;
    LastRecordFinder<domain::Task> m_lastFinder;
    // Rows of records that came, went or changed: their span and count.
    QRectF m_changed;
    std::size_t m_changedCount = 0;
    QRectF m_rect;
    GraphicsItemPointer<DependencyLayerItem> m_arrows;
    std::vector<QGraphicsItem*> m_gone;
};

} // namespace hl::gui
