#include "gui/graphics/SceneWidget.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/DeveloperSwitches.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/LabelCrowding.h"
#include "gui/graphics/PixelCover.h"
#include "gui/graphics/SceneLayerCache.h"
#include "gui/graphics/SceneWidgetItemIndex.h"
#include "gui/widgets/ItemPaintCache.h"

#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsOpacityEffect>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// Pixels around a change that the kept picture of the items paints again,
// for antialiased edges reaching past the bounds of an item.
constexpr int SceneLayerMargin = 2;
// And around an area painted again, the pixels in which items are looked
// up: some paint a few pixels past their bounds, such as amounts drawn off
// the centre line.
constexpr int SceneLookupMargin = 4;
// Changes told at once up to which the scene widget looks for items whose
// selection alone changed.
constexpr int MaximumSelectionChanges = 16;
// An item that came into the scene over at least this many pixels is
// painted again only where it tells it paints, in tiles down to this side.
constexpr double SmallestSplitItemPixels = 64.0 * 64.0;
constexpr int PaintedTileSide = 16;
// Looks at how many tiles of one item at most; the rest are taken whole.
constexpr int MaximumPaintedTileLooks = 1024;
// Items noted as they come, between frames, at most.
constexpr std::size_t MaximumEnteringItems = 256;

// The tiles of pixels where paints(tile) holds, split in halves down to
// tiles of PaintedTileSide; a tile whose halves both hold whole is kept
// whole. Returns whether all of pixels was.
bool FindPaintedTiles(
    const QRect& pixels, const std::function<bool(const QRect&)>& paints, int& looks, std::vector<QRect>& tiles)
{
    if (looks <= 0) {
        tiles.push_back(pixels);
        return true;
    }
    --looks;
    if (!paints(pixels)) {
        return false;
    }
    if (pixels.width() <= PaintedTileSide && pixels.height() <= PaintedTileSide) {
        tiles.push_back(pixels);
        return true;
    }
    QRect first = pixels;
    QRect second = pixels;
    if (pixels.width() >= pixels.height()) {
        first.setWidth(pixels.width() / 2);
        second.setLeft(first.right() + 1);
    } else {
        first.setHeight(pixels.height() / 2);
        second.setTop(first.bottom() + 1);
    }
    const std::size_t mark = tiles.size();
    const bool firstWhole = FindPaintedTiles(first, paints, looks, tiles);
    const bool secondWhole = FindPaintedTiles(second, paints, looks, tiles);
    if (firstWhole && secondWhole) {
        tiles.resize(mark);
        tiles.push_back(pixels);
        return true;
    }
    return false;
}

// Joins the tiles that lie side by side along a whole edge, as runs along
// a leg of a route: first the tiles of a row, then those runs down a
// column. Sorting keeps it cheap for the hundreds of tiles of a long leg.
void JoinTiles(std::vector<QRect>& tiles)
{
    const auto joinRuns = [&tiles](auto key, auto follows) {
        std::sort(tiles.begin(), tiles.end(), [&](const QRect& a, const QRect& b) { return key(a) < key(b); });
        std::vector<QRect> runs;
        runs.reserve(tiles.size());
        for (const QRect& tile : tiles) {
            if (!runs.empty() && follows(runs.back(), tile)) {
                runs.back() |= tile;
            } else {
                runs.push_back(tile);
            }
        }
        tiles.swap(runs);
    };
    joinRuns([](const QRect& r) { return std::make_tuple(r.top(), r.bottom(), r.left()); },
        [](const QRect& run, const QRect& tile) {
            return run.top() == tile.top() && run.bottom() == tile.bottom() && run.right() + 1 == tile.left();
        });
    joinRuns([](const QRect& r) { return std::make_tuple(r.left(), r.right(), r.top()); },
        [](const QRect& run, const QRect& tile) {
            return run.left() == tile.left() && run.right() == tile.right() && run.bottom() + 1 == tile.top();
        });
}

// Gives access to the private data of an event, which a scene reads as the
// viewport that the mouse leaves.
class SceneLeaveEventAccess : public QEvent {
public:
    QEventPrivate*& GetPrivate() { return d; }
};

// Whether the scene point lies in the item's shape and in the shapes of the
// ancestors that clip it, as the scene's shape query decides.
bool ShapeContains(const QGraphicsItem& item, const QPointF& scenePoint)
{
    if (!item.contains(item.mapFromScene(scenePoint))) {
        return false;
    }
    for (const QGraphicsItem* parent = item.parentItem(); parent; parent = parent->parentItem()) {
        if ((parent->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            && !parent->contains(parent->mapFromScene(scenePoint))) {
            return false;
        }
    }
    return true;
}

bool IsRectEmpty(const QRectF& rect)
{
    return !(rect.width() > 0.0) || !(rect.height() > 0.0);
}

// The steps of the scene's own render() after it has looked its items up,
// for items that the scene widget looked up itself.
class SceneDrawing : public QGraphicsScene {
public:
    // clip: the painter is not clipped to source yet.
    static void Draw(QGraphicsScene& scene, QPainter& painter, const QRectF& source, std::vector<QGraphicsItem*>& items,
        bool clip)
    {
        // The scene draws with options of its own; these only fill the
        // place, as render() fills it.
        std::vector<QStyleOptionGraphicsItem> options(items.size());
        painter.save();
        if (clip) {
            // Set in device pixels, where the raster engine rounds it as it
            // rounds the source mapped there: the painter then tells the
            // clip as one rectangle of whole pixels, which lets fills write
            // the pixels straight. Its region from the source in scene
            // units comes out empty.
            const QTransform world = painter.worldTransform();
            painter.setWorldTransform(QTransform());
            painter.setClipRect(world.mapRect(source), Qt::IntersectClip);
            painter.setWorldTransform(world);
        }
        (scene.*(&SceneDrawing::drawBackground))(&painter, source);
        (scene.*(&SceneDrawing::drawItems))(
            &painter, static_cast<int>(items.size()), items.data(), options.data(), nullptr);
        (scene.*(&SceneDrawing::drawForeground))(&painter, source);
        painter.restore();
    }

    // The steps of Draw one by one, for a frame painted in slices.
    static void DrawBackground(QGraphicsScene& scene, QPainter& painter, const QRectF& source)
    {
        (scene.*(&SceneDrawing::drawBackground))(&painter, source);
    }
    static void DrawItems(QGraphicsScene& scene, QPainter& painter, QGraphicsItem** items, int count)
    {
        std::vector<QStyleOptionGraphicsItem> options(static_cast<std::size_t>(count));
        (scene.*(&SceneDrawing::drawItems))(&painter, count, items, options.data(), nullptr);
    }
    static void DrawForeground(QGraphicsScene& scene, QPainter& painter, const QRectF& source)
    {
        (scene.*(&SceneDrawing::drawForeground))(&painter, source);
    }
};

// Top-level items a slice paints, and items it looks at, between looks at
// the clock: 512 items whose geometry waited took a slice 2 ms past its
// budget.
constexpr std::size_t SlicedItemsBetweenChecks = 16;
constexpr std::size_t SlicedLookupsBetweenChecks = 64;
// Runs of covered pixels the slices add to the cover between looks.
constexpr std::size_t SlicedCoverRunsBetweenChecks = 512;

} // namespace

QRectF FitAspectRatio(const QRectF& rect, double width, double height)
{
    if (!(width > 0.0) || !(height > 0.0)) {
        return rect;
    }
    const double diagonal = std::hypot(rect.width(), rect.height());
    const double scale = diagonal / std::hypot(width, height);
    QRectF result(0.0, 0.0, width * scale, height * scale);
    result.moveCenter(rect.center());
    return result;
}

SceneWidget::SceneWidget(QGraphicsScene& scene, QWidget* parent)
    : QWidget(parent)
    , m_scene(scene)
    , m_labelCrowding(std::make_unique<LabelCrowding>())
    , m_itemIndex(std::make_unique<SceneWidgetItemIndex>(scene, *this))
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    connect(&m_scene, &QGraphicsScene::changed, this, &SceneWidget::OnSceneChanged);
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setSingleShot(true);
    m_sliceTimer->setInterval(0);
    connect(m_sliceTimer, &QTimer::timeout, this, [this] {
        if (m_sceneLayer) {
            ContinueSceneLayer(m_sceneLayer->GetSlice());
        }
    });
    m_idleTimer = new QTimer(this);
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(IdleMilliseconds);
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            m_itemIndex->PlaceDue();
        }
    });
    m_packTimer = new QTimer(this);
    m_packTimer->setSingleShot(true);
    m_packTimer->setInterval(SceneLayerCache::RestMilliseconds);
    connect(m_packTimer, &QTimer::timeout, this, [this] {
        if (m_sceneLayer && !m_inPaintEvent) {
            m_sceneLayer->Pack();
            StartDensePacking();
        }
    });
    m_densePackTimer = new QTimer(this);
    m_densePackTimer->setSingleShot(true);
    connect(m_densePackTimer, &QTimer::timeout, this, [this] {
        if (m_sceneLayer && !m_inPaintEvent && isVisible() && m_sceneLayer->PackDenselyStep()) {
            m_densePackTimer->start(0);
        }
    });
}

