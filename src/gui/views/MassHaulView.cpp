#include "gui/views/MassHaulView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Document.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/framework/TextBoundsMemo.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/KeptBrushes.h"
#include "gui/views/KeptItemOrder.h"
#include "gui/views/LocationExtents.h"
#include "gui/views/MassHaulCenterLine.h"
#include "gui/views/MassHaulArrowKeeping.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/MassHaulRect.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulTaskInputHandler.h"
#include "gui/views/MassHaulTaskLayerItem.h"
#include "gui/views/StackColumns.h"
#include "gui/views/TaskChanges.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/DiffStats.h"
#include "utils/Numeric.h"
#include "utils/WorkerPool.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLayout>
#include <QLocale>
#include <QMenu>

#include <boost/icl/interval_set.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <functional>
#include <map>
#include <memory>

namespace hl::gui {

namespace {

using AxisInterval = AmountMap::interval_type;
// Extents along the axis, joined where they touch.
using StackExtents = boost::icl::interval_set<double, std::less, AxisInterval>;
constexpr double VIEW_TOLERANCE = 1e-9;

QString TranslateViewText(const char* text)
{
    return QCoreApplication::translate("hl::gui::MassHaulView", text);
}

bool IsNearZero(double value)
{
    return std::abs(value) <= VIEW_TOLERANCE;
}

// The layouts of the widgets the layout holds, deepest first, then the
// layout itself: each lays out its widgets now, as it would on the next
// turn of the event loop.
void ActivateLayouts(QLayout& layout)
{
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (QWidget* widget = item->widget(); widget && widget->layout()) {
            ActivateLayouts(*widget->layout());
        } else if (QLayout* inner = item->layout()) {
            ActivateLayouts(*inner);
        }
    }
    layout.activate();
}

// Every value times the factor, in place: the pieces keep their bounds.
void Scale(AmountMap& map, double factor)
{
    for (auto& piece : map) {
        piece.second *= factor;
    }
}

void Scale(AmountPieces& pieces, double factor)
{
    for (AmountPiece& piece : pieces) {
        piece.value *= factor;
    }
}

// The pieces of the map over the extent of the other.
AmountMap RestrictTo(const AmountMap& map, const AmountMap& extent)
{
    if (extent.empty()) {
        return {};
    }
    // Into an empty map: the map and its operator copy all of the map first.
    AmountMap pieces;
    boost::icl::add_intersection(
        pieces, map, AxisInterval::right_open(extent.begin()->first.lower(), std::prev(extent.end())->first.upper()));
    return pieces;
}

// The amount of the map inside [from, to).
double SumInside(const AmountMap& map, double from, double to)
{
    double sum = 0.0;
    if (!(from < to)) {
        return sum;
    }
    const auto range = map.equal_range(AxisInterval::right_open(from, to));
    for (auto it = range.first; it != range.second; ++it) {
        const double lower = std::max(from, it->first.lower());
        const double upper = std::min(to, it->first.upper());
        if (lower < upper) {
            sum += (upper - lower) * it->second;
        }
    }
    return sum;
}

// The floor as a 32-bit integer; the smallest one for a quotient outside
// that range or not a number.
double FloorToInt32(double value)
{
    const double floored = std::floor(value);
    if (!(floored >= static_cast<double>(std::numeric_limits<std::int32_t>::min())
            && floored <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        return static_cast<double>(std::numeric_limits<std::int32_t>::min());
    }
    return floored;
}

bool IsAmountItem(const MassHaulEnd& end)
{
    return !end.IsIntersection() && !end.IsTaskRect();
}

// Whether the end is a record the build made anew rather than took back:
// an arrow kept from the last build did not end there.
bool IsMadeAnew(const MassHaulEnd& end)
{
    const MassHaulTaskLayerItem* layer = end.GetLayer();
    if (!layer) {
        return false;
    }
    const std::optional<std::uint32_t> index = end.FindRecord();
    return !index || !layer->IsKept(*index);
}

// Whether the end is a record taken back that the build gave new amounts.
bool TookNewAmounts(const MassHaulEnd& end)
{
    const MassHaulTaskLayerItem* layer = end.GetLayer();
    const std::optional<std::uint32_t> index = layer ? end.FindRecord() : std::nullopt;
    return index && layer->HasNewAmounts(*index);
}

} // namespace

namespace {

// Items by the objects they show, so that arrows are made, levelled and
// stacked in the same order in every run, not in the order the items
// happen to lie in memory.
int CompareEnds(const MassHaulView::HaulKey::EndOrder& a, const MassHaulView::HaulKey::EndOrder& b)
{
    if (a.end == b.end) {
        return 0;
    }
    if (a.object && b.object && a.object != b.object) {
        bool less = false;
        if (a.classId != b.classId) {
            less = a.classId < b.classId;
        } else if (a.id != b.id) {
            less = a.id < b.id;
        } else {
            less = a.objectId < b.objectId;
        }
        return less ? -1 : 1;
    }
    return a.end < b.end ? -1 : 1;
}

} // namespace

MassHaulView::HaulKey::EndOrder MassHaulView::HaulKey::MakeEndOrder(const MassHaulEnd& end)
{
    EndOrder order;
    order.end = end.GetKey();
    order.object = end.GetObject();
    if (order.object) {
        order.classId = order.object->GetClassId();
        order.id = order.object->id();
        order.objectId = order.object->GetObjectId();
    }
    return order;
}

MassHaulView::LastHaulKey::LastHaulKey(const domain::Haul& haul, const HaulKey& key, std::uint32_t unit)
    : haul(&haul)
    , source(key.source)
    , destination(key.destination)
    , distanceClass(key.distanceClass)
    , sourceStation(key.sourceStation)
    , destinationStation(key.destinationStation)
    , unit(unit)
    , direction(static_cast<std::int8_t>(key.direction))
    , calculated(key.calculated)
{
}

MassHaulView::HaulKey MassHaulView::LastHaulKey::MakeKey(const std::vector<std::string>& units) const
{
    HaulKey key;
    key.source = source;
    key.destination = destination;
    key.sourceOrder = HaulKey::MakeEndOrder(source);
    key.destinationOrder = HaulKey::MakeEndOrder(destination);
    key.calculated = calculated;
    key.direction = direction;
    key.distanceClass = distanceClass;
    key.sourceStation = sourceStation;
    key.destinationStation = destinationStation;
    key.unit = units[unit];
    return key;
}

const MassHaulView::LastHaulKey* MassHaulView::FindLastHaulKey(const domain::Haul* haul) const
{
    const auto found = std::lower_bound(m_lastHaulKeys.begin(), m_lastHaulKeys.end(), haul,
        [](const LastHaulKey& key, const domain::Haul* other) { return std::less<>()(key.haul, other); });
    return found != m_lastHaulKeys.end() && found->haul == haul ? &*found : nullptr;
}

bool MassHaulView::HaulKey::operator<(const HaulKey& other) const
{
    if (const int bySource = CompareEnds(sourceOrder, other.sourceOrder); bySource != 0) {
        return bySource < 0;
    }
    if (const int byDestination = CompareEnds(destinationOrder, other.destinationOrder); byDestination != 0) {
        return byDestination < 0;
    }
    return std::tie(calculated, direction, distanceClass, sourceStation, destinationStation, unit)
        < std::tie(other.calculated, other.direction, other.distanceClass, other.sourceStation,
            other.destinationStation, other.unit);
}

MassHaulView::MassHaulView(DocumentViewManager& manager)
    : GraphicalView(manager, presentation::MassHaulViewSettings::ClassId(), SceneFeature | LegendFeature)
    , m_taskChanges(std::make_unique<TaskChanges>())
    , m_order(std::make_unique<KeptItemOrder>())
    , m_extents(std::make_unique<LocationExtents>())
{
    m_locationAxis = new LocationAxis(this);
    SetHorizontalAxis(m_locationAxis);
    // Thousands of arrows and their labels change far less often than the
    // frame: the highlight, the crosshair and every expose repaint it.
    GetSceneWidget()->SetKeepsSceneLayer(true);
    // Its items paint on worker threads.
    GetSceneWidget()->SetPaintsInBands(true);
    m_arrowKeeping = std::make_unique<MassHaulArrowKeeping>(*GetSceneWidget());
    // The mouse and look-ups of the scene reach the tasks' own items.
    GetSceneWidget()->SetHitPreparation([this](const QRectF& area) {
        if (m_taskLayer) {
            m_taskLayer->RealizeAt(area);
        }
    });
    // Amounts stack over most of the chart: a spatial index narrows a
    // look-up little and is kept up item by item while a haul is drawn.
    GetScene().setItemIndexMethod(QGraphicsScene::NoIndex);
}

MassHaulView::~MassHaulView()
{
    RemoveFromManager();
}

const presentation::MassHaulViewSettings* MassHaulView::GetMassHaulSettings() const
{
    return dynamic_cast<const presentation::MassHaulViewSettings*>(GetViewSettings());
}

const serialization::StateObject* MassHaulView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->massHaulViewSettings() : nullptr;
}

serialization::StateObject* MassHaulView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->massHaulViewSettings() : nullptr;
}

bool MassHaulView::Insert(const boost::uuids::uuid& classId)
{
    if (classId == domain::Task::ClassId() && GetSceneWidget()) {
        SetInputHandler(std::make_unique<MassHaulTaskInputHandler>(*this));
        return true;
    }
    // A haul drawn finds and lights its ends among items.
    if (classId == domain::Haul::ClassId() && m_taskLayer) {
        m_taskLayer->RealizeAll();
    }
    return GraphicalView::Insert(classId);
}

bool MassHaulView::IsObjectVisible(const domain::Object& object) const
{
    if (const auto* task = dynamic_cast<const domain::Task*>(&object)) {
        const domain::Location* location = task->location();
        if (!location || !m_locationAxis->HasLocation(*location)) {
            return false;
        }
    }
    return GraphicalView::IsObjectVisible(object);
}

bool MassHaulView::IsModeAvailable(InputMode mode) const
{
    if (mode == InputMode::Split) {
        return GetSceneWidget() != nullptr;
    }
    return GraphicalView::IsModeAvailable(mode);
}

