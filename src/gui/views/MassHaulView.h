#pragma once

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/PointerHashMap.h"
#include "gui/views/IntervalPolygons.h"
#include "gui/views/MassHaulEnd.h"

#include "presentation/ViewSettings.h"

#include <QSize>

#include <boost/icl/interval_map.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::domain {
class Haul;
class Location;
class Material;
class Object;
class Task;
}
namespace hl::presentation {
class MassHaulViewSettings;
}

namespace hl::gui {

class KeptItemOrder;
class MassHaulArrowKeeping;
class LocationAxis;
class LocationExtents;
class MassHaulHaul;
class MassHaulItem;
class MassHaulTaskLayerItem;
class TaskChanges;
class TextBoundsMemo;

// The mass-haul diagram: along the stations of the active locations, the
// amounts of source tasks stacked above a black centre line and those of
// the other tasks below it, hatched where unhauled and solid where hauled;
// intersections and tasks without drawn amounts as small rectangles along
// the upper and lower edges; planned hauls as arrows between them, combined
// by distance and station classes.
class MassHaulView : public GraphicalView {
    Q_OBJECT

public:
    using DisplayMode = presentation::ViewSettings::DisplayMode;
    using ItemKey = std::pair<const domain::Object*, bool>;
    // Looked up for each of thousands of tasks and hauls, never walked.
    struct ItemKeyHash {
        std::size_t operator()(const ItemKey& key) const noexcept
        {
            return std::hash<const void*>()(key.first) * 2 + (key.second ? 1 : 0);
        }
    };
    using Items = std::unordered_map<ItemKey, MassHaulItem*, ItemKeyHash>;
    // Object, location, axis start, axis end, lane, lower side.
    using RectEntry = std::tuple<const domain::Object*, const domain::Location*, double, double, int, bool>;
    using RectEntries = std::vector<RectEntry>;
    using Hauls = std::vector<const domain::Haul*>;

    // Source end, destination end, calculated, direction, distance class,
    // rounded source station, rounded destination station, unit text.
    struct HaulKey {
        // An end and its object as the keys order them, by the object
        // (as domain::Object::Less does), read once for the thousands of
        // comparisons of a build, then by the end.
        struct EndOrder {
            std::uintptr_t end = 0;
            const domain::Object* object = nullptr;
            boost::uuids::uuid classId {};
            int id = 0;
            boost::uuids::uuid objectId {};
        };
        static EndOrder MakeEndOrder(const MassHaulEnd& end);

        MassHaulEnd source;
        MassHaulEnd destination;
        EndOrder sourceOrder;
        EndOrder destinationOrder;
        bool calculated = false;
        int direction = 0;
        double distanceClass = 0.0;
        double sourceStation = 0.0;
        double destinationStation = 0.0;
        std::string unit;
        // Not part of the order: every haul of the group took its key from
        // the last build, none of their end tasks changed since.
        mutable bool endsKept = false;
        bool operator<(const HaulKey& other) const;
    };
    using HaulGroups = std::map<HaulKey, Hauls>;
    // An axis extent and the arrows whose extents overlap inside it.
    struct Cluster {
        double start = 0.0;
        double end = 0.0;
        std::vector<MassHaulHaul*> arrows;
    };

    explicit MassHaulView(DocumentViewManager& manager);
    ~MassHaulView() override;

    LocationAxis& GetLocationAxis() const { return *m_locationAxis; }
    const presentation::MassHaulViewSettings* GetMassHaulSettings() const;
    DisplayMode GetDisplayMode() const { return m_displayMode; }
    const Items& GetItems() const { return m_items; }
    double GetAmountScale() const { return m_amountScale; }
    // The amount a dragged rectangle of that scene height and width stands for.
    double ToAmount(double height, double width) const { return height * width * m_amountScale; }

    bool Insert(const boost::uuids::uuid& classId) override;
    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    bool SupportsActiveLocation() const override { return true; }
    bool SupportsActiveFilter() const override { return true; }
    bool IsObjectVisible(const domain::Object& object) const override;
    bool IsModeAvailable(InputMode mode) const override;
    void PrepareAxes() override;
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;
    void EndUpdate() override;
    // A frame begins with its background and ends with its foreground.
    void DrawBackground(QPainter& painter, const QRect& rect) override;
    void DrawForeground(QPainter& painter, const QRect& rect) override;
    // The number of the frame being painted, none between frames: an arrow
    // painted in several areas of one frame has not kept its zoom.
    std::optional<std::uint64_t> GetPaintingFrame() const;
    // The bounds of the words task labels wrap at, measured in the frame
    // being painted at that resolution: labels share most of their words.
    // Null between frames and at another resolution.
    TextBoundsMemo* GetFrameWordBounds(const QSize& dpi) const;
    // The arrows that keep the parts of their paints while the view is idle.
    MassHaulArrowKeeping& GetArrowKeeping() const { return *m_arrowKeeping; }
    // The item that paints the tasks' amounts; null before a build.
    MassHaulTaskLayerItem* GetTaskLayer() const;
    // A task's amounts as their item, made where the task layer paints them.
    QGraphicsItem* FindItem(const domain::Object* object) const override;