// The areas of a repair of the picture, each with what its items need to
// be painted once the batch paints them.
struct SceneWidget::AreaBatch {
    struct Area {
        // Widget pixels, and the scene units the items were found over.
        QRect area;
        QRectF source;
        // The source on the device, as the items are clipped to it, and the
        // transform they are painted under.
        QRectF sourceClip;
        QTransform world;
        // The cover of the area's items, for the first covered of them.
        std::unique_ptr<PixelCover> cover;
        std::vector<GraphicsItem*> ownItems;
        std::size_t covered = 0;
        // Its place among the banded areas; else the items the scene paints.
        std::optional<std::size_t> banded;
        std::vector<QGraphicsItem*> items;
    };
    BandedSceneRender::Batch bands;
    std::vector<Area> areas;
    // Items' first paints counted before the first area.
    std::uint64_t firstPaints = 0;
};

SceneWidget::~SceneWidget()
{
    // Items that outlive the widget must not reach back into it.
    for (GraphicsItem* item : m_items) {
        if (item) {
            item->m_registryIndex = -1;
        }
    }
}

void SceneWidget::RegisterItem(GraphicsItem& item)
{
    item.m_registryIndex = static_cast<int>(m_items.size());
    m_items.push_back(&item);
    m_itemsFollowingLate.push_back(0);
}

void SceneWidget::UnregisterItem(GraphicsItem& item)
{
    DropSelectionChange(item);
    DropEnteringItem(item);
    if (m_slicePhase != SlicePhase::Find) {
        // The picture painted in slices starts again without it.
        DropSlicedItems();
        if (m_sceneLayer) {
            m_sceneLayer->Invalidate(rect());
        }
    }
    m_itemIndex->Remove(item);
    const int index = item.m_registryIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size() || m_items[index] != &item) {
        return;
    }
    item.m_registryIndex = -1;
    if (m_updatingItems) {
        m_items[index] = nullptr;
        return;
    }
    // Swapped with the last: the order of the updates does not matter.
    GraphicsItem* last = m_items.back();
    m_items[index] = last;
    m_itemsFollowingLate[index] = m_itemsFollowingLate.back();
    last->m_registryIndex = index;
    m_items.pop_back();
    m_itemsFollowingLate.pop_back();
}

void SceneWidget::FitItemList()
{
    // Room for a few items that come with the next edits.
    constexpr std::size_t FewItems = 64;
    if (m_items.capacity() > m_items.size() + m_items.size() / 8 + FewItems) {
        std::vector<GraphicsItem*> items;
        items.reserve(m_items.size() + FewItems);
        items.assign(m_items.begin(), m_items.end());
        m_items.swap(items);
        std::vector<char> following;
        following.reserve(m_itemsFollowingLate.size() + FewItems);
        following.assign(m_itemsFollowingLate.begin(), m_itemsFollowingLate.end());
        m_itemsFollowingLate.swap(following);
    }
}

std::uint8_t SceneWidget::KeepMarginScale(const std::array<double, 4>& scale)
{
    // The items remade at one scale come one after another.
    if (!m_marginScales.empty() && m_marginScales.back() == scale) {
        return static_cast<std::uint8_t>(m_marginScales.size() - 1);
    }
    // A zoom step adds one: a long session of them would pile up scales no
    // item stands for any more.
    if (m_marginScales.size() >= MaximumMarginScales) {
        CompactMarginScales();
        if (m_marginScales.size() >= MaximumMarginScales) {
            // Every scale still in use: the list starts again, and every
            // item makes its margin again when read.
            for (GraphicsItem* item : m_items) {
                if (item) {
                    item->m_marginMade = false;
                }
            }
            m_marginScales.clear();
        }
    }
    m_marginScales.push_back(scale);
    return static_cast<std::uint8_t>(m_marginScales.size() - 1);
}

void SceneWidget::CompactMarginScales()
{
    constexpr std::uint32_t Unused = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> kept(m_marginScales.size(), Unused);
    std::vector<std::array<double, 4>> scales;
    for (GraphicsItem* item : m_items) {
        if (!item || !item->m_marginMade) {
            continue;
        }
        std::uint32_t& place = kept[item->m_marginScale];
        if (place == Unused) {
            place = static_cast<std::uint32_t>(scales.size());
            scales.push_back(m_marginScales[item->m_marginScale]);
        }
        item->m_marginScale = static_cast<std::uint8_t>(place);
    }
    m_marginScales = std::move(scales);
}

void SceneWidget::NoteSelectionChange(GraphicsItem& item)
{
    if (!m_sceneLayer || !m_sceneLayer->HasPicture() || !item.isVisible()) {
        return;
    }
    DropSelectionChange(item);
    m_selectionChanges.push_back({&item, item.sceneBoundingRect(), item.GetPaintVersion()});
}

void SceneWidget::DropSelectionChange(const GraphicsItem& item)
{
    if (!m_selectionChanges.empty()) {
        std::erase_if(m_selectionChanges, [&](const SelectionChange& change) { return change.item == &item; });
    }
}

void SceneWidget::NoteItemBoundsChange(GraphicsItem& item)
{
    m_itemIndex->NoteBoundsChange(item);
}

void SceneWidget::NoteItemOrderChange(GraphicsItem& item)
{
    m_itemIndex->NoteOrderChange(item);
}

void SceneWidget::NoteItemVisibilityChange(GraphicsItem& item)
{
    m_itemIndex->NoteVisibilityChange(item);
}

void SceneWidget::NoteItemSceneChange(GraphicsItem& item)
{
    m_itemIndex->NoteSceneChange(item);
    DropEnteringItem(item);
    // Only an item in a picture kept is worth following, and only a plain
    // one: a top-level item without children, which the scene tells alone.
    if (item.scene() == &m_scene && m_sceneLayer && m_sceneLayer->HasPicture() && !item.parentItem()
        && item.childItems().isEmpty()) {
        if (m_enteringItems.size() >= MaximumEnteringItems) {
            m_enteringItems.clear();
        }
        m_enteringItems.push_back(&item);
    }
}

void SceneWidget::DropEnteringItem(const GraphicsItem& item)
{
    if (!m_enteringItems.empty()) {
        std::erase(m_enteringItems, &item);
    }
}

namespace {

bool IsBefore(const QRectF& a, const QRectF& b)
{
    return std::make_tuple(a.left(), a.top(), a.width(), a.height())
        < std::make_tuple(b.left(), b.top(), b.width(), b.height());
}

// Whether no other visible item of the scene has the very bounds of the
// item: the scene may tell a change of both by one rectangle.
bool IsAloneInBounds(
    QGraphicsScene& scene, SceneWidgetItemIndex& index, const QGraphicsItem& item, const QRectF& bounds)
{
    const auto other = [&](const QGraphicsItem* found) {
        return found != &item && found->isVisible() && found->sceneBoundingRect() == bounds;
    };
    if (index.IsUsable()) {
        std::vector<SceneWidgetItemIndex::Found> found;
        index.FindItems(bounds, found);
        return std::none_of(found.begin(), found.end(), [&](const auto& entry) { return other(entry.item); });
    }
    const QList<QGraphicsItem*> found = scene.items(bounds, Qt::IntersectsItemBoundingRect);
    return std::none_of(found.begin(), found.end(), other);
}

} // namespace

void SceneWidget::FindEnteringBounds()
{
    m_enteringBounds.clear();
    for (GraphicsItem* item : m_enteringItems) {
        if (item->scene() != &m_scene || !item->isVisible() || item->parentItem() || !item->childItems().isEmpty()) {
            continue;
        }
        // An effect other than the opacity may paint past the item.
        if (item->graphicsEffect() && !dynamic_cast<const QGraphicsOpacityEffect*>(item->graphicsEffect())) {
            continue;
        }
        const QRectF bounds = item->sceneBoundingRect();
        const QRectF shown = m_transform.mapRect(bounds);
        if (shown.width() * shown.height() >= SmallestSplitItemPixels) {
            m_enteringBounds.emplace_back(bounds, item);
        }
    }
    std::sort(m_enteringBounds.begin(), m_enteringBounds.end(),
        [](const auto& a, const auto& b) { return IsBefore(a.first, b.first); });
}

bool SceneWidget::TakeEnteringItem(const QRectF& rect, const QList<QRectF>& rects, std::vector<QRect>& areas)
{
    const auto [first, last] = std::equal_range(m_enteringBounds.begin(), m_enteringBounds.end(),
        std::pair<QRectF, GraphicsItem*>(rect, nullptr),
        [](const auto& a, const auto& b) { return IsBefore(a.first, b.first); });
    const auto entered = std::find_if(first, last, [](const auto& entry) { return entry.second != nullptr; });
    if (entered == last) {
        return false;
    }
    // Another change told by the same rectangle, as of an item of the same
    // bounds, is painted whole.
    if (std::count(rects.begin(), rects.end(), rect) > last - first) {
        return false;
    }
    GraphicsItem& item = *entered->second;
    if (!IsAloneInBounds(m_scene, *m_itemIndex, item, rect)) {
        return false;
    }
    entered->second = nullptr;
    DropEnteringItem(item);
    // What the item paints of the view, with the margin of the look-up
    // around it for what reaches into it.
    const QRect within = m_transform.mapRect(rect).toAlignedRect().intersected(
        this->rect().adjusted(-SceneLookupMargin, -SceneLookupMargin, SceneLookupMargin, SceneLookupMargin));
    if (within.isEmpty()) {
        return true;
    }
    int looks = MaximumPaintedTileLooks;
    std::vector<QRect> tiles;
    FindPaintedTiles(
        within, [&](const QRect& tile) { return item.MayPaintOver(m_inverseTransform.mapRect(QRectF(tile))); }, looks,
        tiles);
    JoinTiles(tiles);
    areas.insert(areas.end(), tiles.begin(), tiles.end());
    return true;
}