MassHaulView::Tasks MassHaulView::GetFilteredTasks(const Tasks& tasks)
{
    Tasks shown;
    const presentation::Filter* filter = GetActiveFilter();
    if (filter) {
        filter->Update(false);
    }
    // As IsObjectVisible decides, which would ask the filter once more for
    // each of thousands of tasks. Whether the view hides a task is a
    // property of the task: one not changed since the last build is hidden
    // as it was then, unless it was not asked.
    const bool knows = m_incremental && m_taskVisibilityKnown;
    std::vector<std::pair<const domain::Task*, char>> notes;
    for (domain::Task* task : tasks) {
        const domain::Location* location = task->location();
        if (!location || !m_locationAxis->HasLocation(*location) || (filter && !filter->IsPresent(*task))) {
            notes.emplace_back(task, NOT_ASKED);
            continue;
        }
        const bool asBefore = knows && !m_taskChanges->IsChanged(*task);
        const auto found = asBefore ? m_taskVisibility.find(task) : m_taskVisibility.end();
        bool visible = true;
        if (asBefore && (found == m_taskVisibility.end() || found->second == HIDDEN)) {
            visible = found == m_taskVisibility.end();
        } else {
            visible = View::IsObjectVisible(*task);
        }
        if (visible) {
            shown.push_back(task);
        } else {
            notes.emplace_back(task, HIDDEN);
        }
    }
    m_taskVisibility.clear();
    m_taskVisibility.reserve(notes.size());
    for (const auto& [task, note] : notes) {
        m_taskVisibility[task] = note;
    }
    m_taskVisibilityKnown = true;
    return shown;
}

MassHaulView::Hauls MassHaulView::GetTaskHauls(const domain::Task& task, bool sourceSide)
{
    const domain::Task::Hauls hauls = sourceSide ? task.GetOutgoingHauls() : task.incomingHauls();
    return Hauls(hauls.begin(), hauls.end());
}

void MassHaulView::PrepareAxes()
{
    // Found as the items were kept, before the axes: where no extent of a
    // location changed, the axis keeps its spans.
    const serialization::DiffStats* changes = GetChangesSinceBuild();
    m_locationAxis->KeepSpansOnNextUpdate(m_incremental && changes
        && m_extentsVersion == m_locationAxis->GetSpansVersion()
        && m_extents->Keeps(m_taskChanges->GetChanged(), changes->destroyed));
}

void MassHaulView::UpdateScene(QGraphicsScene& scene)
{
    m_spansKept = m_extentsVersion == m_locationAxis->GetSpansVersion();
    if (!m_spansKept) {
        m_extents->Take(*m_locationAxis);
        m_extentsVersion = m_locationAxis->GetSpansVersion();
    }
    const presentation::MassHaulViewSettings* settings = GetMassHaulSettings();
    m_displayMode = settings ? settings->displayMode() : DisplayMode::PLAN;
    // Only a plan's build finds the tasks with hauls.
    m_haulSourcesKnown = m_haulSourcesKnown && m_displayMode == DisplayMode::PLAN;
    m_lanes[0].clear();
    m_lanes[1].clear();
    m_builtItems.clear();
    m_builtKinds.clear();
    m_builtKeys.clear();
    m_drawnMaterials.clear();
    m_drawnMaterialSet.clear();
    // Drawings made before the diagram stand below it: kept items would stay
    // under those.
    if (m_incremental && HasItemsBeforeViewItems()) {
        DropKeptItems();
    }
    // A build that keeps items finds the entries of most of them in place;
    // those of kept items not taken go once the items are placed.
    if (!m_incremental) {
        m_items.clear();
    }
    m_order->Begin(false);
    RectEntries entries;
    AddIntersections(entries);
    // Looked up once for the amounts and the hauls.
    const domain::Project* project = GetProject();
    const Tasks tasks = project ? project->GetTasks(true) : Tasks();
    AddTasks(scene, tasks, entries);
    if (MassHaulTaskLayerItem* layer = m_taskLayer) {
        // While a haul is drawn, its ends are found and lit among items; the
        // highlight outlines the items of its tasks.
        const bool allItems = dynamic_cast<HaulInputHandler*>(GetInputHandler()) != nullptr;
        const presentation::Filter* highlight = GetActiveHighlight();
        for (std::uint32_t index = 0; (allItems || highlight) && index < layer->GetRecordCount(); ++index) {
            if (allItems || highlight->IsPresent(*layer->GetRecord(index).task)) {
                layer->Pin(index);
            }
        }
    }
    AddRects(scene, entries);
    ForgetItemsNotTaken();
    const bool dimmed = m_displayMode == DisplayMode::PLAN && AddHauls(scene, tasks);
    if (m_taskLayer) {
        m_taskLayer->EndLighting();
    }
    if (m_incremental && !dimmed) {
        // As new ones, the kept items are not dimmed.
        for (QGraphicsItem* item : m_builtItems) {
            if (auto* own = dynamic_cast<GraphicsItem*>(item)) {
                own->SetOpacity(1.0);
            }
        }
        if (m_taskLayer) {
            m_taskLayer->ForEachRealized([](MassHaulTask& item, std::uint32_t) { item.SetOpacity(1.0); });
        }
    }
    if (m_incremental && m_keptLineSlot) {
        // Below everything by its z value: it stays where it is.
        m_builtItems.push_back(TakeKeptItem(*m_keptLineSlot));
        m_builtKinds.push_back(BuiltKind::Line);
        m_builtKeys.emplace_back(nullptr, false);
    } else {
        auto* line = new MassHaulCenterLine(*this);
        line->setZValue(-10.0);
        PlaceItem(scene, *line, BuiltKind::Line, {nullptr, false});
    }
    // Grown item by item, they held up to twice the room of thousands of
    // items until the next build.
    m_builtItems.shrink_to_fit();
    m_builtKinds.shrink_to_fit();
    m_builtKeys.shrink_to_fit();
    if (m_incremental) {
        SetBuildIncremental();
    }
}

void MassHaulView::KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items)
{
    ForgetKeptItems();
    const Document* document = GetDocument();
    if (m_builtItems.empty() || !document || !m_taskChanges->Find(GetChangesSinceBuild(), *document)) {
        m_builtItems.clear();
        m_builtKinds.clear();
        m_builtKeys.clear();
        return;
    }
    m_incremental = true;
    m_keptItems = std::move(m_builtItems);
    m_keptKinds = std::move(m_builtKinds);
    // Noted as the items were placed: thousands of kept items are not read.
    const std::vector<ItemKey> keys = std::move(m_builtKeys);
    m_builtItems.clear();
    m_builtKinds.clear();
    m_builtKeys.clear();
    items.reserve(items.size() + m_keptItems.size());
    m_keptRectSlots.Reserve(m_keptItems.size() / 8);
    m_keptArrowSlots.Reserve(m_keptItems.size() / 4);
    for (std::size_t slot = 0; slot < m_keptItems.size(); ++slot) {
        QGraphicsItem* item = m_keptItems[slot];
        items.push_back(item);
        const auto& [object, side] = keys[slot];
        switch (m_keptKinds[slot]) {
        case BuiltKind::TaskLayer:
            m_keptTaskLayerSlot = slot;
            m_keptTaskLayer = static_cast<MassHaulTaskLayerItem*>(item);
            // The items of tasks nothing holds go while none of the
            // build's maps points to them; the layer paints them again.
            m_keptTaskLayer->DropRealized();
            // The items of the tasks the layer keeps are kept with it.
            m_keptTaskLayer->ForEachRealized(
                [&items](const MassHaulTask& realized, std::uint32_t) { items.push_back(&realized); });
            break;
        case BuiltKind::Rect:
            m_keptRectSlots.Note(object, side, slot);
            break;
        case BuiltKind::Arrow:
            m_keptArrowSlots.Note(object, false, slot);
            break;
        case BuiltKind::Line:
            m_keptLineSlot = slot;
            break;
        }
    }
}

void MassHaulView::ForgetKeptItems()
{
    m_incremental = false;
    m_keptItems.clear();
    m_keptKinds.clear();
    m_keptTaskLayerSlot.reset();
    m_keptTaskLayer = nullptr;
    m_keptRectSlots.Clear();
    m_keptArrowSlots.Clear();
    m_keptLineSlot.reset();
}

void MassHaulView::DropKeptItems()
{
    // Arrows go before the items they join.
    std::vector<QGraphicsItem*> left;
    left.reserve(m_keptItems.size());
    for (const bool arrows : {true, false}) {
        for (std::size_t slot = 0; slot < m_keptItems.size(); ++slot) {
            if (m_keptItems[slot] && (m_keptKinds[slot] == BuiltKind::Arrow) == arrows) {
                left.push_back(m_keptItems[slot]);
            }
        }
    }
    DeleteItems(left);
    ForgetKeptItems();
}

void MassHaulView::EndItemReuse()
{
    const bool incremental = m_incremental;
    DropKeptItems();
    // The arrows that joined the tasks gone went first.
    if (m_taskLayer) {
        m_taskLayer->DeleteGone();
    }
    m_order->End();
    const serialization::DiffStats* changes = GetChangesSinceBuild();
    if (incremental && changes) {
        m_taskChanges->NoteIncrementalBuild(*changes);
    } else {
        m_taskChanges->NoteFullBuild(GetDocument());
    }
}

void MassHaulView::ForgetItemsNotTaken()
{
    for (std::size_t slot = 0; m_incremental && slot < m_keptItems.size(); ++slot) {
        QGraphicsItem* item = m_keptItems[slot];
        if (!item || m_keptKinds[slot] != BuiltKind::Rect) {
            continue;
        }
        const auto* rect = static_cast<const MassHaulRect*>(item);
        const ItemKey key(rect->GetObject(), rect->IsLower());
        if (const auto found = m_items.find(key); found != m_items.end() && found->second == rect) {
            m_items.erase(found);
        }
    }
}

QGraphicsItem* MassHaulView::TakeKeptItem(std::size_t slot)
{
    return std::exchange(m_keptItems[slot], nullptr);
}

void MassHaulView::PlaceItem(
    QGraphicsScene& scene, QGraphicsItem& item, BuiltKind kind, const ItemKey& key, std::optional<std::size_t> slot)
{
    if (m_incremental) {
        m_order->Place(scene, item, slot);
    } else {
        scene.addItem(&item);
    }
    m_builtItems.push_back(&item);
    m_builtKinds.push_back(kind);
    m_builtKeys.push_back(key);
}

void MassHaulView::NoteDrawnMaterial(const domain::Material* material)
{
    if (material && m_drawnMaterialSet.insert(material).second) {
        m_drawnMaterials.push_back(material);
    }
}

bool MassHaulView::IsKeptObject(const domain::Object& object) const
{
    return m_incremental && !m_taskChanges->IsChanged(object);
}