    // The first selected intersection, for "Go to opposite location"; null
    // when none is selected.
    domain::Object* GetSelectedIntersection() const;
    // Makes the intersection's other location the active one.
    void GoToOppositeLocation(const domain::Object& intersection, const domain::Object* current);

protected:
    void AddContextMenuItems(QMenu& menu, QWidget* source) override;
    // After a commit that changed only tasks, their parts and links, the
    // items that come out the same as before are kept: only what changed is
    // painted again.
    void KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items) override;
    void ForgetKeptItems() override;
    void EndItemReuse() override;
    // The selected tasks are shown by their own items.
    void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous) override;

private:
    // What a built item is, noted as it is placed: the next build sorts
    // thousands of kept items by it without asking each.
    enum class BuiltKind : char { TaskLayer, Rect, Arrow, Line };
    // The kept item of the slot, taken out of those left to delete.
    QGraphicsItem* TakeKeptItem(std::size_t slot);
    // Drops the entries of the kept tasks and rectangles this build did not
    // take, which it leaves to delete.
    void ForgetItemsNotTaken();
    // Into the scene where a new build would stand it: slot for a kept item.
    // key: the object and side the item is kept by, its first haul for an
    // arrow.
    void PlaceItem(QGraphicsScene& scene, QGraphicsItem& item, BuiltKind kind, const ItemKey& key,
        std::optional<std::size_t> slot = std::nullopt);
    // The kept items deleted now and the build made anew.
    void DropKeptItems();
    // Whether the object's items may be kept: not changed since the build.
    bool IsKeptObject(const domain::Object& object) const;
    // Notes the material of a task the build drew, for the legend.
    void NoteDrawnMaterial(const domain::Material* material);

    using Lanes = boost::icl::interval_map<double, std::set<int>>;

    void AddIntersections(RectEntries& entries);
    void AddRectEntry(const domain::Object& object, const domain::Location& location, double s0, double s1,
        bool lower, RectEntries& entries);
    // tasks: the project's, as the build found them.
    using Tasks = std::vector<domain::Task*>;
    void AddTasks(QGraphicsScene& scene, const Tasks& tasks, RectEntries& entries);
    // A task's amounts in the stacks of a build, from the bottom.
    struct StackRecord {
        AmountMap amounts;
        AmountMap hauled;
        AmountPieces base;
        const domain::Task* task = nullptr;
        const domain::Material* material = nullptr;
        bool upper = false;
        // Where the amounts lie along the axis, and the material's scale.
        double start = 0.0;
        double end = 0.0;
        double scale = 1.0;
        // The kept record of the task's layer that shows the task as it
        // was, its amounts not made: nothing changed under them.
        std::optional<std::size_t> keptSlot;
    };
    // Stacks again only over the extents the changed records and the kept
    // items not taken cover, into running there, from the kept stacks:
    // false, leaving the records to be stacked in full, where the order of
    // the kept ones, the largest stack or too many changes do not allow it.
    bool RestackChanged(std::vector<StackRecord>& records, AmountMap (&running)[2], double& maximum);
    // The planned amounts of the task along the axis, and along its stations.
    AmountMap MakeTaskAmounts(const domain::Task& task, double scale, AmountMap& stationAmounts) const;
    AmountMap MakeTaskHauled(const domain::Task& task, bool upper, const AmountMap& stationAmounts,
        const AmountMap& shown, double scale) const;
    void AddRects(QGraphicsScene& scene, const RectEntries& entries);
    // Whether the items without arrows were dimmed.
    bool AddHauls(QGraphicsScene& scene, const Tasks& tasks);
    // The slot of the kept arrow that the group, made anew, would make as
    // it is: none changed its hauls or their tasks, its ends are the same
    // kept items and records, and so are its full width and the axis.
    // endMoved: an end took new amounts, which the arrow's route is to
    // follow.
    std::optional<std::size_t> FindUnchangedArrow(
        const HaulKey& key, const Hauls& hauls, double largest, bool& endMoved) const;
    // The task's hauls that take from it (source side) or bring to it.
    static Hauls GetTaskHauls(const domain::Task& task, bool sourceSide);
    AmountMap MakeHauledFractions(const Hauls& hauls, const AmountMap& stationAmounts, bool sourceSide) const;
    AmountMap MakeHauledAmounts(const AmountMap& stationAmounts, const AmountMap& fractions) const;
    Tasks GetFilteredTasks(const Tasks& tasks);

    // The haul layer of the plan.
    HaulGroups MakeHaulGroups(const Tasks& tasks);
    std::map<std::string, double> MakeMaximumQuantities(const HaulGroups& groups) const;

    LocationAxis* m_locationAxis = nullptr;
    Items m_items;
    DisplayMode m_displayMode = DisplayMode::PLAN;
    double m_amountScale = 0.0;
    Lanes m_lanes[2];
    std::unique_ptr<TaskChanges> m_taskChanges;
    std::unique_ptr<KeptItemOrder> m_order;
    // This build keeps items of the last one.
    bool m_incremental = false;
    // The items of the last build in their stacking order; those of the
    // build in progress.
    std::vector<QGraphicsItem*> m_builtItems;
    std::vector<BuiltKind> m_builtKinds;
    std::vector<ItemKey> m_builtKeys;
    // The last build's items while this one may take them back by their
    // slots there (null once taken), and the slots of the tasks' items, the
    // rectangles, the arrows (by their first haul) and the line.
    std::vector<QGraphicsItem*> m_keptItems;
    std::vector<BuiltKind> m_keptKinds;
    // Made anew for every build that keeps items, from thousands of them:
    // one array, probed, rather than a node for each.
    class KeptSlots {
    public:
        // The first slot noted for the object and side counts.
        void Note(const void* object, bool side, std::size_t slot)
        {
            std::size_t& entry = m_slots[Key(object, side)];
            if (entry == 0) {
                entry = slot + 1;
            }
        }
        std::optional<std::size_t> Find(const void* object, bool side) const
        {
            const auto found = m_slots.find(Key(object, side));
            return found != m_slots.end() ? std::optional<std::size_t>(found->second - 1) : std::nullopt;
        }
        void Reserve(std::size_t count) { m_slots.reserve(count); }
        void Clear() { m_slots.clear(); }

    private:
        // Objects lie at even addresses: the side takes the lowest bit.
        static const void* Key(const void* object, bool side) { return static_cast<const char*>(object) + (side ? 1 : 0); }
        PointerHashMap<const void*, std::size_t> m_slots;
    };
    KeptSlots m_keptRectSlots;
    KeptSlots m_keptArrowSlots;
    std::optional<std::size_t> m_keptLineSlot;
    std::optional<std::size_t> m_keptTaskLayerSlot;
    // The tasks' amounts, painted by one item; the last build's while this
    // one may take its records back.
    GraphicsItemPointer<MassHaulTaskLayerItem> m_taskLayer;
    MassHaulTaskLayerItem* m_keptTaskLayer = nullptr;
    // Where the locations of the axis begin and end as of the spans of that
    // version: an edit that moves none of those keeps the spans.
    std::unique_ptr<LocationExtents> m_extents;
    std::uint64_t m_extentsVersion = 0;
    // This build's axis keeps the spans of the last one.
    bool m_spansKept = false;
    // The tasks the last build did not show for the view's own property of
    // them (hidden), or did not ask that of, when known.
    static constexpr char HIDDEN = 1;
    static constexpr char NOT_ASKED = 2;
    PointerHashMap<const domain::Task*, char> m_taskVisibility;
    bool m_taskVisibilityKnown = false;
    // The tasks with hauls of their own as of the last build, when known:
    // probed for each of thousands of tasks.
    // Each maps to where its hauls, in the order of its parts, lie among
    // those of all of them.
    using SourceHauls = std::pair<std::uint32_t, std::uint32_t>;
    PointerHashMap<const domain::Task*, SourceHauls> m_haulSources;
    std::vector<const domain::Haul*> m_sourceHauls;
    bool m_haulSourcesKnown = false;
    // The key each haul the last build grouped took, sorted by the haul,
    // and the settings that combined them.
    // Without the ends' order, which a key taken back reads again from its
    // ends, and with its unit as its place among the units of the keys:
    // thousands of keys are kept from one build to the next.
    struct LastHaulKey {
        LastHaulKey(const domain::Haul& haul, const HaulKey& key, std::uint32_t unit);
        // The key again, its ends' order read anew.
        HaulKey MakeKey(const std::vector<std::string>& units) const;

        const domain::Haul* haul = nullptr;
        MassHaulEnd source;
        MassHaulEnd destination;
        double distanceClass = 0.0;
        double sourceStation = 0.0;
        double destinationStation = 0.0;
        std::uint32_t unit = 0;
        std::int8_t direction = 0;
        bool calculated = false;
    };
    // Null for a haul the last build did not group.
    const LastHaulKey* FindLastHaulKey(const domain::Haul* haul) const;
    std::vector<LastHaulKey> m_lastHaulKeys;
    std::vector<std::string> m_lastHaulUnits;
    struct HaulCombination {
        std::vector<double> boundaries;
        bool repeat = false;
        double stations = 0.0;
    };
    HaulCombination m_lastHaulCombination;
    // The full width of the arrows of each quantity unit, as of the last build.
    std::map<std::string, double> m_lastLargest;
    // The stacks of the last build of the plan, unscaled: their tops, the
    // largest, and the order of the tasks' sides stacked (see
    // m_stackOrderSlots).
    bool m_stacksKept = false;
    AmountMap m_stackRunning[2];
    double m_stackMaximum = 0.0;
    using StackKey = std::uintptr_t;
    static StackKey MakeStackKey(const domain::Task* task, bool upper)
    {
        // Objects lie at even addresses: the side takes the lowest bit.
        return reinterpret_cast<std::uintptr_t>(task) | (upper ? 1U : 0U);
    }
    // The task's side the last build stacked at that place in its order,
    // as one number, read from its record in the task layer; 0 where none.
    StackKey GetStackedKey(std::size_t order) const;
    // The unscaled amounts of the kept tasks the last restack read, and
    // those hauled of the ones it stacked anew: an unchanged task has them
    // still over the same axis, and an edit near the last one reads the
    // same tasks.
    struct ReadAmounts {
        AmountMap amounts;
        std::optional<AmountMap> hauled;
        double scale = 1.0;
    };
    std::unordered_map<ItemKey, ReadAmounts, ItemKeyHash> m_readAmounts;
    // The places the records of the stacks, in their order, took in that
    // build's task layer, where the next build reads their tasks' sides and
    // where their amounts begin and end; whether those show their labels.
    std::vector<std::uint32_t> m_stackOrderSlots;
    bool m_stackLabels = false;
    // The materials of the tasks the build drew, in the order first drawn.
    std::vector<const domain::Material*> m_drawnMaterials;
    std::unordered_set<const domain::Material*> m_drawnMaterialSet;
    std::uint64_t m_frame = 0;
    bool m_painting = false;
    mutable std::unique_ptr<TextBoundsMemo> m_frameWordBounds;
    mutable QSize m_frameWordDpi;
    std::unique_ptr<MassHaulArrowKeeping> m_arrowKeeping;
};