void SceneWidget::NoteItemChildAdded(GraphicsItem& item)
{
    m_itemIndex->NoteChildAdded(item);
}

bool SceneWidget::TakeSelectionChange(const QRectF& rect)
{
    for (SelectionChange& change : m_selectionChanges) {
        // The bounds the scene tells are the item's own only while it
        // paints as it did when its selection changed.
        if (change.item && change.bounds == rect && change.item->GetPaintVersion() == change.paintVersion
            && change.item->isVisible() && change.item->sceneBoundingRect() == rect) {
            change.item = nullptr;
            return true;
        }
    }
    return false;
}

void SceneWidget::UpdateItems(bool sameScale, bool wholePixels, bool scrolledPicture)
{
    m_updatingItems = true;
    if (!sameScale) {
        // Nearly every item is sized anew.
        m_itemIndex->NoteAllBoundsChanged();
    }
    // At a new scale the picture is gone and the widget paints all again;
    // where the widget's index finds the items, the scene needs no notice.
    const bool quiet = !sameScale && !scrolledPicture && m_itemIndex->IsUsable();
    // Where the view shows much of the scene, the frame reads most items
    // anyway: made at once, their geometry costs less than made when read.
    // So does a picture to be painted in slices after a preview: the
    // slices read them, not the step.
    const bool defer = quiet
        && (!m_labelCrowding->DecidesAllAtOnce() || (m_sceneLayer && m_sceneLayer->MaySliceNextPicture()));
    if (defer) {
        // The items whose geometry waited at the last scale are not even
        // looked at: ten thousand of them cost a zoom step most of its time.
        ++m_scaleEpoch;
    }
    try {
        // By index: an update may add items to the end.
        for (std::size_t index = 0; index < m_items.size(); ++index) {
            GraphicsItem* item = m_items[index];
            if (defer && item && m_itemsFollowingLate[index]) {
                continue;
            }
            // A scroll step passes over the many items whose geometry it
            // leaves as it is; telling each of them made scrolling stall.
            if (item && !(sameScale && item->IsScrollInvariant() && (wholePixels || !item->SnapsToPixels()))) {
                // The moved picture shows such an item as it was: it is
                // painted again where it was and where it is now.
                if (scrolledPicture) {
                    InvalidateSceneLayer(item->sceneBoundingRect());
                }
                item->OnTransformationChanged(quiet, defer);
                if (defer && item->m_geometryDeferred && item->m_registryIndex == static_cast<int>(index)) {
                    m_itemsFollowingLate[index] = 1;
                }
                if (scrolledPicture) {
                    InvalidateSceneLayer(item->sceneBoundingRect());
                }
            }
        }
    } catch (...) {
        DropRemovedItems();
        throw;
    }
    DropRemovedItems();
}

void SceneWidget::DropRemovedItems()
{
    m_updatingItems = false;
    if (std::find(m_items.begin(), m_items.end(), nullptr) == m_items.end()) {
        return;
    }
    std::vector<GraphicsItem*> items;
    std::vector<char> following;
    items.reserve(m_items.size());
    following.reserve(m_items.size());
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (GraphicsItem* item = m_items[index]) {
            item->m_registryIndex = static_cast<int>(items.size());
            items.push_back(item);
            following.push_back(m_itemsFollowingLate[index]);
        }
    }
    m_items = std::move(items);
    m_itemsFollowingLate = std::move(following);
}

void SceneWidget::SetKeepsSceneLayer(bool keeps)
{
    if (keeps == KeepsSceneLayer()) {
        return;
    }
    DropSlicedItems();
    m_sceneLayer = keeps ? std::make_unique<SceneLayerCache>() : nullptr;
}

bool SceneWidget::HasSceneLayerPicture() const
{
    return m_sceneLayer && m_sceneLayer->HasPicture();
}

std::size_t SceneWidget::GetSceneLayerBytes() const
{
    return m_sceneLayer ? m_sceneLayer->GetHeldBytes() : 0;
}

bool SceneWidget::IsRenderingSceneLayer() const
{
    return m_sceneLayer && m_sceneLayer->IsRendering();
}

void SceneWidget::SetSceneLayerSlicing(double slice, double smallRender)
{
    if (m_sceneLayer) {
        m_sceneLayer->SetSlicing(slice, smallRender);
    }
}

void SceneWidget::FinishSceneLayer()
{
    m_sliceTimer->stop();
    // A change told meanwhile may start the picture again.
    while (IsRenderingSceneLayer()) {
        ContinueSceneLayer(std::numeric_limits<double>::infinity());
    }
    m_sliceTimer->stop();
}

void SceneWidget::ContinueSceneLayer(double budget)
{
    if (!IsRenderingSceneLayer()) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // Where the labels are all decided at once, the geometry that items
    // wait with since the new scale is made first, in turns of its own:
    // the labels would read it all in one.
    if (m_geometryCursor < m_items.size() && m_labelCrowding->DecidesAllAtOnce()) {
        do {
            const std::size_t end = std::min(m_items.size(), m_geometryCursor + SlicedLookupsBetweenChecks);
            for (; m_geometryCursor < end; ++m_geometryCursor) {
                if (const GraphicsItem* item = m_items[m_geometryCursor]; item && item->IsGeometryDeferred()) {
                    item->EnsureGeometry();
                }
            }
        } while (m_geometryCursor < m_items.size() && elapsed() < budget);
        // Deciding the labels takes most of a turn: never after geometry.
        m_sliceTimer->start();
        return;
    }
    // As before a frame: labels decided, then the changes the scene has
    // not told yet, which start the picture anew. Deciding all labels at a
    // new scale may take a turn of its own.
    m_labelCrowding->Refresh(m_transform);
    QCoreApplication::sendPostedEvents(&m_scene, QEvent::MetaCall);
    if (!IsRenderingSceneLayer()) {
        update();
        return;
    }
    if (budget > 0.0 && elapsed() > budget / 2.0) {
        m_sliceTimer->start();
        return;
    }
    bool complete = false;
    try {
        // What the labels took of the budget is left out.
        complete = m_sceneLayer->ContinueRender(
            budget - elapsed(), [this](QPainter& layerPainter, bool restart, double sliceBudget) {
                return RenderSlice(layerPainter, restart, sliceBudget);
            });
    } catch (...) {
        DropSlicedItems();
        throw;
    }
    if (!IsRenderingSceneLayer()) {
        DropSlicedItems();
    }
    if (complete) {
        update();
    } else {
        m_sliceTimer->start();
    }
}

void SceneWidget::DropSlicedItems()
{
    m_slicePhase = SlicePhase::Find;
    m_sliceCursor = 0;
    std::vector<ShownItem>().swap(m_sliceShown);
    std::vector<QGraphicsItem*>().swap(m_slicedItems);
    std::vector<GraphicsItem*>().swap(m_slicedOwnItems);
    m_coverShown = false;
    if (m_cover) {
        m_cover->Release();
    }
}

bool SceneWidget::MayFindCover(QPainter& painter) const
{
    // As FindCover decides.
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || painter.opacity() < 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return false;
    }
    painter.save();
    painter.resetTransform();
    const QTransform deviceOffset = painter.deviceTransform();
    painter.restore();
    return deviceOffset.type() <= QTransform::TxTranslate && deviceOffset.dx() == std::floor(deviceOffset.dx())
        && deviceOffset.dy() == std::floor(deviceOffset.dy());
}