void MassHaulView::AddIntersections(RectEntries& entries)
{
    const domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    const presentation::Filter* filter = GetActiveFilter();
    for (const domain::Intersection* intersection : project->GetIntersections()) {
        const domain::Location* from = intersection->locationFrom();
        const domain::Location* to = intersection->locationTo();
        if (!from || !to || (filter && (!filter->IsPresent(*from) || !filter->IsPresent(*to)))
            || !IsObjectVisible(*intersection)) {
            continue;
        }
        if (m_locationAxis->HasLocation(*from)) {
            AddRectEntry(*intersection, *from, intersection->stationFrom(), intersection->stationFrom(), false, entries);
            if (intersection->twoWay()) {
                AddRectEntry(
                    *intersection, *from, intersection->stationFrom(), intersection->stationFrom(), true, entries);
            }
        }
        if (m_locationAxis->HasLocation(*to)) {
            AddRectEntry(*intersection, *to, intersection->stationTo(), intersection->stationTo(), true, entries);
            if (intersection->twoWay()) {
                AddRectEntry(*intersection, *to, intersection->stationTo(), intersection->stationTo(), false, entries);
            }
        }
    }
}

void MassHaulView::AddRectEntry(const domain::Object& object, const domain::Location& location, double s0,
    double s1, bool lower, RectEntries& entries)
{
    double a = 0.0;
    double b = 0.0;
    if (utils::AreEqual(s0, s1)) {
        std::pair<double, double> span;
        std::optional<double> p = m_locationAxis->MapStationToScene(location, s0, false, &span);
        if (!p) {
            p = m_locationAxis->MapStationToScene(location, s0, true, &span);
        }
        if (!p) {
            return;
        }
        const double lo = std::min(span.first, span.second);
        const double hi = std::max(span.first, span.second);
        double w = 0.02;
        const double scale = m_locationAxis->GetStationsPerUnit(location);
        if (scale != 0.0) {
            w = std::min(100.0 / std::abs(scale), 0.02);
        }
        if (hi - lo > w) {
            a = *p - w / 2.0;
            b = *p + w / 2.0;
            if (b > hi) {
                a = hi - w;
                b = hi;
            }
            if (a < lo) {
                a = lo;
                b = lo + w;
            }
        } else {
            a = lo;
            b = hi;
        }
    } else {
        const std::optional<double> start = m_locationAxis->MapStationToScene(location, s0, false);
        const std::optional<double> end = m_locationAxis->MapStationToScene(location, s1, true);
        if (!start || !end) {
            return;
        }
        a = std::min(*start, *end);
        b = std::max(*start, *end);
    }
    Lanes& lanes = m_lanes[lower ? 1 : 0];
    std::set<int> taken;
    if (a < b) {
        const auto range = lanes.equal_range(Lanes::interval_type::right_open(a, b));
        for (auto it = range.first; it != range.second; ++it) {
            taken.insert(it->second.begin(), it->second.end());
        }
    }
    int lane = 0;
    while (taken.count(lane)) {
        ++lane;
    }
    if (a < b) {
        lanes.add({Lanes::interval_type::right_open(a, b), std::set<int> {lane}});
    }
    entries.emplace_back(&object, &location, a, b, lane, lower);
}

AmountMap MassHaulView::MakeHauledFractions(const Hauls& hauls, const AmountMap& stationAmounts, bool sourceSide) const
{
    AmountMap fractions;
    for (const domain::Haul* haul : hauls) {
        const double start = sourceSide ? haul->sourceStartStation() : haul->destinationStartStation();
        const double end = sourceSide ? haul->sourceEndStation() : haul->destinationEndStation();
        const double quantity = sourceSide ? haul->quantity() : haul->destinationQuantity();
        const double amount = SumInside(stationAmounts, start, end);
        if (!IsNearZero(amount) && start < end) {
            fractions.add({AxisInterval::right_open(start, end), quantity / amount});
        }
    }
    return fractions;
}

AmountMap MassHaulView::MakeHauledAmounts(const AmountMap& stationAmounts, const AmountMap& fractions) const
{
    AmountMap hauled;
    for (const auto& [piece, fraction] : fractions) {
        if (IsNearZero(fraction)) {
            continue;
        }
        const auto range = stationAmounts.equal_range(piece);
        for (auto it = range.first; it != range.second; ++it) {
            const double lower = std::max(piece.lower(), it->first.lower());
            const double upper = std::min(piece.upper(), it->first.upper());
            if (lower < upper) {
                hauled.add({AxisInterval::right_open(lower, upper), it->second * std::min(fraction, 1.0)});
            }
        }
    }
    return hauled;
}

