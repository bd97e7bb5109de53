#pragma once

#include "gui/framework/ObjectSet.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/views/MassHaulTaskRecord.h"
#include "gui/views/RecordLayerItem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace hl::domain {
class Object;
class Task;
}

namespace hl::gui {

class MassHaulTask;
class MassHaulView;

// The amounts of the tasks of the mass-haul diagram painted by one item from
// a record each: ten thousand tasks as items cost each Qt's room for an
// item, its entries in the scene and the index. Where the user reaches a
// task (the mouse over it, a selection, a look-up of its item, a haul
// drawn), the layer makes the MassHaulTask for it, which does all a task's
// item does; the record moves into the item while it lives. The arrows find
// their ends among the records (MassHaulEnd), item or none. The layer still
// paints every task, the items' records among the others in the order of
// the build, so that amounts over each other stack as the build stacked
// them; the items paint nothing of their own. The layer's opacity dims the
// records but the lit ones, an item's its own.
class MassHaulTaskLayerItem : public RecordLayerItem {
public:
    explicit MassHaulTaskLayerItem(MassHaulView& view);
    // Its items go with it.
    ~MassHaulTaskLayerItem() override;

    // A build gives the records anew, in the order they stack in; the last
    // build's may be taken back.
    void BeginRecords();
    // Room for that many records, before the first comes: they do not
    // move while the build runs.
    void ReserveRecords(std::size_t count);
    std::size_t GetLastRecordCount() const { return m_lastEntries.size(); }
    // The last build's record of the task's side, where one is left to take.
    std::optional<std::uint32_t> FindLastRecord(const domain::Task& task, bool upper) const;
    // What the last record shows: its item's where it has one.
    const MassHaulTaskRecord& GetLastRecord(std::uint32_t last) const;
    // Whether the last record still shows the task's look (see
    // MassHaulTaskRecord::KeepsLook); an item of it makes its tool tip
    // again when next asked.
    bool LastKeepsLook(std::uint32_t last);
    std::uint32_t AddRecord(MassHaulTaskRecord record);
    // The last record taken back, with its item where it has one.
    std::uint32_t AddKeptRecord(std::uint32_t last);
    // The record shows other amounts of the same task, in its place: its
    // item, where it has one, takes them and is given back.
    MassHaulTask* SetAmounts(std::uint32_t index, MassHaulTaskShape shape, std::size_t inputKey);
    // The view learns the tasks the layer shows, and the scene where
    // records came, went or changed; the items of the last records not
    // taken wait for DeleteGone.
    void EndRecords();
    // The items of the tasks gone, deleted once nothing of the build
    // reaches them (the arrows at them go first).
    void DeleteGone();

    std::size_t GetRecordCount() const { return m_entries.size(); }
    // What the record shows: its item's where it has one.
    const MassHaulTaskRecord& GetRecord(std::uint32_t index) const;
    std::optional<std::uint32_t> Find(const domain::Task& task, bool upper) const;
    // As above, by the task's address alone: that of a task gone finds none.
    std::optional<std::uint32_t> Find(const domain::Task* task, bool upper) const;
    // Changes whenever the record's points for the arrows may change: one
    // made anew or given new amounts never has the count of another.
    std::uint32_t GetHaulPointsCount(std::uint32_t index) const { return m_entries[index].pointsCount; }
    // Whether the build gave the record taken back new amounts.
    bool HasNewAmounts(std::uint32_t index) const { return m_entries[index].newAmounts; }
    // Lit by the build, as an end of an arrow where the others are dimmed:
    // painted at full opacity whatever the layer's, as is the item made of
    // it. A build lights the records again; EndLighting then paints again
    // those that changed.
    void SetLit(std::uint32_t index);
    bool IsLit(std::uint32_t index) const { return m_entries[index].lit; }
    void EndLighting();
    // Whether the build took the record back from the last one, as it was
    // or with new amounts, rather than making it anew.
    bool IsKept(std::uint32_t index) const { return m_entries[index].kept; }
    // The item of the record's task, made where it was not.
    MassHaulTask* Realize(std::uint32_t index);
    // Null while the layer paints the record alone.
    MassHaulTask* GetRealized(std::uint32_t index) const;
    // The item of the task, on the side given or, without one, the first;
    // null for a task the layer has no record of.
    MassHaulTask* Realize(const domain::Object& object, std::optional<bool> upper = std::nullopt);
    // Keeps the item of the record from now until the next build lets it
    // go (a highlighted task, every task while a haul is drawn).
    MassHaulTask* Pin(std::uint32_t index);
    // Makes the items of the tasks whose amounts, with the reach of their
    // outline, hold the scene point (an empty rectangle) or meet the
    // rectangle.
    void RealizeAt(const QRectF& sceneRect);
    void RealizeSelected(const ObjectSet& selection);
    void RealizeAll();
    // Gives the records of the items nothing holds (the selection, the
    // mouse, a pin) back to the layer and deletes the items; the pins are
    // let go after, for the build to pin again.
    void DropRealized();
    std::size_t CountRealized() const;
    // Whether drawings stand below the diagram, before the layer in the
    // scene's order: the items made must then stand above those, where the
    // layer stands. Items made before move to their place.
    void SetOverDrawings(bool overDrawings);
    // Two pixels off the centre line, up for the upper side, in scene units.
    double GetBaseOffset(bool upper) const;
    // How the record is dimmed: as its item is where it has one, not at all
    // where it is lit, else as the layer dims the records.
    double GetOpacity(std::uint32_t index) const;
    // Each item made, and its place.
    template <class Visit>
    void ForEachRealized(const Visit& visit) const
    {
        for (std::size_t index = 0; index < m_entries.size(); ++index) {
            if (MassHaulTask* item = m_entries[index].realized) {
                visit(*item, static_cast<std::uint32_t>(index));
            }
        }
    }