bool SceneWidget::RenderSlice(QPainter& painter, bool restart, double budget)
{
    const auto start = std::chrono::steady_clock::now();
    if (!m_itemIndex->IsUsable()) {
        // The scene looks its items up itself: the picture is whole at once.
        DropSlicedItems();
        RenderScene(painter);
        return true;
    }
    // As RenderScene paints a whole frame, and as the scene draws within it.
    painter.save();
    painter.translate(m_horizontallyReversed ? width() : 0, m_verticallyReversed ? height() : 0);
    painter.scale(m_horizontallyReversed ? -1.0 : 1.0, m_verticallyReversed ? -1.0 : 1.0);
    const QRectF target(rect());
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setWorldTransform(MapViewRectOnto(target), true);
    painter.save();
    const auto restore = [&painter] {
        painter.restore();
        painter.restore();
    };
    const auto elapsed = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    bool complete = false;
    try {
        if (restart) {
            DropSlicedItems();
        }
        // Each step of a whole frame in parts: the items of the view, as
        // RenderItemsOver finds them; the pixels they cover, as FindCover;
        // the items painted; at least one part for each turn, and a part
        // that cannot be split only first in a turn.
        bool stop = false;
        for (bool first = true; !complete && !stop && (first || elapsed() < budget); first = false) {
            switch (m_slicePhase) {
            case SlicePhase::Find:
                m_itemIndex->FindItems(m_viewRect, m_sliceShown);
                m_slicedChildren = false;
                m_sliceCursor = 0;
                m_slicePhase = SlicePhase::Geometry;
                break;
            case SlicePhase::Geometry: {
                const std::size_t end = std::min(m_sliceShown.size(), m_sliceCursor + SlicedLookupsBetweenChecks);
                for (; m_sliceCursor < end; ++m_sliceCursor) {
                    ShownItem& shown = m_sliceShown[m_sliceCursor];
                    if (MayPaintOver(shown, m_viewRect)) {
                        m_slicedItems.push_back(shown.item);
                        m_slicedOwnItems.push_back(const_cast<GraphicsItem*>(shown.graphicsItem));
                        m_slicedChildren = m_slicedChildren || shown.item->parentItem();
                    }
                }
                if (m_sliceCursor >= m_sliceShown.size()) {
                    std::vector<ShownItem>().swap(m_sliceShown);
                    NextCoverFrame();
                    m_coverShown = false;
                    m_opaquePixels.clear();
                    m_opaquePlaces.clear();
                    m_sliceLastOpaque = 0;
                    m_sliceCursor = 0;
                    m_slicePhase = MayFindCover(painter) ? SlicePhase::Opaque : SlicePhase::Background;
                }
                break;
            }
            case SlicePhase::Opaque: {
                const std::size_t end = std::min(m_slicedOwnItems.size(), m_sliceCursor + SlicedLookupsBetweenChecks);
                for (; m_sliceCursor < end; ++m_sliceCursor) {
                    if (GraphicsItem* item = m_slicedOwnItems[m_sliceCursor]) {
                        const std::size_t before = m_opaquePixels.size();
                        item->AddOpaquePixels(painter, m_opaquePixels);
                        m_opaquePlaces.resize(m_opaquePixels.size(), static_cast<int>(m_sliceCursor));
                        if (m_opaquePixels.size() != before) {
                            m_sliceLastOpaque = m_sliceCursor;
                        }
                    }
                }
                if (m_sliceCursor >= m_slicedOwnItems.size()) {
                    m_sliceCursor = 0;
                    m_sliceCoverBegun = false;
                    m_slicePhase = SlicePhase::Cover;
                }
                break;
            }
            case SlicePhase::Cover: {
                if (!m_sliceCoverBegun) {
                    // Clearing the cover of the widget takes a few
                    // milliseconds of its own: it starts a turn.
                    if (!first && !m_opaquePixels.empty() && m_sliceLastOpaque != 0) {
                        stop = true;
                        break;
                    }
                    m_sliceCoverBegun = true;
                    if (!BeginCover(painter, m_sliceLastOpaque)) {
                        m_slicePhase = SlicePhase::Background;
                    }
                    break;
                }
                // The thousands of runs of pixels that two thousand arrows
                // cover, made at once, took a slice past its budget.
                const std::size_t end = std::min(m_opaquePixels.size(), m_sliceCursor + SlicedCoverRunsBetweenChecks);
                AddCover(m_sliceCursor, end);
                m_sliceCursor = end;
                if (m_sliceCursor >= m_opaquePixels.size()) {
                    EndCover(m_slicedOwnItems, m_sliceLastOpaque);
                    m_slicePhase = SlicePhase::Background;
                }
                break;
            }
            case SlicePhase::Background:
                std::vector<GraphicsItem*>().swap(m_slicedOwnItems);
                // The scene draws each top-level item with its children
                // where the first of them comes in the order.
                if (m_slicedChildren) {
                    std::vector<QGraphicsItem*> topLevels;
                    std::unordered_set<QGraphicsItem*> found;
                    for (QGraphicsItem* item : m_slicedItems) {
                        QGraphicsItem* topLevel = item->topLevelItem();
                        if (found.insert(topLevel).second) {
                            topLevels.push_back(topLevel);
                        }
                    }
                    m_slicedItems = std::move(topLevels);
                }
                SceneDrawing::DrawBackground(m_scene, painter, m_viewRect);
                m_sliceCursor = 0;
                m_slicePhase = SlicePhase::Items;
                break;
            case SlicePhase::Items: {
                const std::size_t count =
                    std::min<std::size_t>(SlicedItemsBetweenChecks, m_slicedItems.size() - m_sliceCursor);
                SceneDrawing::DrawItems(m_scene, painter, m_slicedItems.data() + m_sliceCursor, static_cast<int>(count));
                m_sliceCursor += count;
                if (m_sliceCursor >= m_slicedItems.size()) {
                    SceneDrawing::DrawForeground(m_scene, painter, m_viewRect);
                    complete = true;
                }
                break;
            }
            }
        }
        if (complete) {
            DropSlicedItems();
        }
        restore();
        return complete;
    } catch (...) {
        restore();
        DropSlicedItems();
        throw;
    }
}

bool SceneWidget::PaintsOnScreen(const QPainter& painter) const
{
    if (!m_inPaintEvent) {
        return false;
    }
    // The painter's device is the widget either way; its engine paints on
    // the backing store or on the grab's pixmap.
    QBackingStore* store = window()->backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    return store && engine && engine->paintDevice() == store->paintDevice();
}

void SceneWidget::ClearSceneLayer()
{
    DropSlicedItems();
    if (m_sceneLayer) {
        m_sceneLayer->Clear();
    }
}

void SceneWidget::InvalidateSceneLayer(const QRectF& sceneRect)
{
    if (m_sceneLayer && m_sceneLayer->HasPicture()) {
        const QRect shown = m_transform.mapRect(sceneRect).toAlignedRect();
        m_sceneLayer->Invalidate(shown.adjusted(-SceneLayerMargin, -SceneLayerMargin, SceneLayerMargin, SceneLayerMargin));
    }
}

void SceneWidget::OnSceneChanged(const QList<QRectF>& rects)
{
    // An empty list tells no change: the scene sends one after each change
    // it already told, when its second notice arrives.
    if (rects.isEmpty()) {
        return;
    }
    // The scene tells a change of everything (such as an item removed) as
    // its rectangle, which holds the items only as their geometry was last
    // told: a new scale changes theirs unannounced. Everything is painted
    // again.
    const bool everything = rects.size() == 1 && rects.front() == m_scene.sceneRect();
    // The notice of the change of everything that a new transform told the
    // scene comes before the frame asked for then, or in it.
    const bool asked = everything && std::exchange(m_everythingChangeAsked, false);
    if (everything && !IsRenderingSceneLayer()) {
        ClearSceneLayer();
        if (!asked) {
            update();
        }
        m_selectionChanges.clear();
        m_enteringItems.clear();
        return;
    }
    // The picture painted in slices starts again: the items it looked up
    // may be gone.
    if (IsRenderingSceneLayer()) {
        if (everything) {
            m_enteringItems.clear();
        }
        DropSlicedItems();
        m_sceneLayer->Invalidate(rect());
        // Meanwhile the frames show the preview, which no change alters,
        // and the complete picture is shown whole: only the selection
        // drawn over the preview may need a frame now. Telling the widget
        // of each of the many areas a new scale changes cost most of a
        // turn, and the frame it asked for another.
        if (!m_scene.selectedItems().isEmpty()) {
            QRectF changed;
            for (const QRectF& rect : rects) {
                changed |= rect;
            }
            if (const QRect area = m_transform.mapRect(changed).toAlignedRect().intersected(this->rect());
                !area.isEmpty()) {
                update(area);
            }
        }
        m_enteringBounds.clear();
        m_selectionChanges.clear();
        return;
    }
    // Many changes at once are no single selection.
    const bool selection = !m_selectionChanges.empty() && rects.size() <= MaximumSelectionChanges;
    // Without a picture to mend, the many changes of a new scale (one for
    // each item) repaint the widget once: joining thousands of areas cost
    // more than the frame.
    if (rects.size() > MaximumSelectionChanges && !HasSceneLayerPicture() && !IsRenderingSceneLayer()) {
        QRectF changed;
        for (const QRectF& rect : rects) {
            changed |= rect;
        }
        const QRect area = m_transform.mapRect(changed).toAlignedRect().intersected(this->rect());
        if (!area.isEmpty()) {
            update(area);
        }
        m_selectionChanges.clear();
        return;
    }
    std::vector<QRect> painted;
    const bool entering = m_sceneLayer && !m_enteringItems.empty() && HasSceneLayerPicture();
    if (entering) {
        FindEnteringBounds();
    }
    for (const QRectF& rect : rects) {
        // An item that came into the scene is told by all its bounds, but
        // the picture lacks it only where it paints: an arrow's bounds
        // reach over the band of levels and the amounts below.
        painted.clear();
        if (entering && TakeEnteringItem(rect, rects, painted)) {
            for (const QRect& area : painted) {
                m_sceneLayer->Invalidate(
                    area.adjusted(-SceneLayerMargin, -SceneLayerMargin, SceneLayerMargin, SceneLayerMargin));
                if (const QRect shownArea = area.intersected(this->rect()); !shownArea.isEmpty()) {
                    update(shownArea);
                }
            }
            continue;
        }
        const QRect shown = m_transform.mapRect(rect).toAlignedRect();
        // The kept picture is painted again a little wider than the change:
        // an antialiased edge may reach past an item's bounds. A change
        // outside the view may reach into it too. Over an item whose
        // selection alone changed it holds what the item paints already.
        if (m_sceneLayer && !(selection && TakeSelectionChange(rect))) {
            m_sceneLayer->Invalidate(
                shown.adjusted(-SceneLayerMargin, -SceneLayerMargin, SceneLayerMargin, SceneLayerMargin));
        }
        const QRect area = shown.intersected(this->rect());
        if (!area.isEmpty()) {
            update(area);
        }
    }
    m_enteringBounds.clear();
    // The scene tells the selected items in its next changes.
    m_selectionChanges.clear();
}