void MassHaulView::AddTasks(QGraphicsScene& scene, const Tasks& tasks, RectEntries& entries)
{
    using Record = StackRecord;
    // The kept layer's records are those of the last build from here on,
    // to be taken back.
    if (m_keptTaskLayer) {
        m_keptTaskLayer->BeginRecords();
    }
    std::vector<Record> records;
    AmountMap running[2];

    std::vector<const domain::Material*> materials;
    std::unordered_map<const domain::Material*, std::vector<const domain::Task*>> tasksByMaterial;
    const Tasks shown = GetFilteredTasks(tasks);
    for (const domain::Task* task : shown) {
        const domain::Material* material = task->material();
        auto& tasks = tasksByMaterial[material];
        if (tasks.empty()) {
            materials.push_back(material);
        }
        tasks.push_back(task);
    }
    // Records hold maps: moved, not copied, but thousands of times over.
    records.reserve(shown.size());
    const PropertyManager& properties = PropertyManager::GetInstance();
    const QString drawOrderKey = MakeSettingsKey(QStringLiteral("drawOrder"));
    const QString scaleKey = MakeSettingsKey(QStringLiteral("scale"));
    std::unordered_map<const domain::Material*, int> drawOrders;
    for (const domain::Material* material : materials) {
        drawOrders[material] = material ? properties.GetValue<int>(*material, drawOrderKey).value_or(0) : 0;
    }
    const domain::Object::Less less;
    std::stable_sort(materials.begin(), materials.end(), [&](const domain::Material* a, const domain::Material* b) {
        if (drawOrders[a] != drawOrders[b]) {
            return drawOrders[a] < drawOrders[b];
        }
        return a && b ? less(a, b) : a == nullptr && b != nullptr;
    });

    const bool plan = m_displayMode != DisplayMode::ACTUALS;
    const bool actual = m_displayMode != DisplayMode::PLAN;
    const bool both = plan && actual;
    const presentation::MassHaulViewSettings* settings = GetMassHaulSettings();
    const bool showsLabels = !settings || settings->showTaskLabels();

    // An edit of a few tasks changes the stacks only over their amounts,
    // before and after it: the tasks elsewhere keep their items untouched,
    // their amounts not even made, when the plan is drawn over the same
    // axis as in the last build, which kept its stacks.
    std::unordered_set<const domain::Task*> affected;
    bool keepsStacks = m_incremental && m_spansKept && m_displayMode == DisplayMode::PLAN && m_stacksKept;
    if (keepsStacks) {
        for (const domain::Object* object : m_taskChanges->GetChanged()) {
            if (const auto* task = dynamic_cast<const domain::Task*>(object)) {
                affected.insert(task);
                // A haul is a part of its source: what the destination
                // shows hauled changes with it.
                for (const domain::Haul* haul : task->GetOutgoingHauls()) {
                    if (haul->destination()) {
                        affected.insert(haul->destination());
                    }
                }
            }
        }
    }
    if (!keepsStacks) {
        m_readAmounts.clear();
    }
    const std::size_t entryCount = entries.size();
    const Lanes lanes[2] = {keepsStacks ? m_lanes[0] : Lanes(), keepsStacks ? m_lanes[1] : Lanes()};
    double maximum = 0.0;
    const bool knowsOrder = keepsStacks;
    for (;;) {
        std::size_t stackCursor = knowsOrder ? 0 : m_stackOrderSlots.size();
        records.clear();
        for (AmountMap& map : running) {
            map.clear();
            map.add({AxisInterval::right_open(0.0, 1.0), 0.0});
        }
        for (const domain::Material* material : materials) {
            const bool upper = material && material->IsSource();
            AmountMap& running_ = running[upper ? 0 : 1];
            AmountMap grown = both ? running_ : AmountMap();
            double scale = material ? properties.GetValue<double>(*material, scaleKey).value_or(1.0) : 1.0;
            if (!(scale > VIEW_TOLERANCE)) {
                scale = 1.0;
            }
            const domain::MassUsage usage = material ? material->GetMassUsage() : domain::MassUsage::None;
            for (const bool actualPass : {false, true}) {
                if ((actualPass && !actual) || (!actualPass && !plan)) {
                    continue;
                }
                AmountMap& base = actualPass && both ? grown : running_;
                for (const domain::Task* task : tasksByMaterial[material]) {
                    const domain::Location* location = task->location();
                    if (usage != domain::MassUsage::None
                        && (!task->mustHaul() || usage == domain::MassUsage::Facility)) {
                        if (!actualPass && m_displayMode == DisplayMode::PLAN && !task->intervals().empty()) {
                            if (const std::optional<double> center = task->GetCenterOfMass()) {
                                AddRectEntry(*task, *location, *center, *center, true, entries);
                                AddRectEntry(*task, *location, *center, *center, false, entries);
                            }
                        }
                        continue;
                    }
                    if (keepsStacks && !affected.count(task)) {
                        // The records come in the order of the last build's
                        // but for the tasks that came or went.
                        const StackKey key = MakeStackKey(task, upper);
                        std::size_t at = stackCursor;
                        bool stackedHere = false;
                        for (; at < m_stackOrderSlots.size(); ++at) {
                            if (GetStackedKey(at) == key) {
                                stackedHere = true;
                                break;
                            }
                            if (at == stackCursor + 4) {
                                break;
                            }
                        }
                        // The task's record there holds the amounts it was
                        // stacked with: where they begin and end, unless none.
                        if (stackedHere && m_stackLabels == showsLabels) {
                            const std::uint32_t slot = m_stackOrderSlots[at];
                            const std::span<const AmountPiece> stacked
                                = m_keptTaskLayer->GetLastRecord(slot).GetAmounts();
                            if (!stacked.empty()) {
                                stackCursor = at + 1;
                                Record record;
                                record.task = task;
                                record.material = material;
                                record.upper = upper;
                                record.start = stacked.front().lower;
                                record.end = stacked.back().upper;
                                record.scale = scale;
                                record.keptSlot = slot;
                                records.push_back(std::move(record));
                                continue;
                            }
                        }
                        const std::optional<std::uint32_t> found
                            = m_keptTaskLayer ? m_keptTaskLayer->FindLastRecord(*task, upper) : std::nullopt;
                        if (found) {
                            const MassHaulTaskRecord& kept = m_keptTaskLayer->GetLastRecord(*found);
                            const std::span<const AmountPiece> shown = kept.GetAmounts();
                            if (!shown.empty() && kept.showsLabel == showsLabels) {
                                Record record;
                                record.task = task;
                                record.material = material;
                                record.upper = upper;
                                record.start = shown.front().lower;
                                record.end = shown.back().upper;
                                record.scale = scale;
                                record.keptSlot = *found;
                                records.push_back(std::move(record));
                                continue;
                            }
                        }
                    }
                    const std::vector<StationAmount> amounts = GetTaskAmounts(*task, actualPass);
                    if (amounts.empty()) {
                        continue;
                    }
                    double total = 0.0;
                    for (const StationAmount& amount : amounts) {
                        total += amount.amount;
                    }
                    if (IsNearZero(total)) {
                        if (!actualPass && m_displayMode == DisplayMode::PLAN) {
                            for (const auto& [interval, density] : task->intervals()) {
                                AddRectEntry(*task, *location, interval.lower(), interval.upper(), true, entries);
                                AddRectEntry(*task, *location, interval.lower(), interval.upper(), false, entries);
                            }
                        }
                        continue;
                    }
                    const AmountMap stationAmounts = MakeAmountMap(amounts);
                    AmountMap shown = ToAxisMap(*m_locationAxis, *location, stationAmounts, scale);
                    if (actualPass && both) {
                        // Actual amounts end at the top of the material's planned stack.
                        AmountMap room = RestrictTo(running_, shown);
                        for (const auto& piece : RestrictTo(base, shown)) {
                            room.subtract(piece);
                        }
                        AmountMap clipped;
                        for (const auto& [interval, height] : shown) {
                            const auto range = room.equal_range(interval);
                            for (auto it = range.first; it != range.second; ++it) {
                                const double lower = std::max(interval.lower(), it->first.lower());
                                const double upper = std::min(interval.upper(), it->first.upper());
                                const double value = std::min(height, it->second);
                                if (lower < upper && !IsNearZero(value)) {
                                    clipped.add({AxisInterval::right_open(lower, upper), value});
                                }
                            }
                        }
                        shown = std::move(clipped);
                    }
                    if (shown.empty()) {
                        continue;
                    }
                    AmountMap hauled;
                    if (actualPass) {
                        hauled = shown;
                    } else if (!both) {
                        hauled = MakeTaskHauled(*task, upper, stationAmounts, shown, scale);
                    }
                    Record record;
                    record.start = shown.begin()->first.lower();
                    record.end = std::prev(shown.end())->first.upper();
                    // Without actual amounts clipped to the planned stacks,
                    // each side's stack is made below, the two at once.
                    if (!keepsStacks && both) {
                        // The item reads the base only under its own amounts.
                        record.base = CopyPieces(base, record.start, record.end);
                        base += shown;
                    }
                    record.amounts = std::move(shown);
                    record.hauled = std::move(hauled);
                    record.task = task;
                    record.material = material;
                    record.upper = upper;
                    record.scale = scale;
                    records.push_back(std::move(record));
                }
            }
        }
        if (!keepsStacks) {
            if (!both) {
                // Above and below the line the stacks are apart: each on a
                // thread of its own, its records in their order.
                utils::RunInParallel(2, 2, [&](std::size_t side) {
                    for (Record& record : records) {
                        if ((record.upper ? 0U : 1U) == side) {
                            record.base = CopyPieces(running[side], record.start, record.end);
                            running[side] += record.amounts;
                        }
                    }
                });
            }
            maximum = std::max(GetMaximumValue(running[0]), GetMaximumValue(running[1]));
            break;
        }
        if (RestackChanged(records, running, maximum)) {
            break;
        }
        // Stacked in full after all: the rectangles' lanes as before.
        keepsStacks = false;
        m_readAmounts.clear();
        entries.resize(entryCount);
        m_lanes[0] = lanes[0];
        m_lanes[1] = lanes[1];
    }
    if (m_displayMode == DisplayMode::PLAN) {
        m_stackOrderSlots.assign(records.size(), 0);
        m_stackLabels = showsLabels;
        if (!keepsStacks) {
            m_stackRunning[0] = std::move(running[0]);
            m_stackRunning[1] = std::move(running[1]);
        }
        m_stackMaximum = maximum;
        m_stacksKept = true;
    } else {
        m_stacksKept = false;
    }

    m_amountScale = 2.0 * maximum;
    const double factor = IsNearZero(maximum) ? 0.0 : 0.5 / maximum;
    // The kept item of each record made from the same; when most are made
    // anew, each put in its place among thousands of kept ones costs a walk
    // over the scene: the scene is emptied and built anew instead. Kept
    // stacks leave three in four items at least as they were.
    std::vector<std::optional<std::size_t>> keptSlots(records.size());
    std::vector<std::size_t> keys(records.size());
    std::vector<char> reset(records.size(), 0);
    std::size_t keptCount = 0;
    // Each record's amounts scaled and their key, from the record alone.
    constexpr std::size_t PER_RUN = 256;
    const std::size_t threads = records.size() <= 2 * PER_RUN ? 1 : utils::GetUsefulThreads(8);
    utils::RunInRuns(records.size(), PER_RUN, threads, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < to; ++index) {
            Record& record = records[index];
            if (record.keptSlot) {
                continue;
            }
            Scale(record.base, factor);
            Scale(record.hauled, factor);
            Scale(record.amounts, factor);
            keys[index] = MakeMassHaulTaskInputKey(record.base, record.hauled, record.amounts);
        }
    });
    for (std::size_t index = 0; index < records.size(); ++index) {
        Record& record = records[index];
        if (record.keptSlot) {
            keptSlots[index] = record.keptSlot;
            ++keptCount;
            continue;
        }
        if (!m_incremental) {
            continue;
        }
        const std::optional<std::uint32_t> found
            = m_keptTaskLayer ? m_keptTaskLayer->FindLastRecord(*record.task, record.upper) : std::nullopt;
        if (!found) {
            continue;
        }
        // A changed task, say one of new dates, may show just as before.
        // One whose amounts moved, as those stacked over a task deleted,
        // takes its new amounts in place.
        const MassHaulTaskRecord& kept = m_keptTaskLayer->GetLastRecord(*found);
        if (kept.showsLabel == showsLabels
            && (IsKeptObject(*record.task) || m_keptTaskLayer->LastKeepsLook(*found))) {
            keptSlots[index] = *found;
            reset[index] = kept.inputKey != keys[index];
            ++keptCount;
        }
    }
    if (m_incremental && keptCount * 4 < records.size() * 3) {
        ForgetKeptItems();
        m_taskLayer = nullptr;
        scene.clear();
        m_items.clear();
        m_builtItems.clear();
        m_builtKinds.clear();
        m_builtKeys.clear();
        keptSlots.assign(records.size(), std::nullopt);
    }
    // The shapes of the items made or given new amounts, from their records
    // alone.
    std::vector<MassHaulTask::Shape> shapes(records.size());
    utils::RunInRuns(records.size(), PER_RUN, threads, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < to; ++index) {
            if (!keptSlots[index] || reset[index]) {
                Record& record = records[index];
                shapes[index] = MassHaulTask::MakeShape(
                    std::move(record.base), record.hauled, std::move(record.amounts), record.upper);
            }
        }
    });
    if (!m_incremental) {
        m_items.reserve(entries.size());
    }
    // One item paints the amounts of all tasks, below the rectangles and
    // arrows as the last build's did.
    MassHaulTaskLayerItem* layer = m_incremental ? std::exchange(m_keptTaskLayer, nullptr) : nullptr;
    if (layer) {
        PlaceItem(scene, *layer, BuiltKind::TaskLayer, {nullptr, false}, m_keptTaskLayerSlot);
        TakeKeptItem(*m_keptTaskLayerSlot);
    } else {
        layer = new MassHaulTaskLayerItem(*this);
        layer->BeginRecords();
        PlaceItem(scene, *layer, BuiltKind::TaskLayer, {nullptr, false});
    }
    m_taskLayer = layer;
    layer->SetOverDrawings(HasItemsBeforeViewItems());
    layer->ReserveRecords(records.size());
    // The colour of each material's amounts, looked up once.
    std::unordered_map<const domain::Material*, QColor> colors;
    const bool notesSlots = m_stacksKept && m_stackOrderSlots.size() == records.size();
    const domain::Material* lastMaterial = nullptr;
    for (std::size_t index = 0; index < records.size(); ++index) {
        Record& record = records[index];
        std::uint32_t placed = 0;
        if (keptSlots[index]) {
            placed = layer->AddKeptRecord(static_cast<std::uint32_t>(*keptSlots[index]));
            if (reset[index]) {
                layer->SetAmounts(placed, std::move(shapes[index]), keys[index]);
            }
        } else {
            const auto [color, inserted] = colors.try_emplace(record.material);
            if (inserted) {
                color->second = GetMassHaulTaskColor(record.material);
            }
            MassHaulTaskRecord made;
            made.task = record.task;
            made.upper = record.upper;
            TakeMassHaulTaskShape(made, std::move(shapes[index]));
            made.solidBrush = GetSharedSolidBrush(color->second);
            made.showsLabel = showsLabels;
            made.inputKey = keys[index];
            placed = layer->AddRecord(std::move(made));
        }
        if (notesSlots) {
            m_stackOrderSlots[index] = placed;
        }
        // The records come by material.
        if (index == 0 || record.material != lastMaterial) {
            NoteDrawnMaterial(record.material);
            lastMaterial = record.material;
        }
    }
    layer->EndRecords();
}

MassHaulView::StackKey MassHaulView::GetStackedKey(std::size_t order) const
{
    const std::uint32_t slot = m_stackOrderSlots[order];
    if (!m_keptTaskLayer || slot >= m_keptTaskLayer->GetLastRecordCount()) {
        return 0;
    }
    const MassHaulTaskRecord& record = m_keptTaskLayer->GetLastRecord(slot);
    return record.task ? MakeStackKey(record.task, record.upper) : 0;
}

