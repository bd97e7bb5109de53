#pragma once

#include "gui/framework/ObjectSet.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/KeptTransform.h"
#include "gui/views/RecordLayerItem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace hl::domain {
class Dependency;
class Task;
}

namespace hl::gui {

class DependencyEnds;
class DependencyGraphicsItem;
class GraphicalView;
class TaskItem;

// The dependency arrows of a view painted by one item from a small record
// each: thousands of arrows as items cost each its own item and the scene's
// room for it. Where the user reaches an arrow (the mouse over it, a
// selection, a task of it dragged), the layer makes a DependencyGraphicsItem
// for it, a child that paints right above the layer and does all an arrow
// does; while that item lives, the layer leaves its record out. Arrows run
// between the drawings of tasks that the ends give (the Gantt chart's bars,
// the time-location chart's lines): they follow a scroll as a whole, by
// whole pixels where the ends snap to pixels. An arrow's item is made with
// the items of the drawings it joins.
class DependencyLayerItem : public RecordLayerItem {
public:
    // endsSnap: the ends lie on whole pixels, as the Gantt chart's bars do.
    explicit DependencyLayerItem(GraphicalView& view, bool endsSnap = true);
    ~DependencyLayerItem() override;

    // A build gives the records anew, in the order the arrows stack, once
    // the ends are given; an arrow's ends are their numbers there.
    void BeginRecords(DependencyEnds& ends);
    void AddRecord(domain::Dependency& dependency, std::uint32_t predecessor, std::uint32_t successor);
    // Takes back the last build's record of the link, for a link that did
    // not change between ends the last build had too; moved: one of the
    // ends moved since. False where there is none.
    bool AddKeptRecord(domain::Dependency& dependency, std::uint32_t predecessor, std::uint32_t successor, bool moved);
    // Repaints where records came, went or changed, and tells the view the
    // links the layer shows.
    void EndRecords();
    std::size_t GetRecordCount() const { return m_records.size(); }
    // What a record holds, for a look from outside.
    struct ArrowView {
        const domain::Dependency* dependency = nullptr;
        const domain::Task* predecessor = nullptr;
        const domain::Task* successor = nullptr;
        // The scene rectangle of the route and the head with the outline,
        // as the route made now has it.
        QRectF rect;
    };
    std::vector<ArrowView> GetArrows() const;

    // Makes the items of the arrows whose outline holds the scene point (an
    // empty rectangle) or meets the rectangle.
    void RealizeAt(const QRectF& sceneRect);
    // Deletes the items made that nothing holds (the selection, the mouse,
    // a drag): while the view's maps of its items are empty, as a build
    // starts, since the maps keep every item added.
    void DropRealized();
    // The arrows to and from the item, which is dragged.
    void RealizeArrowsOf(const TaskItem& item);
    // The arrows of the selected links.
    void RealizeSelected(const ObjectSet& selection);
    // The item of the link's arrow, made where it was not; null for a link
    // the layer does not show.
    DependencyGraphicsItem* Realize(const domain::Dependency& dependency);
    // Null while the arrow is painted by the layer.
    DependencyGraphicsItem* FindRealized(const domain::Dependency& dependency) const;
    std::size_t CountRealized() const;
    // The ends' items that the arrows' own items join.
    void AddRealizedEnds(std::vector<const TaskItem*>& ends) const;

    void UpdateGeometry(const QTransform& viewTransform) override;
    bool IsScrollInvariant() const override { return true; }
    bool SnapsToPixels() const override { return m_endsSnap; }
    QRectF GetRect() const override
    {
        EnsureGeometry();
        return m_rect;
    }
    // Zooming to the selection takes the selected arrows' own items; the
    // layer's bounds hold the routes only roughly after a zoom.
    QRectF GetSceneRect() const override { return {}; }
    bool MayPaintOver(const QRectF& sceneRect) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Record {
        domain::Dependency* dependency = nullptr;
        std::uint32_t predecessor = 0;
        std::uint32_t successor = 0;
        std::uint8_t type = 0;
        std::uint8_t hardness = 0;
        // Device pixels at the paths' transform: the route and the head
        // with the outline around.
        QRectF box;
        GraphicsItemPointer<DependencyGraphicsItem> realized;
    };
    // For ends that do not snap: where they lay in the scene as the last
    // route made ran between them, and how far in pixels its box reached
    // past them; the box at another scale without a route made, which asks
    // the ends for their geometry. Negative reach: not known.
    struct EndsPlace {
        QPointF from;
        QPointF to;
        double reach = -1.0;
    };

    std::vector<QPointF> MakePoints(const Record& record) const;
    // The box of the route made now; notes where the ends lie in place.
    QRectF MakeBox(const Record& record, EndsPlace* place) const;
    // The box at the paths' transform from where the ends lay: one that
    // holds the route's, made without one.
    QRectF MakeReachedBox(const EndsPlace& place) const;
    // Where the box lies in the scene, with the pixel margin around.
    QRectF ToScene(const QRectF& box) const;
    QPointF GetScrollOffset(const QTransform& transform) const;
    DependencyGraphicsItem* Realize(std::size_t index);
    Record MakeRecord(domain::Dependency& dependency, std::uint32_t predecessor, std::uint32_t successor) const;
    void PushRecord(Record record, const EndsPlace& place);
    // The union of the boxes in the scene.
    QRectF MakeRect() const;
    bool IsHeld(const DependencyGraphicsItem& item) const;
    // The records whose boxes may meet the area (the paths' pixels), in
    // their order, by bands of rows of pixels: a frame's part meets few of
    // thousands of arrows.
    void FindRecords(const QRectF& area, std::vector<std::uint32_t>& found) const;
    // The same (all where null) less those an item of their own paints.
    void FindPaintedRecords(const QRectF* area, std::vector<std::uint32_t>& found) const;
    void MakeBands() const;

    GraphicalView* m_view;
    DependencyEnds* m_ends = nullptr;
    bool m_endsSnap = true;
    std::vector<Record> m_records;
    std::vector<Record> m_lastRecords;
    // One for each record where the ends do not snap, else none.
    std::vector<EndsPlace> m_places;
    std::vector<EndsPlace> m_lastPlaces;
    // Where the last records lie in them by link, while a build runs.
    LastRecordFinder<domain::Dependency> m_lastFinder;
    std::vector<QRectF> m_changedBoxes;
    QRectF m_rect;
    KeptTransform m_pathTransform;
    bool m_pathTransformMade = false;
    // The records over each band, one list after another, made again
    // after the boxes changed.
    mutable std::vector<std::uint32_t> m_bandStarts;
    mutable std::vector<std::uint32_t> m_bandRecords;
    mutable double m_bandsTop = 0.0;
    mutable bool m_bandsMade = false;
};

} // namespace hl::gui