void SceneWidget::SetViewRect(const QRectF& rect)
{
    if (IsRectEmpty(rect)) {
        return;
    }
    QRectF newViewRect = rect;
    if (rect.width() < m_minimumSize.width()) {
        HL_ASSERT(m_horizontallyZoomable);
        const double height = m_verticallyZoomable
            ? std::max(m_minimumSize.height(), rect.height() / rect.width() * m_minimumSize.width())
            : rect.height();
        newViewRect = QRectF(0.0, 0.0, m_minimumSize.width(), height);
        newViewRect.moveCenter(rect.center());
    }
    if (rect.height() < m_minimumSize.height()) {
        HL_ASSERT(m_verticallyZoomable);
        const double width = m_horizontallyZoomable
            ? std::max(m_minimumSize.width(), rect.width() / rect.height() * m_minimumSize.height())
            : rect.width();
        newViewRect = QRectF(0.0, 0.0, width, m_minimumSize.height());
        newViewRect.moveCenter(rect.center());
    }
    HL_ASSERT(newViewRect.width() >= m_minimumSize.width() && newViewRect.height() >= m_minimumSize.height());
    if (m_keepAspectRatio) {
        newViewRect = FitAspectRatio(newViewRect, width(), height());
    }
    if (!IsRectEmpty(m_sceneBounds)) {
        newViewRect = FitRectInto(newViewRect, m_sceneBounds, m_keepAspectRatio);
    }
    if (!m_viewRect.isNull() && qFuzzyCompare(newViewRect.left(), m_viewRect.left())
        && qFuzzyCompare(newViewRect.top(), m_viewRect.top()) && qFuzzyCompare(newViewRect.right(), m_viewRect.right())
        && qFuzzyCompare(newViewRect.bottom(), m_viewRect.bottom())) {
        return;
    }
    m_viewRect = newViewRect;
    UpdateTransform();
}

void SceneWidget::SetDefaultViewRect(const QRectF& rect)
{
    if (rect.isNull() || rect == m_defaultViewRect) {
        return;
    }
    m_defaultViewRect = rect;
    if (m_viewRect.isNull()) {
        SetViewRect(rect);
    }
}

void SceneWidget::SetHorizontallyReversed(bool reversed)
{
    if (reversed != m_horizontallyReversed) {
        m_horizontallyReversed = reversed;
        UpdateTransform();
    }
}

void SceneWidget::SetVerticallyReversed(bool reversed)
{
    if (reversed != m_verticallyReversed) {
        m_verticallyReversed = reversed;
        UpdateTransform();
    }
}

void SceneWidget::SetKeepAspectRatio(bool keep)
{
    if (keep != m_keepAspectRatio) {
        m_keepAspectRatio = keep;
        SetViewRect(m_viewRect);
    }
}

void SceneWidget::SetPrinting(bool printing, double scale)
{
    ClearSceneLayer();
    m_printing = printing;
    m_printScale = scale;
}

void SceneWidget::UpdateTransform()
{
    if (!m_viewRect.isValid()) {
        return;
    }
    const QTransform previous = m_transform;
    m_transform.reset();
    m_transform.scale(width() / m_viewRect.width(), height() / m_viewRect.height());
    m_transform.translate(m_horizontallyReversed ? m_viewRect.right() : -m_viewRect.left(),
        m_verticallyReversed ? m_viewRect.bottom() : -m_viewRect.top());
    m_transform.scale(m_horizontallyReversed ? -1.0 : 1.0, m_verticallyReversed ? -1.0 : 1.0);
    m_inverseTransform = m_transform.inverted();
    const bool sameScale = HasSameScale(previous, m_transform);
    if (!sameScale) {
        // The labels at the new scale are decided as something reads them,
        // also before the next frame.
        m_labelCrowding->BeginScale(m_transform, QRectF(rect()));
    }
    // A scroll by whole pixels keeps the picture of the scene, moved.
    const bool scrolled = sameScale && m_sceneLayer && m_sceneLayer->Scroll(m_transform);
    if (!scrolled) {
        // The picture of the last transform may show, mapped, while the
        // new one is painted.
        DropSlicedItems();
        m_geometryCursor = 0;
        if (m_sceneLayer) {
            m_sceneLayer->ClearKeepingPreview();
        }
        // The whole widget is painted again: the scene, told so first,
        // spares itself the notices of each item whose geometry changes
        // now, which it would gather one by one.
        m_scene.update();
        m_everythingChangeAsked = m_sceneLayer != nullptr;
    }
    update();
    // Moved by whole pixels but for rounding.
    const auto whole = [](double moved) { return std::abs(moved - std::round(moved)) < 1e-6; };
    const bool wholePixels = sameScale && previous.isAffine() && whole(m_transform.dx() - previous.dx())
        && whole(m_transform.dy() - previous.dy());
    UpdateItems(sameScale, wholePixels, scrolled);
    Q_EMIT TransformationChanged();
}

double SceneWidget::GetZoom() const
{
    if (!m_defaultViewRect.isValid() || !m_viewRect.isValid()) {
        return 1.0;
    }
    if (m_horizontallyZoomable && m_verticallyZoomable) {
        return std::hypot(m_defaultViewRect.width(), m_defaultViewRect.height())
            / std::hypot(m_viewRect.width(), m_viewRect.height());
    }
    if (m_horizontallyZoomable) {
        return m_defaultViewRect.width() / m_viewRect.width();
    }
    if (m_verticallyZoomable) {
        return m_defaultViewRect.height() / m_viewRect.height();
    }
    return 1.0;
}

void SceneWidget::Zoom(const QPointF& scenePoint, bool in, double factor, bool horizontally, bool vertically)
{
    const double scale = in ? 1.0 / factor : factor;
    const double sx = m_horizontallyZoomable && horizontally ? scale : 1.0;
    const double sy = m_verticallyZoomable && vertically ? scale : 1.0;
    const double left = (m_viewRect.left() - scenePoint.x()) * sx + scenePoint.x();
    const double right = (m_viewRect.right() - scenePoint.x()) * sx + scenePoint.x();
    const double top = (m_viewRect.top() - scenePoint.y()) * sy + scenePoint.y();
    const double bottom = (m_viewRect.bottom() - scenePoint.y()) * sy + scenePoint.y();
    SetViewRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void SceneWidget::ZoomAtCenter(bool in, double factor)
{
    Zoom(MapToScene(rect().center()), in, factor, true, true);
}

void SceneWidget::SetZoom(const QPointF& scenePoint, double zoom)
{
    const double current = m_defaultViewRect.isValid() && m_viewRect.isValid() ? GetZoom() : 1.0;
    Zoom(scenePoint, false, current / zoom, true, true);
}

void SceneWidget::FitViewRect(const QRectF& rect)
{
    if (!rect.isValid()) {
        return;
    }
    QRectF result = m_viewRect;
    if (m_horizontallyZoomable) {
        result.setLeft(rect.left());
        result.setRight(rect.right());
    }
    if (m_verticallyZoomable) {
        result.setTop(rect.top());
        result.setBottom(rect.bottom());
    }
    SetViewRect(result);
}

void SceneWidget::Scroll(const QPointF& offset)
{
    SetViewRect(m_viewRect.translated(
        m_horizontallyScrollable ? offset.x() : 0.0, m_verticallyScrollable ? offset.y() : 0.0));
}

QPointF SceneWidget::MapToScene(const QPoint& point) const
{
    return m_transform.inverted().map(QPointF(point));
}

QPoint SceneWidget::MapFromScene(const QPointF& point) const
{
    return m_transform.map(point).toPoint();
}

QPolygon SceneWidget::MapFromScene(const QRectF& rect) const
{
    return m_transform.map(QPolygonF(rect)).toPolygon().mid(0, 4);
}

QGraphicsItem* SceneWidget::ItemAt(const QPoint& point) const
{
    if (m_prepareHits) {
        m_prepareHits(QRectF(MapToScene(point), QSizeF()));
    }
    return m_scene.itemAt(MapToScene(point), QTransform());
}

QList<QGraphicsItem*> SceneWidget::ItemsIn(const QRect& rect) const
{
    if (m_prepareHits) {
        m_prepareHits(m_transform.inverted().mapRect(QRectF(rect)));
    }
    return m_scene.items(m_transform.inverted().mapRect(QRectF(rect)), Qt::IntersectsItemShape, Qt::DescendingOrder);
}

QList<QGraphicsItem*> SceneWidget::GetSelectedItems() const
{
    return m_scene.selectedItems();
}

void SceneWidget::SelectItem(QGraphicsItem* item, bool select)
{
    if (!m_scene.focusItem()) {
        m_scene.setFocusItem(item, Qt::OtherFocusReason);
    }
    item->setSelected(select);
}

void SceneWidget::SetCursor(const std::optional<QCursor>& cursor)
{
    // Without a mode cursor before and after, the cursor is still the one
    // the last mouse move found over the items. Every rebuild sets the
    // select mode again, and searching the items it is about to replace
    // for the one under the pointer cost as much as building many items.
    if (!cursor && !m_modeCursor) {
        return;
    }
    m_modeCursor = cursor;
    UpdateHoverCursor(MapToScene(mapFromGlobal(QCursor::pos())));
}

void SceneWidget::UpdateHoverCursor(const QPointF& scenePoint)
{
    if (m_modeCursor) {
        setCursor(*m_modeCursor);
        return;
    }
    // Bounding rectangles first: few items carry a cursor, and only theirs
    // need the costly test against the shape.
    for (QGraphicsItem* item : m_scene.items(scenePoint, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
        if (item->hasCursor() && ShapeContains(*item, scenePoint)) {
            setCursor(item->cursor());
            return;
        }
    }
    setCursor(Qt::ArrowCursor);
}

bool SceneWidget::SendEvent(QEvent* event)
{
    if (!event) {
        return false;
    }
    QApplication::sendEvent(&m_scene, event);
    return event->isAccepted();
}

bool SceneWidget::SendMouseEvent(QEvent::Type type, QMouseEvent* event)
{
    QGraphicsSceneMouseEvent sceneEvent(type);
    sceneEvent.setWidget(this);
    const QPointF scenePosition = m_transform.inverted().map(event->localPos());
    sceneEvent.setScenePos(scenePosition);
    sceneEvent.setScreenPos(event->globalPos());
    sceneEvent.setButtonDownScenePos(event->button(), scenePosition);
    sceneEvent.setButtonDownScreenPos(event->button(), event->globalPos());
    sceneEvent.setLastPos(m_lastPosition);
    sceneEvent.setLastScenePos(m_lastScenePosition);
    sceneEvent.setLastScreenPos(m_lastScreenPosition);
    sceneEvent.setButtons(event->buttons());
    sceneEvent.setButton(event->button());
    sceneEvent.setModifiers(event->modifiers());
    sceneEvent.setSource(event->source());
    sceneEvent.setFlags(event->flags());
    sceneEvent.setAccepted(false);
    m_lastButton = event->button();
    m_lastPosition = event->localPos();
    m_lastScenePosition = scenePosition;
    m_lastScreenPosition = event->globalPos();
    m_lastModifiers = event->modifiers();
    if (m_prepareHits) {
        m_prepareHits(QRectF(scenePosition, QSizeF()));
    }
    QApplication::sendEvent(&m_scene, &sceneEvent);
    event->setAccepted(sceneEvent.isAccepted());
    if (type == QEvent::GraphicsSceneMouseMove) {
        // An item that holds the mouse with a button down owns the drag and
        // its cursor: the look-up under the mouse, which walks every item,
        // waits for the release, as in the stock graphics view.
        if (sceneEvent.isAccepted() && event->buttons() != Qt::NoButton && m_scene.mouseGrabberItem()) {
            m_hoverCursorPending = true;
        } else {
            m_hoverCursorPending = false;
            UpdateHoverCursor(scenePosition);
        }
    } else if (type == QEvent::GraphicsSceneMouseRelease && m_hoverCursorPending && !m_scene.mouseGrabberItem()) {
        m_hoverCursorPending = false;
        UpdateHoverCursor(scenePosition);
    }
    return sceneEvent.isAccepted();
}

bool SceneWidget::SendMouseDoubleClick(QMouseEvent* event)
{
    return event && SendMouseEvent(QEvent::GraphicsSceneMouseDoubleClick, event);
}

bool SceneWidget::SendMouseMove(QMouseEvent* event)
{
    return event && SendMouseEvent(QEvent::GraphicsSceneMouseMove, event);
}

bool SceneWidget::SendMousePress(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton) {
        return false;
    }
    return SendMouseEvent(QEvent::GraphicsSceneMousePress, event);
}

bool SceneWidget::SendMouseRelease(QMouseEvent* event)
{
    if (!event || event->button() != Qt::LeftButton) {
        return false;
    }
    return SendMouseEvent(QEvent::GraphicsSceneMouseRelease, event);
}

bool SceneWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        QApplication::sendEvent(&m_scene, event);
        break;
    case QEvent::ToolTip: {
        auto* helpEvent = static_cast<QHelpEvent*>(event);
        QGraphicsSceneHelpEvent sceneEvent(QEvent::GraphicsSceneHelp);
        sceneEvent.setWidget(this);
        sceneEvent.setScreenPos(helpEvent->globalPos());
        sceneEvent.setScenePos(MapToScene(helpEvent->pos()));
        sceneEvent.setAccepted(false);
        QApplication::sendEvent(&m_scene, &sceneEvent);
        helpEvent->setAccepted(sceneEvent.isAccepted());
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void SceneWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    SendMousePress(event);
}

void SceneWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    SendMouseRelease(event);
}

void SceneWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not the base handler: it would send the scene a press first.
    SendMouseDoubleClick(event);
}

void SceneWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    SendMouseMove(event);
}

void SceneWidget::wheelEvent(QWheelEvent* event)
{
    const int steps = m_wheelSteps.Add(event->angleDelta().y());
    event->accept();
    if (steps == 0) {
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        Zoom(MapToScene(event->position().toPoint()), steps > 0, 1.3, true, true);
        return;
    }
    QPointF offset;
    if (event->modifiers() & Qt::ShiftModifier) {
        offset.setX(-(m_horizontallyReversed ? -steps : steps) * m_viewRect.width() * 0.1);
    } else {
        offset.setY(-(m_verticallyReversed ? -steps : steps) * m_viewRect.height() * 0.1);
    }
    // By whole pixels, so that the kept picture of the scene moves along.
    const auto whole = [](double offset, double scale) {
        return scale != 0.0 ? std::round(offset * scale) / scale : offset;
    };
    offset = QPointF(whole(offset.x(), m_transform.m11()), whole(offset.y(), m_transform.m22()));
    if (!IsRectEmpty(m_sceneBounds) && !m_keepAspectRatio) {
        // A step that the bounds stop goes as far as whole pixels take it,
        // short of them.
        const QRectF wanted = m_viewRect.translated(
            m_horizontallyScrollable ? offset.x() : 0.0, m_verticallyScrollable ? offset.y() : 0.0);
        const QPointF allowed = FitRectInto(wanted, m_sceneBounds, false).topLeft() - m_viewRect.topLeft();
        const auto inside = [](double allowed, double wanted, double scale) {
            const double pixels = allowed * scale;
            // Equal but for rounding: not stopped.
            if (scale == 0.0 || std::abs(pixels - wanted * scale) < 1e-6) {
                return wanted;
            }
            const double rounded = std::round(pixels);
            return (std::abs(pixels - rounded) < 1e-6 ? rounded : std::trunc(pixels)) / scale;
        };
        offset = QPointF(inside(allowed.x(), offset.x(), m_transform.m11()), inside(allowed.y(), offset.y(), m_transform.m22()));
    }
    Scroll(offset);
}

void SceneWidget::keyPressEvent(QKeyEvent* event)
{
    QApplication::sendEvent(&m_scene, event);
}

void SceneWidget::keyReleaseEvent(QKeyEvent* event)
{
    QApplication::sendEvent(&m_scene, event);
}

void SceneWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    auto* hack = static_cast<SceneLeaveEventAccess*>(event);
    HL_ASSERT(!hack->GetPrivate());
    hack->GetPrivate() = reinterpret_cast<QEventPrivate*>(this);
    try {
        QApplication::sendEvent(&m_scene, event);
    } catch (...) {
        hack->GetPrivate() = nullptr;
        throw;
    }
    hack->GetPrivate() = nullptr;
}

void SceneWidget::StartDensePacking()
{
    if (m_sceneLayer && m_sceneLayer->IsDensePackDue()) {
        m_densePackTimer->start(DensePackMilliseconds);
    } else {
        m_densePackTimer->stop();
    }
}

void SceneWidget::paintEvent(QPaintEvent* /*event*/)
{
    m_inPaintEvent = true;
    try {
        RenderTo(this);
    } catch (...) {
        m_inPaintEvent = false;
        throw;
    }
    m_inPaintEvent = false;
}

void SceneWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A view out of sight holds no pictures of its scene; shown again, it
    // paints straight once and keeps the picture of the next frame.
    DropSlicedItems();
    if (m_sceneLayer) {
        m_sceneLayer->Release();
    }
}

void SceneWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_viewRect.isNull()) {
        const QRectF previous = m_viewRect;
        SetViewRect(previous);
    }
    UpdateTransform();
}

void SceneWidget::DrawBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, m_backgroundBrush);
    if (isSignalConnected(QMetaMethod::fromSignal(&SceneWidget::BackgroundRequested))) {
        HL_ASSERT(m_scene.backgroundBrush().style() == Qt::NoBrush);
        Q_EMIT BackgroundRequested(painter, rect);
    }
}

void SceneWidget::DrawForeground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, m_foregroundBrush);
    Q_EMIT ForegroundRequested(painter, rect);
}

