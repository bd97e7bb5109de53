#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/PixelCover.h"
#include "utils/WorkerPool.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsEffect>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

namespace hl::gui {

namespace {

// More threads than this seldom find enough rows to share.
constexpr std::size_t MaximumThreads = 8;
// Bands for each thread: items are not spread evenly over the rows, and a
// thread that finishes early takes the next band.
constexpr std::size_t BandsPerThread = 2;
// Each item holds a bit for each band.
static_assert(MaximumThreads * BandsPerThread <= 32);
// No band is lower than this: an item over many bands is painted by each.
constexpr int MinimumBandRows = 32;
// The rows an item's paint in a band costs beside its rows there.
constexpr std::int64_t ItemRows = 8;
// Pixels an item's antialiased edges may reach past its bounds.
constexpr int BoundsReach = 2;
// Pixels around a band in which an item that tells where it paints is
// asked whether it paints, as a repaint of an area asks it.
constexpr int PaintsOverMargin = 4;
// Locks the paints of an item take: as many as keep two threads from
// waiting for each other over different items but seldom.
constexpr std::size_t ItemLocks = 1024;

// The scene's own drawing of items, for the bands painted on the gui thread.
class SceneItemDrawing : public QGraphicsScene {
public:
    static void DrawItems(QGraphicsScene& scene, QPainter& painter, QGraphicsItem** items, int count)
    {
        std::vector<QStyleOptionGraphicsItem> options(static_cast<std::size_t>(count));
        (scene.*(&SceneItemDrawing::drawItems))(&painter, count, items, options.data(), nullptr);
    }
};

std::mutex& GetItemLock(const QGraphicsItem* item)
{
    static std::array<std::mutex, ItemLocks> locks;
    // Items lie apart by more than their alignment: the low bits say little.
    const auto address = reinterpret_cast<std::uintptr_t>(item);
    return locks[(address >> 4 ^ address >> 10) % ItemLocks];
}

// An item as a worker paints it: what the scene would set the painter to
// and hand the item, taken on the gui thread.
struct BandItem {
    QGraphicsItem* item = nullptr;
    GraphicsItem* own = nullptr;
    QTransform transform;
    double opacity = 1.0;
    // Below one: dimmed, painted at that opacity as the dimming paints it.
    double dimming = 1.0;
    QStyleOptionGraphicsItem option;
    // Its rows on the device, with the reach of its edges.
    int top = 0;
    int bottom = -1;
    // The bands it paints over, one bit each, from its rows and, for an
    // item over several, what it tells of where it paints.
    std::uint32_t bands = 0;
    bool onWorker = false;
    bool oneAtATime = true;
    // Hidden or without contents: the scene paints nothing of it.
    bool skipped = false;
    // Of an area painted with others: what the items after it cover, handed
    // to it in place of the widget's cover of one area at a time.
    PixelCoverAbove cover;
    bool ownCover = false;
};

// The item a worker paints with a cover of its own, and that cover.
struct PaintedCover {
    const GraphicsItem* item = nullptr;
    PixelCoverAbove cover;
};
thread_local PaintedCover paintedCover;

// The item as the scene would paint it over the view's transform, when a
// band can paint it the same; false where only the scene's own drawing of
// the whole frame would.
bool TakeItem(QGraphicsItem& item, const QTransform& viewTransform, BandItem& taken)
{
    const QGraphicsItem::GraphicsItemFlags flags = item.flags();
    if (!item.childItems().isEmpty() || item.parentItem() || item.cacheMode() != QGraphicsItem::NoCache
        || item.isWidget() || (flags & QGraphicsItem::ItemIgnoresTransformations)
        || (flags & QGraphicsItem::ItemClipsToShape)) {
        return false;
    }
    taken.item = &item;
    taken.own = dynamic_cast<GraphicsItem*>(&item);
    if (!item.isVisible() || (flags & QGraphicsItem::ItemHasNoContents)) {
        taken.skipped = true;
        return true;
    }
    GraphicsItem* own = taken.own;
    if (own) {
        // Geometry that waited is made here, not by the paint.
        own->EnsureGeometry();
    }
    // An item dimmed by its opacity paints as one dimmed by the effect: at
    // full opacity, then at the dimming.
    const bool dimmedByOpacity = own && own->DimsByItsOpacity();
    if (QGraphicsEffect* effect = item.graphicsEffect(); effect && effect->isEnabled()) {
        const std::optional<double> dimming = own && !dimmedByOpacity ? own->GetStraightDimming() : std::nullopt;
        if (!dimming) {
            return false;
        }
        taken.dimming = *dimming;
    } else if (dimmedByOpacity) {
        taken.dimming = own->GetStraightDimming().value_or(1.0);
    }
    const QRectF bounds = item.boundingRect();
    // As the scene, or the dimming effect, hands it to the paint.
    taken.option.rect = item.graphicsEffect() ? bounds.toAlignedRect() : bounds.toRect();
    // As the scene takes them for a top-level item.
    taken.transform = item.sceneTransform();
    taken.transform *= viewTransform;
    taken.opacity = dimmedByOpacity ? 1.0 : item.opacity();
    taken.option.exposedRect = bounds;
    taken.option.state = QStyle::State_None;
    if (item.isSelected()) {
        taken.option.state |= QStyle::State_Selected;
    }
    if (item.isEnabled()) {
        taken.option.state |= QStyle::State_Enabled;
    }
    if (item.hasFocus()) {
        taken.option.state |= QStyle::State_HasFocus;
    }
    const QRectF device = taken.transform.mapRect(bounds);
    if (!(device.top() > -1e9) || !(device.bottom() < 1e9)) {
        // Nothing a band could place; the scene paints it as it may.
        taken.top = std::numeric_limits<int>::min() / 2;
        taken.bottom = std::numeric_limits<int>::max() / 2;
    } else {
        taken.top = static_cast<int>(std::floor(device.top())) - BoundsReach;
        taken.bottom = static_cast<int>(std::ceil(device.bottom())) + BoundsReach;
    }
    const GraphicsItem::WorkerPaint paint = own ? own->GetWorkerPaint() : GraphicsItem::WorkerPaint::None;
    taken.onWorker = paint != GraphicsItem::WorkerPaint::None && taken.opacity >= 1.0;
    taken.oneAtATime = paint == GraphicsItem::WorkerPaint::OneAtATime;
    return true;
}

void PaintOnWorker(BandItem& taken, QPainter& painter)
{
    std::unique_lock<std::mutex> lock(GetItemLock(taken.item), std::defer_lock);
    if (taken.oneAtATime) {
        lock.lock();
    }
    painter.setWorldTransform(taken.transform);
    painter.setOpacity(taken.opacity);
    struct CoverShown {
        explicit CoverShown(const BandItem& taken)
            : shown(taken.ownCover)
        {
            if (shown) {
                paintedCover = {taken.own, taken.cover};
            }
        }
        ~CoverShown()
        {
            if (shown) {
                paintedCover = {};
            }
        }
        bool shown;
    } coverShown(taken);
    if (taken.dimming < 1.0) {
        painter.save();
        painter.setOpacity(painter.opacity() * taken.dimming);
        taken.own->PaintOnWorker(&painter, &taken.option);
        painter.restore();
        return;
    }
    taken.own->PaintOnWorker(&painter, &taken.option);
}

// Bands of the clip's rows with about the same work each. An item costs a
// little in each band it reaches and then about as much as the rows it
// covers there: most are arrows whose legs run down many rows, painted in
// each. So a band's work is its items' rows in it, plus a few rows for each
// item that starts in it or reaches into it from above.
std::vector<QRect> MakeBands(const QRect& clip, std::size_t bandCount, const std::vector<BandItem>& taken)
{
    const int rows = clip.height();
    // Of the rows before each: the items that started and that ended.
    std::vector<std::int64_t> started(static_cast<std::size_t>(rows) + 1, 0);
    std::vector<std::int64_t> ended(static_cast<std::size_t>(rows) + 1, 0);
    for (const BandItem& item : taken) {
        if (item.skipped || item.bottom < clip.top() || item.top > clip.bottom()) {
            continue;
        }
        ++started[static_cast<std::size_t>(std::max(item.top, clip.top()) - clip.top()) + 1];
        ++ended[static_cast<std::size_t>(std::min(item.bottom, clip.bottom()) - clip.top()) + 1];
    }
    // Of the rows before each, the items over each row summed.
    std::vector<std::int64_t> covered(static_cast<std::size_t>(rows) + 1, 0);
    for (std::size_t row = 1; row < started.size(); ++row) {
        started[row] += started[row - 1];
        ended[row] += ended[row - 1];
        // The items over row - 1: started before it or on it, not ended before.
        covered[row] = covered[row - 1] + started[row] - ended[row - 1];
    }
    // Of the rows from first to before last.
    const auto work = [&](int first, int last) {
        const auto at = [](int row) { return static_cast<std::size_t>(row); };
        return covered[at(last)] - covered[at(first)] + ItemRows * (started[at(last)] - ended[at(first)]);
    };
    std::vector<QRect> bands;
    int first = 0;
    for (std::size_t band = 0; band < bandCount; ++band) {
        const int after = static_cast<int>(bandCount - band - 1);
        int last = rows;
        if (after > 0) {
            // An even share of what is left, with the rows the bands after
            // need left to them.
            const std::int64_t share = work(first, rows) / (after + 1);
            const int highest = rows - after * MinimumBandRows;
            last = first + MinimumBandRows;
            while (last < highest && work(first, last) < share) {
                ++last;
            }
        }
        bands.emplace_back(clip.left(), clip.top() + first, clip.width(), last - first);
        first = last;
    }
    return bands;
}

// What SetMaximumThreads set, and CountBandedFrames counts.
std::atomic<std::size_t> maximumThreadsSet {MaximumThreads};
std::atomic<std::uint64_t> bandedFrames {0};

// The worker threads keep fonts and layouts of their own, which Qt frees
// as each thread ends: they end with the application, or at the exit of a
// program that keeps its application to the end, while Qt's storage for
// threads still stands (made before the first bands, it goes after).
void StopWorkersWithApplication()
{
    static const bool registered = [] {
        qAddPostRoutine(&utils::StopWorkerThreads);
        std::atexit([] {
            if (QCoreApplication::instance()) {
                utils::StopWorkerThreads();
            }
        });
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace

std::size_t BandedSceneRender::GetThreads()
{
    return utils::GetUsefulThreads(std::max<std::size_t>(1, maximumThreadsSet.load(std::memory_order_relaxed)));
}

void BandedSceneRender::SetMaximumThreads(std::size_t threads)
{
    maximumThreadsSet = std::clamp<std::size_t>(threads, 1, MaximumThreads);
}

std::uint64_t BandedSceneRender::CountBandedFrames()
{
    return bandedFrames.load(std::memory_order_relaxed);
}

bool BandedSceneRender::MayBand(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const QPaintEngine* engine = painter.paintEngine();
    if (!device || device->devType() != QInternal::Image || !engine || engine->type() != QPaintEngine::Raster) {
        return false;
    }
    const auto* image = static_cast<const QImage*>(device);
    const QImage::Format format = image->format();
    return (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32
               || format == QImage::Format_ARGB32)
        && image->devicePixelRatioF() == 1.0 && painter.opacity() >= 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

namespace {

// An area's items and bands as Paint prepares them on the gui thread, with
// what each band's painter takes, for its bands to be painted later.
struct PreparedArea {
    std::vector<BandItem> taken;
    std::vector<QRect> bands;
    // The bands the scene paints, and those the workers paint.
    std::vector<char> onGui;
    std::vector<std::size_t> workerBands;
    QRect deviceClip;
    std::optional<QRectF> innerClip;
    QTransform viewTransform;
    // The painter's memory, shared by a device of each band's own.
    uchar* bits = nullptr;
    int width = 0;
    int height = 0;
    qsizetype line = 0;
    QImage::Format format = QImage::Format_Invalid;
    // The painter's state as the items take it, read once rather than by
    // each band.
    QPen pen;
    QBrush brush;
    QFont font;
    QBrush background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPainter::RenderHints hints;
    QPoint brushOrigin;
};

// Prepares the bands of the area, at least minimumBands of them and as
// many for workers, at most bandsPerThread for each thread; false (and nothing painted) where bands would not
// match the scene's own drawing or would not pay.
bool PrepareArea(QGraphicsScene& scene, QPainter& painter, const QRect& deviceClip,
    const std::vector<QGraphicsItem*>& items, const QRectF* innerClip, std::size_t minimumBands,
    std::size_t bandsPerThread, PreparedArea& area)
{
    const std::size_t threads = BandedSceneRender::GetThreads();
    if (threads < 2 || !BandedSceneRender::MayBand(painter) || items.empty()) {
        return false;
    }
    auto* image = static_cast<QImage*>(painter.device());
    // The rows to share: the inner clip may round a pixel either way, and
    // each band takes it as the painter does.
    QRect clip = deviceClip & image->rect();
    if (innerClip) {
        clip &= innerClip->toAlignedRect();
    }
    if (clip.isEmpty()) {
        return false;
    }
    const std::size_t bandCount = std::min<std::size_t>(
        threads * bandsPerThread, static_cast<std::size_t>(std::max(1, clip.height() / MinimumBandRows)));
    if (bandCount < minimumBands) {
        return false;
    }
    StopWorkersWithApplication();
    const QTransform viewTransform = painter.worldTransform();
    std::vector<BandItem>& taken = area.taken;
    taken.assign(items.size(), BandItem());
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!TakeItem(*items[index], viewTransform, taken[index])) {
            return false;
        }
    }
    // Items the scene has not polished yet are polished first, as its
    // drawing would.
    SceneItemDrawing::DrawItems(scene, painter, nullptr, 0);

    area.bands = MakeBands(clip, bandCount, taken);
    const std::vector<QRect>& bands = area.bands;
    // The bands each item paints over. Long arrows have bounds over most
    // rows but paint in few of them: each band they reach asks them, in
    // scene units, as the repair of an area does.
    const bool asksItems = viewTransform.isInvertible();
    const QTransform toScene = viewTransform.inverted();
    std::vector<QRectF> bandScenes(bandCount);
    for (std::size_t band = 0; band < bandCount; ++band) {
        bandScenes[band] = toScene.mapRect(QRectF(bands[band].adjusted(
            -PaintsOverMargin, -PaintsOverMargin, PaintsOverMargin, PaintsOverMargin)));
    }
    for (BandItem& item : taken) {
        if (item.skipped) {
            continue;
        }
        int reached = 0;
        for (std::size_t band = 0; band < bandCount; ++band) {
            if (item.top <= bands[band].bottom() && item.bottom >= bands[band].top()) {
                item.bands |= std::uint32_t {1} << band;
                ++reached;
            }
        }
        if (reached > 1 && item.own && asksItems) {
            for (std::size_t band = 0; band < bandCount; ++band) {
                if ((item.bands >> band & 1U) && !item.own->MayPaintOver(bandScenes[band])) {
                    item.bands &= ~(std::uint32_t {1} << band);
                }
            }
        }
    }
    // A band over any item that stays on the gui thread is the scene's.
    area.onGui.assign(bandCount, 0);
    for (const BandItem& item : taken) {
        if (!item.onWorker && !item.skipped) {
            for (std::size_t band = 0; band < bandCount; ++band) {
                if (item.bands >> band & 1U) {
                    area.onGui[band] = 1;
                }
            }
        }
    }
    area.workerBands.clear();
    for (std::size_t band = 0; band < bandCount; ++band) {
        if (!area.onGui[band]) {
            area.workerBands.push_back(band);
        }
    }
    if (area.workerBands.size() < minimumBands) {
        return false;
    }

    // What the workers' paints would make of the items' state is made
    // first, here, with the painter as their bands' but for the clip.
    for (BandItem& item : taken) {
        if (!item.onWorker || item.bands == 0) {
            continue;
        }
        bool onWorkers = false;
        for (const std::size_t band : area.workerBands) {
            onWorkers = onWorkers || (item.bands >> band & 1U);
        }
        if (onWorkers) {
            painter.save();
            painter.setWorldTransform(item.transform);
            painter.setOpacity(item.opacity * item.dimming);
            item.own->PrepareWorkerPaint(painter);
            painter.restore();
        }
    }

    // Not bits(): the painter paints where the image's pixels are now.
    area.bits = const_cast<uchar*>(image->constBits());
    area.width = image->width();
    area.height = image->height();
    area.line = image->bytesPerLine();
    area.format = image->format();
    area.deviceClip = deviceClip;
    area.innerClip = innerClip ? std::optional<QRectF>(*innerClip) : std::nullopt;
    area.viewTransform = viewTransform;
    area.pen = painter.pen();
    area.brush = painter.brush();
    area.font = painter.font();
    area.background = painter.background();
    area.backgroundMode = painter.backgroundMode();
    area.direction = painter.layoutDirection();
    area.hints = painter.renderHints();
    area.brushOrigin = painter.brushOrigin();
    return true;
}

// One of the workers' bands of the area, through a painter of its own.
void PaintWorkerBand(PreparedArea& area, std::size_t bandIndex)
{
    const QRect& band = area.bands[bandIndex];
    QImage shared(area.bits, area.width, area.height, area.line, area.format);
    QPainter bandPainter(&shared);
    // As CopyPainterState copies it.
    bandPainter.setRenderHints(~area.hints, false);
    bandPainter.setRenderHints(area.hints, true);
    bandPainter.setPen(area.pen);
    bandPainter.setBrush(area.brush);
    bandPainter.setFont(area.font);
    bandPainter.setBackground(area.background);
    bandPainter.setBackgroundMode(area.backgroundMode);
    bandPainter.setLayoutDirection(area.direction);
    bandPainter.setBrushOrigin(area.brushOrigin);
    if (area.innerClip) {
        // As the painter was clipped, in the same order.
        bandPainter.setClipRect(area.deviceClip);
        bandPainter.setClipRect(*area.innerClip, Qt::IntersectClip);
        bandPainter.setClipRect(band, Qt::IntersectClip);
    } else {
        bandPainter.setClipRect(band);
    }
    for (BandItem& item : area.taken) {
        if (item.bands >> bandIndex & 1U) {
            PaintOnWorker(item, bandPainter);
        }
    }
    bandPainter.end();
}

// The scene's bands of the area, each clipped to its rows, on the gui
// thread after the workers'.
void PaintAreaSceneBands(const PreparedArea& area, QGraphicsScene& scene, QPainter& painter)
{
    std::vector<QGraphicsItem*> bandItems;
    for (std::size_t band = 0; band < area.bands.size(); ++band) {
        if (!area.onGui[band]) {
            continue;
        }
        bandItems.clear();
        for (const BandItem& item : area.taken) {
            if (item.bands >> band & 1U) {
                bandItems.push_back(item.item);
            }
        }
        painter.save();
        painter.resetTransform();
        painter.setClipRect(area.bands[band], Qt::IntersectClip);
        painter.setWorldTransform(area.viewTransform);
        SceneItemDrawing::DrawItems(scene, painter, bandItems.data(), static_cast<int>(bandItems.size()));
        painter.restore();
    }
}

} // namespace

bool BandedSceneRender::Paint(QGraphicsScene& scene, QPainter& painter, const QRect& deviceClip,
    const std::vector<QGraphicsItem*>& items, const QRectF* innerClip)
{
    // Bands the scene paints alone cost more than the whole in one.
    PreparedArea area;
    if (!PrepareArea(scene, painter, deviceClip, items, innerClip, 2, BandsPerThread, area)) {
        return false;
    }
    utils::RunInParallel(area.workerBands.size(), GetThreads(),
        [&](std::size_t place) { PaintWorkerBand(area, area.workerBands[place]); });
    bandedFrames.fetch_add(1, std::memory_order_relaxed);
    PaintAreaSceneBands(area, scene, painter);
    return true;
}

struct BandedSceneRender::Batch::Area : PreparedArea {
};

BandedSceneRender::Batch::Batch() = default;
BandedSceneRender::Batch::~Batch() = default;

bool BandedSceneRender::Batch::Add(QGraphicsScene& scene, QPainter& painter, const QRect& deviceClip,
    const std::vector<QGraphicsItem*>& items, const QRectF* innerClip, const PixelCover* cover,
    std::size_t coveredItems)
{
    auto area = std::make_unique<Area>();
    // One band is enough, and one for each thread: the bands of the other
    // areas keep the threads busy, and an item over several bands is
    // painted in each.
    if (!PrepareArea(scene, painter, deviceClip, items, innerClip, 1, 1, *area)) {
        return false;
    }
    for (std::size_t index = 0; index < area->taken.size(); ++index) {
        BandItem& item = area->taken[index];
        item.ownCover = true;
        if (cover && index < coveredItems) {
            item.cover = PixelCoverAbove(*cover, static_cast<int>(index));
        }
    }
    m_areas.push_back(std::move(area));
    return true;
}

void BandedSceneRender::Batch::PaintWorkerBands()
{
    // The bands with the most work first: those that would finish last
    // then start first.
    struct Job {
        Area* area = nullptr;
        std::size_t band = 0;
        std::size_t work = 0;
    };
    std::vector<Job> jobs;
    for (const std::unique_ptr<Area>& area : m_areas) {
        for (const std::size_t band : area->workerBands) {
            // As MakeBands weighs them: the rows of its items there, and a
            // few for each.
            const QRect& rows = area->bands[band];
            std::size_t work = 0;
            for (const BandItem& item : area->taken) {
                if (item.bands >> band & 1U) {
                    work += static_cast<std::size_t>(
                        std::max(0, std::min(item.bottom, rows.bottom()) - std::max(item.top, rows.top()) + 1))
                        + ItemRows;
                }
            }
            jobs.push_back({area.get(), band, work});
        }
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& one, const Job& other) { return one.work > other.work; });
    utils::RunInParallel(
        jobs.size(), GetThreads(), [&](std::size_t place) { PaintWorkerBand(*jobs[place].area, jobs[place].band); });
    bandedFrames.fetch_add(m_areas.size(), std::memory_order_relaxed);
}

void BandedSceneRender::Batch::PaintSceneBands(std::size_t area, QGraphicsScene& scene, QPainter& painter) const
{
    PaintAreaSceneBands(*m_areas[area], scene, painter);
}

bool BandedSceneRender::Batch::HasSceneBands(std::size_t area) const
{
    const std::vector<char>& onGui = m_areas[area]->onGui;
    return std::find(onGui.begin(), onGui.end(), 1) != onGui.end();
}

void BandedSceneRender::Batch::Clear()
{
    m_areas.clear();
}

const PixelCoverAbove* BandedSceneRender::FindPaintedCover(const GraphicsItem& item)
{
    return paintedCover.item == &item ? &paintedCover.cover : nullptr;
}

void SharedPaintMutex::lock()
{
    // Spins this many times between turns given up.
    constexpr int Spins = 256;
    while (!try_lock()) {
        for (int spin = 0; spin < Spins && m_locked.load(std::memory_order_relaxed); ++spin) {
        }
        if (m_locked.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
    }
}

SharedPaintMutex& BandedSceneRender::GetSharedPaintMutex()
{
    static SharedPaintMutex mutex;
    return mutex;
}

} // namespace hl::gui