// The lower end of the class of the distance (none for no class): fixed
// steps for one boundary, the boundaries themselves for several, repeated
// by the last step beyond the last one when asked.
std::optional<double> GetDistanceClass(const std::vector<double>& boundaries, double distance, bool repeat);
// 0 amount to amount, 1 amount to rectangle, 2 rectangle to amount, 3
// rectangle to rectangle.
int GetHaulKind(const MassHaulHaul& arrow);
// Smaller kinds first, then shorter arrows (longer first between
// rectangles).
bool CompareHaulArrows(const MassHaulHaul* a, const MassHaulHaul* b);
// Arrows drawn above the centre line and below it.
void MakeTopBottomHauls(
    const std::vector<MassHaulHaul*>& arrows, std::vector<MassHaulHaul*>& upper, std::vector<MassHaulHaul*>& lower);
// Arrows whose horizontal extents overlap, merged.
std::vector<MassHaulView::Cluster> MakeOverlapClusters(const std::vector<MassHaulHaul*>& arrows);
// Levels between 0.5 and 0.9 from the centre line, nearest first.
void AssignHaulLevels(std::vector<MassHaulView::Cluster>& clusters, bool upper);
// As above, each level given to setLevel instead of the arrow.
void AssignHaulLevels(std::vector<MassHaulView::Cluster>& clusters, bool upper,
    const std::function<void(MassHaulHaul&, double)>& setLevel);

} // namespace hl::gui