bool MassHaulView::RestackChanged(std::vector<StackRecord>& records, AmountMap (&running)[2], double& maximum)
{
    // Where the stacks may have changed: under the amounts made now and
    // those of the kept items not taken as they were, as of either build.
    StackExtents changed[2];
    const std::size_t lastCount = m_keptTaskLayer ? m_keptTaskLayer->GetLastRecordCount() : 0;
    std::vector<char> taken(lastCount, 0);
    std::size_t made = 0;
    for (const StackRecord& record : records) {
        if (record.keptSlot) {
            taken[*record.keptSlot] = 1;
        } else {
            changed[record.upper ? 0 : 1].add(AxisInterval::right_open(record.start, record.end));
            ++made;
        }
    }
    // Many tasks made anew stack faster in full.
    if (made * 4 > records.size()) {
        return false;
    }
    // The kept stacks were those of a plan, where each task has one record.
    for (std::size_t last = 0; last < lastCount; ++last) {
        const MassHaulTaskRecord& kept = m_keptTaskLayer->GetLastRecord(static_cast<std::uint32_t>(last));
        if (taken[last] || !kept.task) {
            continue;
        }
        if (const std::span<const AmountPiece> shown = kept.GetAmounts(); !shown.empty()) {
            changed[kept.upper ? 0 : 1].add(AxisInterval::right_open(shown.front().lower, shown.back().upper));
        }
    }
    // Stacked in the same order as before: a task moved in the plan's
    // list moves in its stack.
    std::size_t next = 0;
    const auto isTaken = [&](std::size_t order) {
        return m_stackOrderSlots[order] < lastCount && taken[m_stackOrderSlots[order]] != 0;
    };
    for (const StackRecord& record : records) {
        if (!record.keptSlot) {
            continue;
        }
        while (next < m_stackOrderSlots.size() && !isTaken(next)) {
            ++next;
        }
        if (next == m_stackOrderSlots.size() || GetStackedKey(next) != MakeStackKey(record.task, record.upper)) {
            return false;
        }
        ++next;
    }
    // The stacks over the changed extents take the amounts of every task
    // there, from the bottom; those of tasks reaching into them are read
    // too, which their own stacks take in full.
    StackExtents reach[2] = {changed[0], changed[1]};
    for (const StackRecord& record : records) {
        const int side = record.upper ? 0 : 1;
        const AxisInterval extent = AxisInterval::right_open(record.start, record.end);
        if (record.keptSlot && boost::icl::intersects(changed[side], extent)) {
            reach[side].add(extent);
        }
    }
    for (AmountMap& map : running) {
        map.clear();
        map.add({AxisInterval::right_open(0.0, 1.0), 0.0});
    }
    // What this restack reads, taken from the last one where it read the
    // same: the kept tasks have not changed since.
    std::unordered_map<ItemKey, ReadAmounts, ItemKeyHash> read;
    // The amounts each side's stack takes in order, and whether the record
    // takes its base there; the ends of all their pieces.
    struct Stacked {
        StackRecord* record = nullptr;
        const AmountMap* amounts = nullptr;
    };
    std::vector<Stacked> stacked[2];
    std::vector<double> ends[2];
    const auto noteEnds = [&](int side, const AmountMap& amounts) {
        for (const auto& piece : amounts) {
            ends[side].push_back(piece.first.lower());
            ends[side].push_back(piece.first.upper());
        }
    };
    for (StackRecord& record : records) {
        const int side = record.upper ? 0 : 1;
        const AxisInterval extent = AxisInterval::right_open(record.start, record.end);
        if (!boost::icl::intersects(reach[side], extent)) {
            continue;
        }
        if (record.keptSlot) {
            // Its base changed: made anew.
            const bool rebased = boost::icl::intersects(changed[side], extent);
            const ItemKey key(record.task, record.upper);
            const auto last = m_readAmounts.find(key);
            if (last != m_readAmounts.end() && last->second.scale == record.scale
                && (!rebased || last->second.hauled)) {
                const ReadAmounts& known = read.insert(m_readAmounts.extract(last)).position->second;
                if (!rebased) {
                    stacked[side].push_back({nullptr, &known.amounts});
                    noteEnds(side, known.amounts);
                    continue;
                }
                record.amounts = known.amounts;
                record.hauled = *known.hauled;
            } else {
                AmountMap stationAmounts;
                AmountMap shown = MakeTaskAmounts(*record.task, record.scale, stationAmounts);
                if (shown.empty()) {
                    m_readAmounts.clear();
                    return false;
                }
                ReadAmounts& known = read[key];
                known.scale = record.scale;
                if (!rebased) {
                    known.amounts = std::move(shown);
                    stacked[side].push_back({nullptr, &known.amounts});
                    noteEnds(side, known.amounts);
                    continue;
                }
                record.hauled = MakeTaskHauled(*record.task, record.upper, stationAmounts, shown, record.scale);
                known.amounts = shown;
                known.hauled = record.hauled;
                record.amounts = std::move(shown);
            }
            record.keptSlot.reset();
        }
        stacked[side].push_back({&record, &record.amounts});
        noteEnds(side, record.amounts);
    }
    m_readAmounts = std::move(read);
    // The stacks over the reach, from the bottom, as the maps of a full
    // build would hold them.
    std::vector<StackColumns> columns;
    columns.reserve(2);
    for (int side = 0; side < 2; ++side) {
        noteEnds(side, running[side]);
        columns.emplace_back(std::move(ends[side]));
        columns[side].Add(running[side]);
        for (const Stacked& entry : stacked[side]) {
            if (entry.record) {
                entry.record->base = columns[side].CopyPieces(entry.record->start, entry.record->end);
            }
            columns[side].Add(*entry.amounts);
        }
    }
    // The largest stack sets the scale of every item: where it changes, all
    // are made anew.
    double largest = 0.0;
    for (int side = 0; side < 2; ++side) {
        for (const auto& [interval, value] : m_stackRunning[side]) {
            if (!boost::icl::contains(reach[side], interval)) {
                largest = std::max(largest, value);
            }
        }
        for (const AxisInterval& interval : reach[side]) {
            largest = columns[side].GetMaximumWithin(interval, largest);
        }
    }
    if (largest != m_stackMaximum) {
        m_readAmounts.clear();
        return false;
    }
    maximum = largest;
    // The kept stacks take the new ones where those changed.
    for (int side = 0; side < 2; ++side) {
        for (const AxisInterval& interval : reach[side]) {
            m_stackRunning[side].erase(interval);
            m_stackRunning[side] += columns[side].Restrict(interval);
        }
    }
    return true;
}

AmountMap MassHaulView::MakeTaskAmounts(const domain::Task& task, double scale, AmountMap& stationAmounts) const
{
    stationAmounts = MakeAmountMap(GetTaskAmounts(task, false));
    return ToAxisMap(*m_locationAxis, *task.location(), stationAmounts, scale);
}

AmountMap MassHaulView::MakeTaskHauled(const domain::Task& task, bool upper, const AmountMap& stationAmounts,
    const AmountMap& shown, double scale) const
{
    const Hauls hauls = GetTaskHauls(task, upper);
    double hauledTotal = 0.0;
    for (const domain::Haul* haul : hauls) {
        hauledTotal += upper ? haul->quantity() : haul->destinationQuantity();
    }
    if (hauledTotal >= task.GetQuantity().value_or(0.0) - VIEW_TOLERANCE) {
        return shown;
    }
    const AmountMap fractions = MakeHauledFractions(hauls, stationAmounts, upper);
    return ToAxisMap(*m_locationAxis, *task.location(), MakeHauledAmounts(stationAmounts, fractions), scale);
}

void MassHaulView::AddRects(QGraphicsScene& scene, const RectEntries& entries)
{
    // Entries that overlap share the band: each takes 0.1 over the number of
    // lanes of its cluster.
    using Clusters = boost::icl::split_interval_map<double, int>;
    Clusters clusters;
    for (const auto& [object, location, start, end, lane, lower] : entries) {
        if (!(start < end)) {
            continue;
        }
        double a = start;
        double b = end;
        if (const auto found = clusters.find(a); found != clusters.end()) {
            a = found->first.lower();
        }
        if (const auto found = clusters.find(b); found != clusters.end()) {
            b = found->first.upper();
        }
        const auto interval = Clusters::interval_type::right_open(a, b);
        int count = lane + 1;
        const auto range = clusters.equal_range(interval);
        for (auto it = range.first; it != range.second; ++it) {
            count = std::max(count, it->second);
        }
        clusters.erase(interval);
        clusters.add({interval, count});
    }
    for (const auto& [object, location, start, end, lane, lower] : entries) {
        const auto found = clusters.find(start);
        const int count = found != clusters.end() ? found->second : lane + 1;
        const double g = 0.1 / count;
        const double top = lower ? 1.0 - (lane + 1) * g : -1.0 + lane * g;
        const QRectF rect(start, top, end - start, g);
        std::optional<std::size_t> slot;
        if (IsKeptObject(*object)) {
            if (const std::optional<std::size_t> found = m_keptRectSlots.Find(object, lower)) {
                const auto* kept = static_cast<const MassHaulRect*>(m_keptItems[*found]);
                if (kept && kept->GetBandLocation() == location && kept->GetRectangle() == rect) {
                    slot = *found;
                }
            }
        }
        auto* item = slot ? static_cast<MassHaulRect*>(TakeKeptItem(*slot))
                          : new MassHaulRect(*this, *object, location, rect, lower);
        PlaceItem(scene, *item, BuiltKind::Rect, {object, lower}, slot);
        AddItem(item, const_cast<domain::Object*>(object));
        if (const auto* task = dynamic_cast<const domain::Task*>(object)) {
            NoteDrawnMaterial(task->material());
        }
        m_items[{object, lower}] = item;
    }
}

std::optional<double> GetDistanceClass(const std::vector<double>& boundaries, double distance, bool repeat)
{
    if (boundaries.empty()) {
        return std::nullopt;
    }
    if (boundaries.size() == 1) {
        const double a = boundaries.front();
        if (utils::AreEqual(a, 0.0)) {
            return std::nullopt;
        }
        return FloorToInt32(distance / a) * a;
    }
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        if (!(boundaries[i - 1] < boundaries[i])) {
            return std::nullopt;
        }
    }
    if (distance < boundaries.front()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        if (distance < boundaries[i + 1]) {
            return boundaries[i];
        }
    }
    const double last = boundaries.back();
    if (!repeat) {
        return last;
    }
    const double step = last - boundaries[boundaries.size() - 2];
    if (!(step > 0.0)) {
        return std::nullopt;
    }
    return last + FloorToInt32((distance - last) / step) * step;
}