void SceneWidget::Render(QPainter& painter)
{
    const QRect widgetRect = rect();
    // Items are looked up again for each frame.
    m_shownItemsFound = false;
    m_shownItems.clear();
    // Before the scene tells its changes: labels that show or give way now
    // are painted again in the kept picture.
    const bool kept = m_viewRect.isValid() && m_sceneLayer && !m_printing;
    // Only a frame on the screen may show a preview while the picture is
    // painted in slices; a grab, an export or a print is whole.
    const bool progressive = kept && PaintsOnScreen(painter);
    // A frame that shows the preview reads no label: the slices decide
    // them first.
    if (m_viewRect.isValid()
        && !(progressive
            && m_sceneLayer->WillShowPreview(painter, size(), m_transform, m_backgroundBrush.isOpaque()))) {
        m_labelCrowding->Refresh(m_transform);
    }
    if (kept) {
        // Changes the scene has not told yet would not clear the picture:
        // the scene tells them now.
        QCoreApplication::sendPostedEvents(&m_scene, QEvent::MetaCall);
        m_everythingChangeAsked = false;
        const auto scene = [this](QPainter& layerPainter, const QRect* area) { RenderScene(layerPainter, area); };
        const SceneLayerCache::RenderSlice slice = [this](QPainter& layerPainter, bool restart, double budget) {
            return RenderSlice(layerPainter, restart, budget);
        };
        // Only an image of its own lets the items be painted in bands on
        // worker threads.
        m_sceneLayer->SetPicturesAtOnce(
            m_paintsInBands && m_bandsPaid && m_itemIndex->IsUsable() && BandedSceneRender::GetThreads() > 1);
        // The areas of a repair are painted together, where bands may.
        m_batchesAreas = m_paintsInBands && BandedSceneRender::GetThreads() > 1;
        m_sceneLayer->SetAreasRendered(m_batchesAreas
                ? std::function<void(QPainter&)>([this](QPainter& layerPainter) { PaintBatchedAreas(layerPainter); })
                : nullptr);
        const auto unbatch = qScopeGuard([this] {
            m_batchesAreas = false;
            if (m_sceneLayer) {
                m_sceneLayer->SetAreasRendered(nullptr);
            }
            DropBatchedAreas();
        });
        if (m_backgroundBrush.isOpaque()) {
            m_sceneLayer->PaintOver(
                painter, size(), m_transform,
                [this, &widgetRect](QPainter& backgroundPainter) { DrawBackground(backgroundPainter, widgetRect); },
                scene, &slice, progressive);
        } else {
            DrawBackground(painter, widgetRect);
            m_sceneLayer->Paint(painter, size(), m_transform, scene, &slice, progressive);
        }
        if (m_sceneLayer->IsRendering()) {
            m_sliceTimer->start();
        }
        if (m_sceneLayer->IsPackDue()) {
            m_packTimer->start();
        }
        StartDensePacking();
    } else {
        DrawBackground(painter, widgetRect);
        if (m_viewRect.isValid()) {
            RenderScene(painter);
        }
    }
    m_shownItemsFound = false;
    // The scene told the items that came before the frame.
    m_enteringItems.clear();
    // A frame over thousands of items found a list as long: it goes with
    // the frame rather than staying with the view until the next.
    std::vector<ShownItem>().swap(m_shownItems);
    DrawForeground(painter, widgetRect);
    if (!m_printing) {
        DrawSelection(painter);
    }
    if (m_itemIndex->IsPlacingDue()) {
        m_idleTimer->start();
    }
}

void SceneWidget::RenderScene(QPainter& painter, const QRect* area)
{
    // Bands take the clip in whole device pixels: the target's alone, or
    // the area's that the picture's repair clipped the painter to.
    const bool bandable = m_paintsInBands && painter.deviceTransform().isIdentity()
        && (area ? painter.hasClipping() && painter.worldTransform().isIdentity()
                  && painter.clipBoundingRect() == QRectF(*area)
                 : !painter.hasClipping());
    painter.save();
    painter.translate(m_horizontallyReversed ? width() : 0, m_verticallyReversed ? height() : 0);
    painter.scale(m_horizontallyReversed ? -1.0 : 1.0, m_verticallyReversed ? -1.0 : 1.0);
    const QRectF target(rect());
    if (!area) {
        if (!m_itemIndex->IsUsable()) {
            // The scene clips to the target in whole widget pixels, which
            // lets items that paint on worker threads take the painter's
            // clip.
            m_scene.render(&painter, target, m_viewRect, Qt::IgnoreAspectRatio);
            painter.restore();
            return;
        }
        // As the scene renders, clipped as it clips, but with the items in
        // view from the index: the scene's own look-up passes over every
        // item of a scene without an index.
        painter.setClipRect(target, Qt::IntersectClip);
    }
    std::optional<QRect> bandClip;
    if (!area && bandable && BandedSceneRender::MayBand(painter)) {
        bandClip = painter.deviceTransform().mapRect(target).toAlignedRect();
    }
    // The view rectangle onto the widget, as the scene maps a source onto a
    // target; the scene then renders only the items over the area in its
    // own units. A part thus paints each of its pixels as the whole does.
    painter.setWorldTransform(MapViewRectOnto(target), true);
    if (!area) {
        RenderItemsOver(painter, m_viewRect, false, bandClip ? &*bandClip : nullptr);
        painter.restore();
        return;
    }
    // The painter is clipped to the area; the items are those whose bounds
    // reach a little beyond it.
    const QRectF source = m_transform.inverted()
                              .mapRect(QRectF(area->adjusted(
                                  -SceneLookupMargin, -SceneLookupMargin, SceneLookupMargin, SceneLookupMargin)))
                              .intersected(m_viewRect);
    if (!source.isEmpty()) {
        const bool bands = bandable && BandedSceneRender::MayBand(painter);
        if (bands && m_batchesAreas && BandedSceneRender::GetThreads() > 1) {
            BatchItemsOver(painter, source, *area);
            painter.restore();
            return;
        }
        const std::uint64_t firstPaints = ItemPaintCache::CountFirstPaints();
        RenderItemsOver(painter, source, true, bands ? area : nullptr);
        if (ItemPaintCache::CountFirstPaints() != firstPaints) {
            // Items there painted new content straight and make their
            // images on their next paint, as a frame without the picture
            // would then show them: the area is painted again once more.
            m_sceneLayer->Invalidate(*area);
        }
    }
    painter.restore();
}

QTransform SceneWidget::MapViewRectOnto(const QRectF& target) const
{
    return QTransform()
        .translate(target.left(), target.top())
        .scale(target.width() / m_viewRect.width(), target.height() / m_viewRect.height())
        .translate(-m_viewRect.left(), -m_viewRect.top());
}

bool SceneWidget::MayPaintOver(ShownItem& shown, const QRectF& area)
{
    if (!area.intersects(shown.bounds)) {
        return false;
    }
    // Found by the bounds it stood in with since a new scale: now that it
    // may be painted, its own.
    if (shown.graphicsItem && shown.graphicsItem->IsGeometryDeferred()) {
        shown.graphicsItem->EnsureGeometry();
        shown.bounds = SceneWidgetItemIndex::GetLookupBounds(*shown.item);
        if (!area.intersects(shown.bounds)) {
            return false;
        }
    }
    return !shown.graphicsItem || shown.graphicsItem->MayPaintOver(area);
}