    void UpdateGeometry(const QTransform& viewTransform) override;
    bool HasFixedGeometry() const override { return true; }
    bool IsScrollInvariant() const override { return true; }
    // The offsets off the centre line follow the scale, not the pixels.
    bool SnapsToPixels() const override { return false; }
    bool DimsByItsOpacity() const override { return true; }
    QRectF GetRect() const override { return m_rect; }
    // Zooming to the selection takes the selected tasks' own items.
    QRectF GetSceneRect() const override { return {}; }
    bool MayPaintOver(const QRectF& sceneRect) const override;
    // The records are read, the labels' measures changed under the lock
    // of BandedSceneRender only.
    WorkerPaint GetWorkerPaint() const override { return WorkerPaint::AnyThreads; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Entry {
        MassHaulTaskRecord record;
        GraphicsItemPointer<MassHaulTask> realized;
        // See GetHaulPointsCount.
        std::uint32_t pointsCount = 0;
        bool pinned : 1 = false;
        // Taken back from the last build.
        bool kept : 1 = false;
        bool newAmounts : 1 = false;
        bool lit : 1 = false;
        // As the last build lit it, until EndLighting.
        bool wasLit : 1 = false;
    };
    // Task and side as one number, ordered: objects lie at even addresses.
    using Key = std::uintptr_t;
    static Key MakeKey(const domain::Task* task, bool upper)
    {
        return reinterpret_cast<std::uintptr_t>(task) | (upper ? 1U : 0U);
    }
    // The keys sorted, and the place of each key's record: apart, as the
    // pairs would take a third more room.
    struct Index {
        std::vector<Key> keys;
        std::vector<std::uint32_t> places;
        void clear()
        {
            keys.clear();
            places.clear();
        }
        void shrink_to_fit()
        {
            keys.shrink_to_fit();
            places.shrink_to_fit();
        }
    };
    static std::optional<std::uint32_t> FindIn(const Index& index, Key key);
    const MassHaulTaskRecord& RecordOf(const Entry& entry) const;
    // Where the record paints, in scene units, at the last scale.
    QRectF MakePaintedBounds(const MassHaulTaskRecord& record) const;
    void NoteChanged(const MassHaulTaskRecord& record);
    bool IsHeld(const MassHaulTask& item) const;
    // Stands the item where the layer stands in the scene's order, below
    // the rectangles and arrows after it.
    void PlaceRealized(MassHaulTask& item);
    // Notes the rectangles of the records, in the order of the build.
    void NoteBounds();
    // The places of the records whose rectangles, widened by the reach,
    // may meet the scene rectangle, in the order of the build.
    void FindNear(const QRectF& area, std::vector<std::uint32_t>& found) const;

    MassHaulView* m_view;
    // The count the next record made or given new amounts takes.
    std::uint32_t m_nextPointsCount = 0;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_lastEntries;
    // The entries by task and side, sorted; the last build's while a build
    // takes them back.
    Index m_index;
    Index m_lastIndex;
    // Every record of the build so far is the last build's at the same
    // place: the index stays as it was.
    bool m_sameOrder = true;
    bool m_overDrawings = false;
    std::vector<GraphicsItemPointer<MassHaulTask>> m_gone;
    // The records' rectangles, a little widened, in the order of the build:
    // a frame over a part of the diagram reads these alone to find the
    // records there, rather than each record.
    struct Bounds {
        float left;
        float top;
        float right;
        float bottom;
    };
    std::vector<Bounds> m_bounds;
    // Where records came, went or changed, told one by one as the tasks'
    // items told theirs: the scene joins them as it sees fit.
    std::vector<QRectF> m_changed;
    QRectF m_rect;
    // Two pixels off the centre line above and below it, and the reach of
    // the outline across, in scene units.
    double m_upperOffset = 0.0;
    double m_lowerOffset = 0.0;
    double m_reachWidth = 0.0;
    // How far past a record's rectangle its paint may reach, in scene units.
    QSizeF m_paintReach;
};

} // namespace hl::gui