MassHaulView::HaulGroups MassHaulView::MakeHaulGroups(const Tasks& tasks)
{
    HaulGroups groups;
    const domain::Project* project = GetProject();
    if (!project) {
        return groups;
    }
    const PropertyManager& properties = PropertyManager::GetInstance();
    std::vector<double> boundaries;
    bool repeat = false;
    const auto values = properties.GetValue<std::vector<std::any>>(*project,
        QStringLiteral("haulDistanceCombinationIntervals"));
    for (const std::any& value : values.value_or(std::vector<std::any>())) {
        double number = 0.0;
        if (value.type() == typeid(double)) {
            number = std::any_cast<double>(value);
        } else if (value.type() == typeid(int)) {
            number = std::any_cast<int>(value);
        } else {
            continue;
        }
        if (std::isinf(number) && number > 0.0) {
            repeat = true;
            continue;
        }
        boundaries.push_back(number);
    }
    const double s =
        properties.GetValue<double>(*project, QStringLiteral("haulStationCombinationInterval")).value_or(300.0);

    const auto findItem = [this](const domain::Object* object, bool flag) -> MassHaulEnd {
        const auto found = m_items.find({object, flag});
        if (found != m_items.end()) {
            return *found->second;
        }
        // An arrow ends at the task's record, whether the layer makes its
        // item or not.
        const auto* task = dynamic_cast<const domain::Task*>(object);
        if (task && m_taskLayer && m_taskLayer->Find(*task, flag)) {
            return MassHaulEnd(*m_taskLayer, *task, flag);
        }
        return {};
    };
    const presentation::Filter* filter = GetActiveFilter();
    // A haul is a part of its source task: one not changed since the last
    // build has the hauls it had, and the parts of the many without any
    // need not be walked.
    const bool knowsSources = m_incremental && m_haulSourcesKnown;
    // A haul of an unchanged source to an unchanged destination, between
    // the same kept items over the same axis, has the key it had.
    const bool knowsKeys = knowsSources && m_spansKept && m_lastHaulCombination.boundaries == boundaries
        && m_lastHaulCombination.repeat == repeat && m_lastHaulCombination.stations == s;
    std::vector<std::pair<const domain::Task*, SourceHauls>> sources;
    sources.reserve(m_haulSources.size() + 16);
    std::vector<const domain::Haul*> sourceHauls;
    sourceHauls.reserve(m_sourceHauls.size() + 16);
    std::vector<LastHaulKey> keys;
    keys.reserve(m_lastHaulKeys.size() + 16);
    // The units of the keys taken back stay where they are.
    if (!knowsKeys) {
        m_lastHaulUnits.clear();
    }
    const auto placeUnit = [this](const std::string& unit) {
        const auto found = std::find(m_lastHaulUnits.begin(), m_lastHaulUnits.end(), unit);
        if (found != m_lastHaulUnits.end()) {
            return static_cast<std::uint32_t>(found - m_lastHaulUnits.begin());
        }
        m_lastHaulUnits.push_back(unit);
        return static_cast<std::uint32_t>(m_lastHaulUnits.size() - 1);
    };
    domain::Task::Hauls outgoing;
    for (const domain::Task* task : tasks) {
        const bool changed = !knowsSources || m_taskChanges->IsChanged(*task);
        const auto known = knowsSources ? m_haulSources.find(task) : m_haulSources.end();
        if (!changed && known == m_haulSources.end()) {
            continue;
        }
        const std::size_t first = sourceHauls.size();
        if (changed) {
            outgoing = task->GetOutgoingHauls();
            sourceHauls.insert(sourceHauls.end(), outgoing.begin(), outgoing.end());
        } else {
            const auto [from, to] = known->second;
            sourceHauls.insert(sourceHauls.end(), m_sourceHauls.begin() + from, m_sourceHauls.begin() + to);
        }
        if (sourceHauls.size() == first) {
            continue;
        }
        sources.emplace_back(
            task, SourceHauls(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(sourceHauls.size())));
        for (std::size_t index = first; index < sourceHauls.size(); ++index) {
            const domain::Haul* haul = sourceHauls[index];
            // Grouped by the last build: the view's own verdict on the
            // unchanged haul stands.
            const LastHaulKey* last = knowsKeys && !changed ? FindLastHaulKey(haul) : nullptr;
            // As IsObjectVisible decides, the filter asked once.
            if ((filter && !filter->IsPresent(*haul)) || (!last && !View::IsObjectVisible(*haul))) {
                continue;
            }
            MassHaulEnd source = findItem(haul->source(), true);
            MassHaulEnd destination = findItem(haul->destination(), false);
            if (last && !source.IsNull() && !destination.IsNull() && haul->destination()
                && !m_taskChanges->IsChanged(*haul->destination())) {
                const LastHaulKey& lastKey = *last;
                if (lastKey.source == source && lastKey.destination == destination && !IsMadeAnew(source)
                    && !IsMadeAnew(destination)) {
                    keys.push_back(lastKey);
                    const auto [group, made] = groups.try_emplace(lastKey.MakeKey(m_lastHaulUnits));
                    group->first.endsKept = group->first.endsKept || made;
                    group->second.push_back(haul);
                    continue;
                }
            }
            if (source.IsNull() || destination.IsNull()) {
                // Through the intersections of the route: the lower-band
                // rectangle of one where the haul enters the axis, the
                // upper-band one of a later one where it leaves.
                const domain::Intersection* previous = nullptr;
                for (const auto& [intersection, side] : haul->route()) {
                    if (intersection == previous) {
                        continue;
                    }
                    previous = intersection;
                    if (source.IsNull()) {
                        if (!(source = findItem(intersection, true)).IsNull()) {
                            if (!destination.IsNull()) {
                                break;
                            }
                            continue;
                        }
                    } else if (destination.IsNull()) {
                        if (!(destination = findItem(intersection, false)).IsNull()) {
                            break;
                        }
                    }
                }
            }
            if (source.IsNull() || destination.IsNull()) {
                continue;
            }
            HaulKey key;
            key.source = source;
            key.destination = destination;
            key.sourceOrder = HaulKey::MakeEndOrder(source);
            key.destinationOrder = HaulKey::MakeEndOrder(destination);
            key.calculated = haul->calculated();
            key.distanceClass = GetDistanceClass(boundaries, haul->distance(), repeat).value_or(0.0);
            if (key.distanceClass != 0.0) {
                const auto position = [this](const MassHaulEnd& end, double station) -> std::optional<double> {
                    const domain::Location* location = end.GetLocation();
                    if (end.IsRect() || !location) {
                        return std::nullopt;
                    }
                    return m_locationAxis->MapStationToScene(*location, station, false, nullptr, true);
                };
                const std::optional<double> from = position(source, haul->sourceCenterStation());
                const std::optional<double> to = position(destination, haul->destinationCenterStation());
                if (to && (!from || *from < *to)) {
                    key.direction = 1;
                } else if (from && (!to || *to < *from)) {
                    key.direction = -1;
                }
            }
            key.sourceStation = FloorToInt32(haul->sourceCenterStation() / s) * s;
            key.destinationStation = FloorToInt32(haul->destinationCenterStation() / s) * s;
            key.unit = haul->get_quantity_u().GetUnit();
            keys.emplace_back(*haul, key, placeUnit(key.unit));
            const auto group = groups.try_emplace(key).first;
            group->first.endsKept = false;
            group->second.push_back(haul);
        }
    }
    m_haulSources.clear();
    m_haulSources.reserve(sources.size());
    for (const auto& [task, range] : sources) {
        m_haulSources[task] = range;
    }
    m_sourceHauls = std::move(sourceHauls);
    m_haulSourcesKnown = true;
    // By the haul, to be looked up; a haul met twice keeps the key it took
    // last.
    std::stable_sort(keys.begin(), keys.end(),
        [](const LastHaulKey& a, const LastHaulKey& b) { return std::less<>()(a.haul, b.haul); });
    auto kept = keys.begin();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (std::next(key) == keys.end() || std::next(key)->haul != key->haul) {
            *kept++ = *key;
        }
    }
    keys.erase(kept, keys.end());
    keys.shrink_to_fit();
    m_lastHaulKeys = std::move(keys);
    m_lastHaulCombination = {std::move(boundaries), repeat, s};
    return groups;
}

std::map<std::string, double> MassHaulView::MakeMaximumQuantities(const HaulGroups& groups) const
{
    std::map<std::string, double> maxima;
    for (const auto& [key, hauls] : groups) {
        double sum = 0.0;
        for (const domain::Haul* haul : hauls) {
            sum += haul->quantity();
        }
        auto [found, inserted] = maxima.emplace(key.unit, sum);
        if (!inserted) {
            found->second = std::max(found->second, sum);
        }
    }
    return maxima;
}

int GetHaulKind(const MassHaulHaul& arrow)
{
    return (arrow.GetSource().IsRect() ? 2 : 0) + (arrow.GetDestination().IsRect() ? 1 : 0);
}

bool CompareHaulArrows(const MassHaulHaul* a, const MassHaulHaul* b)
{
    const int kindA = GetHaulKind(*a);
    const int kindB = GetHaulKind(*b);
    if (kindA != kindB) {
        return kindA < kindB;
    }
    const double lengthA = std::abs(a->GetSourcePoint().x() - a->GetDestinationPoint().x());
    const double lengthB = std::abs(b->GetSourcePoint().x() - b->GetDestinationPoint().x());
    return kindA == 3 ? lengthA > lengthB : lengthA < lengthB;
}

void MakeTopBottomHauls(
    const std::vector<MassHaulHaul*>& arrows, std::vector<MassHaulHaul*>& upper, std::vector<MassHaulHaul*>& lower)
{
    for (MassHaulHaul* arrow : arrows) {
        const bool sourceAmount = IsAmountItem(arrow->GetSource());
        const bool destinationAmount = IsAmountItem(arrow->GetDestination());
        bool isLower = false;
        if (sourceAmount == destinationAmount) {
            isLower = arrow->GetSourcePoint().x() > arrow->GetDestinationPoint().x();
        } else {
            isLower = !sourceAmount;
        }
        (isLower ? lower : upper).push_back(arrow);
    }
}

std::vector<MassHaulView::Cluster> MakeOverlapClusters(const std::vector<MassHaulHaul*>& arrows)
{
    struct Extent {
        double start;
        double end;
        bool point;
        MassHaulHaul* arrow;
    };
    std::vector<Extent> extents;
    extents.reserve(arrows.size());
    for (MassHaulHaul* arrow : arrows) {
        const double x1 = arrow->GetSourcePoint().x();
        const double x2 = arrow->GetDestinationPoint().x();
        extents.push_back({std::min(x1, x2), std::max(x1, x2), utils::AreEqual(x1, x2), arrow});
    }
    std::stable_sort(extents.begin(), extents.end(),
        [](const Extent& a, const Extent& b) { return a.start < b.start; });
    std::vector<MassHaulView::Cluster> clusters;
    bool endClosed = false;
    for (const Extent& extent : extents) {
        if (!clusters.empty()) {
            MassHaulView::Cluster& last = clusters.back();
            if (extent.start < last.end || (extent.start == last.end && (endClosed || extent.point))) {
                // A closed point at the cluster's right-open end does not reach it.
                if (extent.start < last.end || endClosed) {
                    last.arrows.push_back(extent.arrow);
                    if (extent.end > last.end) {
                        last.end = extent.end;
                        endClosed = extent.point;
                    } else if (extent.end == last.end) {
                        endClosed = endClosed || extent.point;
                    }
                    continue;
                }
            }
        }
        clusters.push_back({extent.start, extent.end, {extent.arrow}});
        endClosed = extent.point;
    }
    return clusters;
}