void SceneWidget::FindItemsOver(
    const QRectF& source, std::vector<QGraphicsItem*>& items, std::vector<GraphicsItem*>& ownItems)
{
    // Long routes have bounds over much of the view but paint little of
    // it: those that paint nothing over the area are left out.
    const auto take = [&](ShownItem& shown) {
        if (MayPaintOver(shown, source)) {
            items.push_back(shown.item);
            ownItems.push_back(const_cast<GraphicsItem*>(shown.graphicsItem));
        }
    };
    // The index finds the items over a part of the view for themselves, as
    // it finds them, with no list of them: a strip of a view over
    // thousands of items meets few of them. Otherwise the areas of a frame
    // share one look-up of the items in view.
    if (m_itemIndex->IsUsable()) {
        m_itemIndex->VisitItems(source, take);
    } else {
        if (!m_shownItemsFound) {
            m_shownItemsFound = true;
            m_shownItems.clear();
            for (QGraphicsItem* item : m_scene.items(m_viewRect, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
                m_shownItems.push_back({item, dynamic_cast<const GraphicsItem*>(item), SceneWidgetItemIndex::GetLookupBounds(*item)});
            }
        }
        for (ShownItem& shown : m_shownItems) {
            take(shown);
        }
    }
}

void SceneWidget::RenderItemsOver(QPainter& painter, const QRectF& source, bool clip, const QRect* bandClip)
{
    std::vector<QGraphicsItem*> items;
    std::vector<GraphicsItem*> ownItems;
    FindItemsOver(source, items, ownItems);
    FindCover(painter, ownItems);
    if (bandClip && clip && BandedSceneRender::GetThreads() > 1) {
        // As Draw clips to the source, with the items in bands clipped
        // alike where they can.
        painter.save();
        const QTransform world = painter.worldTransform();
        painter.setWorldTransform(QTransform());
        const QRectF sourceClip = world.mapRect(source);
        painter.setClipRect(sourceClip, Qt::IntersectClip);
        painter.setWorldTransform(world);
        SceneDrawing::DrawBackground(m_scene, painter, source);
        if (!BandedSceneRender::Paint(m_scene, painter, *bandClip, items, &sourceClip)) {
            SceneDrawing::DrawItems(m_scene, painter, items.data(), static_cast<int>(items.size()));
        }
        SceneDrawing::DrawForeground(m_scene, painter, source);
        painter.restore();
    } else if (bandClip && !clip && BandedSceneRender::GetThreads() > 1) {
        // As Draw, with the items in bands on worker threads where they can.
        painter.save();
        SceneDrawing::DrawBackground(m_scene, painter, source);
        m_bandsPaid = BandedSceneRender::Paint(m_scene, painter, *bandClip, items);
        if (!m_bandsPaid) {
            SceneDrawing::DrawItems(m_scene, painter, items.data(), static_cast<int>(items.size()));
        }
        SceneDrawing::DrawForeground(m_scene, painter, source);
        painter.restore();
    } else {
        SceneDrawing::Draw(m_scene, painter, source, items, clip);
    }
    // Four bytes a pixel over the whole view: not kept between frames.
    m_coverShown = false;
    if (m_cover) {
        m_cover->Release();
    }
}

void SceneWidget::BatchItemsOver(QPainter& painter, const QRectF& source, const QRect& area)
{
    if (!m_areaBatch) {
        m_areaBatch = std::make_unique<AreaBatch>();
    }
    AreaBatch& batch = *m_areaBatch;
    if (batch.areas.empty()) {
        batch.firstPaints = ItemPaintCache::CountFirstPaints();
    }
    AreaBatch::Area& batched = batch.areas.emplace_back();
    batched.area = area;
    batched.source = source;
    FindItemsOver(source, batched.items, batched.ownItems);
    batched.covered = FindCover(painter, batched.ownItems);
    // As RenderItemsOver clips to the source.
    painter.save();
    batched.world = painter.worldTransform();
    painter.setWorldTransform(QTransform());
    batched.sourceClip = batched.world.mapRect(source);
    painter.setClipRect(batched.sourceClip, Qt::IntersectClip);
    painter.setWorldTransform(batched.world);
    SceneDrawing::DrawBackground(m_scene, painter, source);
    // The items' paints on the workers are prepared here, while the cover
    // is the area's.
    if (batch.bands.Add(m_scene, painter, area, batched.items, &batched.sourceClip,
            batched.covered > 0 ? m_cover.get() : nullptr, batched.covered)) {
        batched.banded = batch.bands.GetCount() - 1;
        batched.items.clear();
    }
    painter.restore();
    if (batched.covered > 0) {
        batched.cover = std::move(m_cover);
    } else {
        batched.ownItems.clear();
    }
    m_coverShown = false;
    if (m_cover) {
        m_cover->Release();
    }
}

void SceneWidget::PaintBatchedAreas(QPainter& painter)
{
    if (!m_areaBatch || m_areaBatch->areas.empty()) {
        return;
    }
    const auto drop = qScopeGuard([this] { DropBatchedAreas(); });
    AreaBatch& batch = *m_areaBatch;
    batch.bands.PaintWorkerBands();
    for (AreaBatch::Area& batched : batch.areas) {
        painter.save();
        // As the repair clipped the area, and RenderItemsOver to the source.
        painter.resetTransform();
        painter.setClipRect(batched.area);
        painter.setClipRect(batched.sourceClip, Qt::IntersectClip);
        painter.setWorldTransform(batched.world);
        if (!batched.banded || batch.bands.HasSceneBands(*batched.banded)) {
            // The items the scene paints take the area's cover from their stamps.
            NextCoverFrame();
            m_coverShown = false;
            std::swap(m_cover, batched.cover);
            if (m_cover && batched.covered > 0) {
                EndCover(batched.ownItems, batched.covered);
            }
            if (batched.banded) {
                batch.bands.PaintSceneBands(*batched.banded, m_scene, painter);
            } else {
                SceneDrawing::DrawItems(m_scene, painter, batched.items.data(), static_cast<int>(batched.items.size()));
            }
            m_coverShown = false;
            std::swap(m_cover, batched.cover);
        }
        SceneDrawing::DrawForeground(m_scene, painter, batched.source);
        painter.restore();
    }
    if (ItemPaintCache::CountFirstPaints() != batch.firstPaints) {
        // Items there painted new content straight and make their images
        // on their next paint, as a frame without the picture would then
        // show them: the areas are painted again once more.
        for (const AreaBatch::Area& batched : batch.areas) {
            m_sceneLayer->Invalidate(batched.area);
        }
    }
}

void SceneWidget::DropBatchedAreas()
{
    if (m_areaBatch) {
        m_areaBatch->bands.Clear();
        m_areaBatch->areas.clear();
    }
}

void SceneWidget::NextCoverFrame()
{
    if (++m_coverFrame == 0) {
        // Wrapped: an item stamped a count ago would take the new number
        // for its own.
        for (GraphicsItem* item : m_items) {
            if (item) {
                item->m_coverFrame = 0;
            }
        }
        m_coverFrame = 1;
    }
}

std::size_t SceneWidget::FindCover(QPainter& painter, const std::vector<GraphicsItem*>& items)
{
    // A new number: the items stamped for an earlier part find no cover.
    NextCoverFrame();
    m_coverShown = false;
    // Only where the items paint onto the device's pixels moved by whole
    // pixels at most, as the pixels they tell are, after the painter's own
    // transform is reset as they reset it.
    if (!MayFindCover(painter)) {
        return 0;
    }
    std::size_t last = 0;
    // Each item may leave out what lies under the cover of the items after
    // it.
    m_opaquePixels.clear();
    m_opaquePlaces.clear();
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index]) {
            const std::size_t before = m_opaquePixels.size();
            items[index]->AddOpaquePixels(painter, m_opaquePixels);
            m_opaquePlaces.resize(m_opaquePixels.size(), static_cast<int>(index));
            if (m_opaquePixels.size() != before) {
                last = index;
            }
        }
    }
    MakeCover(painter, items, last);
    return m_coverShown ? last : 0;
}

void SceneWidget::MakeCover(const QPainter& painter, const std::vector<GraphicsItem*>& items, std::size_t last)
{
    if (BeginCover(painter, last)) {
        AddCover(0, m_opaquePixels.size());
        EndCover(items, last);
    }
}

bool SceneWidget::BeginCover(const QPainter& painter, std::size_t last)
{
    if (m_opaquePixels.empty() || last == 0) {
        return false;
    }
    if (!m_cover) {
        m_cover = std::make_unique<PixelCover>();
    }
    const QPaintDevice* device = painter.device();
    const QRect paintable = GetPaintableBounds(painter).toAlignedRect() & QRect(0, 0, device->width(), device->height());
    m_cover->Reset(paintable);
    return true;
}

void SceneWidget::AddCover(std::size_t from, std::size_t to)
{
    for (std::size_t index = from; index < to; ++index) {
        m_cover->Add(m_opaquePixels[index], m_opaquePlaces[index]);
    }
}

void SceneWidget::EndCover(const std::vector<GraphicsItem*>& items, std::size_t last)
{
    if (m_cover->IsEmpty()) {
        return;
    }
    for (std::size_t index = 0; index < last; ++index) {
        if (items[index]) {
            items[index]->m_coverFrame = m_coverFrame;
            items[index]->m_coverPlace = static_cast<int>(index);
        }
    }
    m_coverShown = true;
}

PixelCoverAbove SceneWidget::GetCoverAbove(const GraphicsItem& item) const
{
    if (const PixelCoverAbove* painted = BandedSceneRender::FindPaintedCover(item)) {
        return *painted;
    }
    return m_coverShown && item.m_coverFrame == m_coverFrame ? PixelCoverAbove(*m_cover, item.m_coverPlace)
                                                              : PixelCoverAbove();
}

QList<QGraphicsItem*> SceneWidget::GetSelectedInStackingOrder()
{
    QList<QGraphicsItem*> selected = m_scene.selectedItems();
    if (selected.size() < 2) {
        return selected;
    }
    // The scene keeps its selection in a hash of addresses: in its stacking
    // order, overlapping outlines land alike in every run, the top one on top.
    QRectF area;
    for (const QGraphicsItem* item : selected) {
        area |= SceneWidgetItemIndex::GetLookupBounds(*item);
    }
    std::vector<QGraphicsItem*> ordered;
    ordered.reserve(static_cast<std::size_t>(selected.size()));
    if (m_itemIndex->IsUsable()) {
        std::vector<SceneWidgetItemIndex::Found> found;
        m_itemIndex->FindItems(area, found);
        for (const SceneWidgetItemIndex::Found& item : found) {
            if (item.item->isSelected()) {
                ordered.push_back(item.item);
            }
        }
    } else {
        for (QGraphicsItem* item : m_scene.items(area, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
            if (item->isSelected()) {
                ordered.push_back(item);
            }
        }
    }
    // Selected items no look-up finds (hidden ones) go first, as they came.
    const std::unordered_set<const QGraphicsItem*> inOrder(ordered.begin(), ordered.end());
    QList<QGraphicsItem*> result;
    result.reserve(selected.size());
    for (QGraphicsItem* item : selected) {
        if (!inOrder.count(item)) {
            result.append(item);
        }
    }
    for (QGraphicsItem* item : ordered) {
        result.append(item);
    }
    return result;
}

void SceneWidget::DrawSelection(QPainter& painter)
{
    const QList<QGraphicsItem*> selected = GetSelectedInStackingOrder();
    if (selected.isEmpty()) {
        return;
    }
    painter.save();
    const bool showBoxes = IsShowBoundingBoxes();
    std::vector<QPainterPath> outlines;
    for (QGraphicsItem* item : selected) {
        if (showBoxes) {
            const QRectF box = item->mapRectToScene(item->boundingRect());
            const std::size_t hash = std::hash<double>()(box.left()) ^ (std::hash<double>()(box.top()) << 1)
                ^ (std::hash<double>()(box.right()) << 2) ^ (std::hash<double>()(box.bottom()) << 3);
            static const Qt::GlobalColor colors[] = {Qt::red, Qt::green, Qt::blue};
            painter.setBrush(Qt::NoBrush);
            painter.setPen(colors[hash % 3]);
            painter.drawPolygon(m_transform.map(QPolygonF(box)));
        }
        // An item that paints parts over each other shows each as an item
        // of its own would.
        GetItemOutlines(*item, outlines);
        for (const QPainterPath& outline : outlines) {
            QPainterPath path = m_transform.map(item->mapToScene(outline));
            path.closeSubpath();
            painter.setOpacity(1.0);
            painter.setPen(QPen());
            painter.setBrush(MakeHighlightColor(palette(), 0.2));
            painter.drawPath(path);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawPath(path);
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawPath(path);
        }
    }
    painter.restore();
}

} // namespace hl::gui