void AssignHaulLevels(std::vector<MassHaulView::Cluster>& clusters, bool upper)
{
    AssignHaulLevels(clusters, upper, [](MassHaulHaul& arrow, double level) { arrow.SetLevel(level); });
}

void AssignHaulLevels(std::vector<MassHaulView::Cluster>& clusters, bool upper,
    const std::function<void(MassHaulHaul&, double)>& setLevel)
{
    // Ordered as CompareHaulArrows orders them, from each arrow's kind and
    // length read once rather than at each of the thousands of comparisons.
    struct Ranked {
        int kind;
        double length;
        MassHaulHaul* arrow;
    };
    std::vector<Ranked> ranked;
    for (MassHaulView::Cluster& cluster : clusters) {
        const double step = 0.4 / (static_cast<double>(cluster.arrows.size()) + 1.0);
        ranked.clear();
        for (MassHaulHaul* arrow : cluster.arrows) {
            ranked.push_back({GetHaulKind(*arrow),
                std::abs(arrow->GetSourcePoint().x() - arrow->GetDestinationPoint().x()), arrow});
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            if (a.kind != b.kind) {
                return a.kind < b.kind;
            }
            return a.kind == 3 ? a.length > b.length : a.length < b.length;
        });
        for (std::size_t index = 0; index < ranked.size(); ++index) {
            cluster.arrows[index] = ranked[index].arrow;
        }
        int k = 1;
        for (MassHaulHaul* arrow : cluster.arrows) {
            const double level = 0.5 + k * step;
            setLevel(*arrow, upper ? -level : level);
            ++k;
        }
    }
}

std::optional<std::size_t> MassHaulView::FindUnchangedArrow(
    const HaulKey& key, const Hauls& hauls, double largest, bool& endMoved) const
{
    endMoved = false;
    if (!m_incremental || !m_spansKept) {
        return std::nullopt;
    }
    const std::optional<std::size_t> found = m_keptArrowSlots.Find(hauls.front(), false);
    if (!found || !m_keptItems[*found]) {
        return std::nullopt;
    }
    const auto* kept = static_cast<const MassHaulHaul*>(m_keptItems[*found]);
    if (kept->GetSource() != key.source || kept->GetDestination() != key.destination || IsMadeAnew(key.source)
        || IsMadeAnew(key.destination) || kept->GetHauls() != hauls || kept->IsMovedSinceBuild()) {
        return std::nullopt;
    }
    if (const auto last = m_lastLargest.find(key.unit); last == m_lastLargest.end() || last->second != largest) {
        return std::nullopt;
    }
    // A haul is a part of its source task: a change to it or to its ends
    // marks those changed.
    for (std::size_t index = 0; !key.endsKept && index < hauls.size(); ++index) {
        for (const domain::Task* end : {hauls[index]->source(), hauls[index]->destination()}) {
            if (end && m_taskChanges->IsChanged(*end)) {
                return std::nullopt;
            }
        }
    }
    // An end of an unchanged task that took new amounts, as one stacked
    // over a task deleted, holds them over the same stations: the arrow
    // made anew would be this one, its route through the new end points.
    // A kept label place would not follow that move.
    endMoved = TookNewAmounts(key.source) || TookNewAmounts(key.destination);
    if (endMoved && (kept->HasStoredPosition() || !kept->KeepsEndPlaces())) {
        return std::nullopt;
    }
    return found;
}

bool MassHaulView::AddHauls(QGraphicsScene& scene, const Tasks& tasks)
{
    const HaulGroups groups = MakeHaulGroups(tasks);
    std::map<std::string, double> maxima = MakeMaximumQuantities(groups);
    // The arrows take their levels before they enter the scene, where each
    // works out its route once. A kept arrow that an unchanged group would
    // make again as it is takes part as it is: only the others are made.
    std::vector<std::unique_ptr<MassHaulHaul>> made;
    std::vector<const Hauls*> madeHauls;
    std::vector<MassHaulHaul*> arrows;
    // For each arrow taken as it was, its slot, its group and the full width
    // it was made for; the level it takes now, and whether an end moved.
    std::vector<std::optional<std::size_t>> unchanged;
    std::vector<char> unchangedEndMoved;
    std::vector<const HaulKey*> unchangedKeys;
    std::vector<double> unchangedLargest;
    std::vector<double> unchangedLevels;
    PointerHashMap<const MassHaulHaul*, std::size_t> unchangedIndex;
    made.reserve(groups.size());
    madeHauls.reserve(groups.size());
    arrows.reserve(groups.size());
    unchanged.reserve(groups.size());
    unchangedIndex.reserve(groups.size());
    unchangedEndMoved.reserve(groups.size());
    // Arrows of the same amounts and distances show the same label.
    TextBoundsMemo labelBounds;
    const MassHaulArrowShared shared(*this, &labelBounds);
    for (const auto& [key, hauls] : groups) {
        // The largest group of the same quantity unit sets the full width.
        const double largest = maxima.at(key.unit);
        bool endMoved = false;
        if (const std::optional<std::size_t> slot = FindUnchangedArrow(key, hauls, largest, endMoved)) {
            auto* kept = static_cast<MassHaulHaul*>(m_keptItems[*slot]);
            unchangedIndex[kept] = made.size();
            arrows.push_back(kept);
            made.emplace_back();
            madeHauls.push_back(&hauls);
            unchanged.push_back(slot);
            unchangedKeys.push_back(&key);
            unchangedLargest.push_back(largest);
            unchangedLevels.push_back(kept->GetLevel());
            unchangedEndMoved.push_back(endMoved ? 1 : 0);
            continue;
        }
        auto arrow = std::make_unique<MassHaulHaul>(
            *this, key.source, key.destination, hauls, key.calculated, largest, &shared);
        // An end whose centre station the axis does not show has no place
        // to be drawn at.
        if (!arrow->IsPlaced()) {
            continue;
        }
        arrows.push_back(arrow.get());
        made.push_back(std::move(arrow));
        madeHauls.push_back(&hauls);
        unchanged.emplace_back();
        unchangedKeys.push_back(&key);
        unchangedLargest.push_back(largest);
        unchangedLevels.push_back(0.0);
        unchangedEndMoved.push_back(0);
    }
    std::vector<MassHaulHaul*> upper;
    std::vector<MassHaulHaul*> lower;
    MakeTopBottomHauls(arrows, upper, lower);
    std::vector<Cluster> upperClusters = MakeOverlapClusters(upper);
    std::vector<Cluster> lowerClusters = MakeOverlapClusters(lower);
    // A kept arrow in the scene takes its level below, where the areas its
    // move paints again are told together.
    const auto setLevel = [&](MassHaulHaul& arrow, double level) {
        const auto found = unchangedIndex.find(&arrow);
        if (found == unchangedIndex.end()) {
            arrow.SetLevel(level);
        } else if (!arrow.HasStoredPosition()) {
            unchangedLevels[found->second] = level;
        }
    };
    AssignHaulLevels(upperClusters, true, setLevel);
    AssignHaulLevels(lowerClusters, false, setLevel);

    // A kept arrow stays where it is the same as the one made anew, between
    // the same kept items. An arrow that comes or goes moves every other
    // arrow of its cluster to a new level: a kept one takes its new level
    // first, which paints again only what the move changes, instead of the
    // whole band of a new arrow. So does one whose end took new amounts,
    // unless its label has a kept place, which the move would not follow.
    std::vector<std::optional<std::size_t>> candidates(made.size());
    // How each kept arrow moves: by its level alone or by an end too.
    constexpr char MovedLevel = 1;
    constexpr char MovedEnd = 2;
    std::vector<char> moving(made.size(), 0);
    // The level each arrow takes.
    const auto levelOf = [&](std::size_t index) {
        return unchanged[index] ? unchangedLevels[index] : made[index]->GetLevel();
    };
    for (std::size_t index = 0; m_incremental && index < made.size(); ++index) {
        if (unchanged[index]) {
            const auto* kept = static_cast<const MassHaulHaul*>(m_keptItems[*unchanged[index]]);
            candidates[index] = unchanged[index];
            moving[index] = unchangedEndMoved[index] ? MovedEnd
                : kept->GetLevel() != unchangedLevels[index] ? MovedLevel
                                                              : 0;
            continue;
        }
        const MassHaulHaul& fresh = *made[index];
        const std::optional<std::size_t> found = m_keptArrowSlots.Find(fresh.GetHauls().front(), false);
        if (!found || !m_keptItems[*found]) {
            continue;
        }
        // An end made anew is not the kept arrow's.
        if (IsMadeAnew(fresh.GetSource()) || IsMadeAnew(fresh.GetDestination())) {
            continue;
        }
        const auto* kept = static_cast<const MassHaulHaul*>(m_keptItems[*found]);
        const bool endMoved = TookNewAmounts(fresh.GetSource()) || TookNewAmounts(fresh.GetDestination());
        if (endMoved && kept->HasStoredPosition()) {
            continue;
        }
        candidates[index] = *found;
        moving[index] = endMoved ? MovedEnd : kept->GetLevel() != fresh.GetLevel() ? MovedLevel : 0;
    }
    // Thousands of arrows moving would tell the scene thousands of small
    // areas, which cost more to take in one by one than the band they lie
    // in, and the picture joins more than a few dozen areas into their
    // bounds anyway: each side's are told as one. Arrows moved by their levels alone
    // change only about the band of levels, not down their legs over the
    // amounts, which then are not painted again. Of those whose ends moved
    // too, the areas in that band join it and the others, about the ends,
    // are told one by one; so are all of a few arrows.
    constexpr std::size_t MANY_MOVED = 4;
    std::vector<QRectF> levelAreas[2];
    std::vector<QRectF> endAreas[2];
    std::size_t levelMoves[2] = {0, 0};
    std::vector<std::optional<std::size_t>> slots(made.size());
    std::size_t keptCount = 0;
    for (std::size_t index = 0; index < made.size(); ++index) {
        if (!candidates[index]) {
            continue;
        }
        auto* kept = static_cast<MassHaulHaul*>(m_keptItems[*candidates[index]]);
        if (moving[index]) {
            const double level = levelOf(index);
            const int side = level < 0.0 ? 0 : 1;
            std::vector<QRectF>& areas = (moving[index] == MovedLevel ? levelAreas : endAreas)[side];
            const std::size_t told = areas.size();
            kept->SetLevel(level, &areas);
            // Most new levels lie on the pixels of the old: only an arrow
            // drawn elsewhere now counts.
            levelMoves[side] += moving[index] == MovedLevel && areas.size() != told ? 1 : 0;
        }
        if (unchanged[index] || kept->IsSameAs(*made[index])) {
            slots[index] = candidates[index];
            ++keptCount;
        }
    }
    for (int side = 0; side < 2; ++side) {
        QRectF band;
        if (levelMoves[side] > MANY_MOVED) {
            for (const QRectF& area : levelAreas[side]) {
                band |= area;
            }
            levelAreas[side].clear();
            for (QRectF& area : endAreas[side]) {
                if (area.top() >= band.top() && area.bottom() <= band.bottom()) {
                    band |= area;
                    area = QRectF();
                }
            }
            // Told first, it holds the areas inside it.
            scene.update(band);
        }
        for (const std::vector<QRectF>* areas : {&levelAreas[side], &endAreas[side]}) {
            for (const QRectF& area : *areas) {
                if (!area.isNull()) {
                    scene.update(area);
                }
            }
        }
    }
    // New arrows go on top, above every kept one; each put below a kept one
    // that follows costs a walk over the scene: when many are new, none is
    // kept.
    if (keptCount * 4 < made.size() * 3) {
        slots.assign(made.size(), std::nullopt);
        for (std::size_t index = 0; index < made.size(); ++index) {
            if (unchanged[index]) {
                const HaulKey& key = *unchangedKeys[index];
                made[index] = std::make_unique<MassHaulHaul>(*this, key.source, key.destination,
                    *madeHauls[index], key.calculated, unchangedLargest[index], &shared);
                made[index]->SetLevel(unchangedLevels[index]);
            }
        }
    }
    m_lastLargest = std::move(maxima);
    // The items and records the arrows join stay lit, the others are
    // dimmed.
    std::vector<const QGraphicsItem*> ends;
    ends.reserve(2 * made.size());
    for (std::size_t index = 0; index < made.size(); ++index) {
        const std::optional<std::size_t> slot = slots[index];
        if (slot) {
            made[index] = std::unique_ptr<MassHaulHaul>(static_cast<MassHaulHaul*>(TakeKeptItem(*slot)));
            made[index]->ForgetToolTip();
        }
        // The scene owns the arrow once it is in: an arrow that fails to
        // enter is still freed.
        PlaceItem(scene, *made[index], BuiltKind::Arrow, {madeHauls[index]->front(), false}, slot);
        MassHaulHaul* arrow = made[index].release();
        for (const domain::Haul* haul : *madeHauls[index]) {
            AddItem(arrow, const_cast<domain::Haul*>(haul));
        }
        for (const MassHaulEnd* end : {&arrow->GetSource(), &arrow->GetDestination()}) {
            if (!end->IsRecord()) {
                ends.push_back(end->GetItem());
            } else if (const std::optional<std::uint32_t> record = end->FindRecord()) {
                m_taskLayer->SetLit(*record);
            }
        }
    }
    if (made.empty()) {
        return false;
    }
    // Only drawings made before the diagram lie in the maps besides this
    // build's items and the tasks' own: without them, those are all there is
    // to light or dim, walked in order rather than over the maps.
    const std::size_t realized = m_taskLayer ? m_taskLayer->CountRealized() : 0;
    if (GetItemObjects().size() != m_builtItems.size() + realized) {
        std::unordered_set<GraphicsItem*> taking;
        for (std::size_t index = 0; index < m_builtItems.size(); ++index) {
            if (m_builtKinds[index] == BuiltKind::Arrow) {
                taking.insert(static_cast<GraphicsItem*>(m_builtItems[index]));
            }
        }
        for (const QGraphicsItem* end : ends) {
            taking.insert(static_cast<GraphicsItem*>(const_cast<QGraphicsItem*>(end)));
        }
        if (m_taskLayer) {
            m_taskLayer->ForEachRealized([&](MassHaulTask& item, std::uint32_t index) {
                if (m_taskLayer->IsLit(index)) {
                    taking.insert(&item);
                }
            });
        }
        UpdateHighlight(taking);
        return true;
    }
    std::sort(ends.begin(), ends.end());
    for (std::size_t index = 0; index < m_builtItems.size(); ++index) {
        auto* item = static_cast<GraphicsItem*>(m_builtItems[index]);
        const bool lit = m_builtKinds[index] == BuiltKind::Arrow || std::binary_search(ends.begin(), ends.end(), item);
        item->SetOpacity(lit ? 1.0 : 0.1);
    }
    // The layer's opacity dims the records, the tasks' own items their own.
    if (m_taskLayer) {
        m_taskLayer->ForEachRealized([this](MassHaulTask& item, std::uint32_t index) {
            item.SetOpacity(m_taskLayer->IsLit(index) ? 1.0 : 0.1);
        });
    }
    return true;
}

QString MassHaulView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    QStringList parts;
    for (const auto& [location, station] : m_locationAxis->GetStationsAt(scenePoint.x())) {
        parts.append(QStringLiteral("%1: %2").arg(QString::fromStdString(location->GetName()), ToString(station, QLocale(), 0)));
    }
    return parts.join(QStringLiteral("; "));
}

Legend::Items MassHaulView::MakeLegendItems() const
{
    Legend::Items items;
    if (m_displayMode == DisplayMode::PLAN) {
        items.push_back({QBrush(Qt::black, Qt::DiagCrossPattern), TranslateViewText("Unhauled amount")});
        items.push_back({QBrush(Qt::black, Qt::SolidPattern), TranslateViewText("Hauled amount")});
    } else if (m_displayMode == DisplayMode::PLAN_AND_ACTUALS) {
        items.push_back({QBrush(Qt::black, Qt::DiagCrossPattern), TranslateViewText("Planned amount")});
        items.push_back({QBrush(Qt::black, Qt::SolidPattern), TranslateViewText("Actual amount")});
    }
    // Those of the tasks drawn, as noted by the build; a hidden view that
    // put its build off makes it first.
    if (IsUpdatePending()) {
        GetDisplayedObjects();
    }
    std::vector<const domain::Material*> materials;
    for (const domain::Material* material : m_drawnMaterials) {
        if (!material->IsInvisible()) {
            materials.push_back(material);
        }
    }
    const Collator collator;
    std::sort(materials.begin(), materials.end(), [&collator](const domain::Material* a, const domain::Material* b) {
        return collator.Compare(a->GetName(), b->GetName()) < 0;
    });
    for (const domain::Material* material : materials) {
        items.push_back({QBrush(GetObjectColor(*material, 1.0, false)), QString::fromStdString(material->GetName())});
    }
    return items;
}

void MassHaulView::EndUpdate()
{
    GraphicalView::EndUpdate();
    // The legend and the boxes the build filled would take their room after
    // the first frame, and the diagram, shrunk for them, would be painted in
    // full once more: the layouts settle now.
    if (QLayout* box = layout(); box && isVisible()) {
        ActivateLayouts(*box);
    }
}

void MassHaulView::DrawBackground(QPainter& painter, const QRect& rect)
{
    ++m_frame;
    m_painting = true;
    m_frameWordBounds.reset();
    GraphicalView::DrawBackground(painter, rect);
}

void MassHaulView::DrawForeground(QPainter& painter, const QRect& rect)
{
    m_painting = false;
    m_frameWordBounds.reset();
    m_arrowKeeping->EndFrame();
    GraphicalView::DrawForeground(painter, rect);
}

std::optional<std::uint64_t> MassHaulView::GetPaintingFrame() const
{
    return m_painting ? std::optional<std::uint64_t>(m_frame) : std::nullopt;
}

TextBoundsMemo* MassHaulView::GetFrameWordBounds(const QSize& dpi) const
{
    if (!m_painting) {
        return nullptr;
    }
    // Fonts alike compare equal at any resolution: the words are measured
    // at the first one asked for in the frame.
    if (!m_frameWordBounds) {
        m_frameWordBounds = std::make_unique<TextBoundsMemo>();
        m_frameWordDpi = dpi;
    }
    return m_frameWordDpi == dpi ? m_frameWordBounds.get() : nullptr;
}

MassHaulTaskLayerItem* MassHaulView::GetTaskLayer() const
{
    return m_taskLayer;
}

QGraphicsItem* MassHaulView::FindItem(const domain::Object* object) const
{
    QGraphicsItem* found = GraphicalView::FindItem(object);
    if (found && found == m_taskLayer.get()) {
        // Found by the view's maps: the task is one of this build's.
        return m_taskLayer->Realize(*object);
    }
    return found;
}

void MassHaulView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    if (m_taskLayer) {
        m_taskLayer->RealizeSelected(selection);
    }
    GraphicalView::OnSelectionChanged(selection, previous);
}

QRectF MassHaulView::GetDefaultViewRect() const
{
    const double margin = m_locationAxis->GetMarginRatio();
    return QRectF(QPointF(-margin, -1.0), QPointF(1.0 + margin, 1.0));
}

domain::Object* MassHaulView::GetSelectedIntersection() const
{
    for (domain::Object* object : GetSelection()) {
        if (object && object->GetClassId() == domain::Intersection::ClassId()) {
            return object;
        }
    }
    return nullptr;
}

void MassHaulView::GoToOppositeLocation(const domain::Object& object, const domain::Object* current)
{
    const auto* intersection = dynamic_cast<const domain::Intersection*>(&object);
    if (!intersection) {
        return;
    }
    domain::Location* other =
        current == intersection->locationFrom() ? intersection->locationTo() : intersection->locationFrom();
    SetActiveLocation(other);
}

void MassHaulView::AddContextMenuItems(QMenu& menu, QWidget* source)
{
    domain::Object* intersection = GetSelectedIntersection();
    domain::Object* active = GetActiveLocation();
    if (intersection && dynamic_cast<domain::Location*>(active)) {
        QAction* action = menu.addAction(TranslateViewText("Go to opposite location"));
        menu.setDefaultAction(action);
        connect(action, &QAction::triggered, this, [this, intersection, active] {
            GoToOppositeLocation(*intersection, active);
        });
        menu.addSeparator();
    }
    GraphicalView::AddContextMenuItems(menu, source);
}

} // namespace hl::gui
