#include "gui/graphics/BandedSceneRender.h"
#include "gui/graphics/GraphicsItem.h"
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
};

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
    if (QGraphicsEffect* effect = item.graphicsEffect(); effect && effect->isEnabled()) {
        const std::optional<double> dimming = own ? own->GetStraightDimming() : std::nullopt;
        if (!dimming) {
            return false;
        }
        taken.dimming = *dimming;
    }
    const QRectF bounds = item.boundingRect();
    // As the scene, or the dimming, hands it to the paint.
    taken.option.rect = taken.dimming < 1.0 || item.graphicsEffect() ? bounds.toAlignedRect() : bounds.toRect();
    // As the scene takes them for a top-level item.
    taken.transform = item.sceneTransform();
    taken.transform *= viewTransform;
    taken.opacity = item.opacity();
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
    // The rows an item's paint in a band costs beside its rows there.
    constexpr std::int64_t ItemRows = 8;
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

bool BandedSceneRender::Paint(QGraphicsScene& scene, QPainter& painter, const QRect& deviceClip,
    const std::vector<QGraphicsItem*>& items, const QRectF* innerClip)
{
    const std::size_t threads = GetThreads();
    if (threads < 2 || !MayBand(painter) || items.empty()) {
        return false;
    }
    StopWorkersWithApplication();
    auto* image = static_cast<QImage*>(painter.device());
    // The rows to share: the inner clip may round a pixel either way, and
    // each band takes it as the painter does.
    QRect clip = deviceClip & image->rect();
    if (innerClip) {
        clip &= innerClip->toAlignedRect();
    }
    if (clip.height() < 2 * MinimumBandRows) {
        return false;
    }
    const QTransform viewTransform = painter.worldTransform();
    std::vector<BandItem> taken(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!TakeItem(*items[index], viewTransform, taken[index])) {
            return false;
        }
    }
    // Items the scene has not polished yet are polished first, as its
    // drawing would.
    SceneItemDrawing::DrawItems(scene, painter, nullptr, 0);

    const std::size_t bandCount = std::min<std::size_t>(
        threads * BandsPerThread, static_cast<std::size_t>(std::max(1, clip.height() / MinimumBandRows)));
    const std::vector<QRect> bands = MakeBands(clip, bandCount, taken);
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
    std::vector<char> onGui(bandCount, 0);
    for (const BandItem& item : taken) {
        if (!item.onWorker && !item.skipped) {
            for (std::size_t band = 0; band < bandCount; ++band) {
                if (item.bands >> band & 1U) {
                    onGui[band] = 1;
                }
            }
        }
    }
    std::vector<std::size_t> workerBands;
    for (std::size_t band = 0; band < bandCount; ++band) {
        if (!onGui[band]) {
            workerBands.push_back(band);
        }
    }
    // Bands the scene paints alone cost more than the whole in one.
    if (workerBands.size() < 2) {
        return false;
    }

    // What the workers' paints would make of the items' state is made
    // first, here, with the painter as their bands' but for the clip.
    for (BandItem& item : taken) {
        if (!item.onWorker || item.bands == 0) {
            continue;
        }
        bool onWorkers = false;
        for (const std::size_t band : workerBands) {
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

    // The painter's memory, shared by a device of each band's own.
    // Not bits(): the painter paints where the image's pixels are now.
    auto* bits = const_cast<uchar*>(image->constBits());
    const int width = image->width();
    const int height = image->height();
    const qsizetype line = image->bytesPerLine();
    const QImage::Format format = image->format();
    // The painter's state as the items take it, read here rather than by
    // each band.
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    const QFont font = painter.font();
    const QBrush background = painter.background();
    const Qt::BGMode backgroundMode = painter.backgroundMode();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const QPainter::RenderHints hints = painter.renderHints();
    const QPoint brushOrigin = painter.brushOrigin();
    utils::RunInParallel(workerBands.size(), threads, [&](std::size_t place) {
        const std::size_t bandIndex = workerBands[place];
        const QRect& band = bands[bandIndex];
        QImage shared(bits, width, height, line, format);
        QPainter bandPainter(&shared);
        // As CopyPainterState copies it.
        bandPainter.setRenderHints(~hints, false);
        bandPainter.setRenderHints(hints, true);
        bandPainter.setPen(pen);
        bandPainter.setBrush(brush);
        bandPainter.setFont(font);
        bandPainter.setBackground(background);
        bandPainter.setBackgroundMode(backgroundMode);
        bandPainter.setLayoutDirection(direction);
        bandPainter.setBrushOrigin(brushOrigin);
        if (innerClip) {
            // As the painter was clipped, in the same order.
            bandPainter.setClipRect(deviceClip);
            bandPainter.setClipRect(*innerClip, Qt::IntersectClip);
            bandPainter.setClipRect(band, Qt::IntersectClip);
        } else {
            bandPainter.setClipRect(band);
        }
        for (BandItem& item : taken) {
            if (item.bands >> bandIndex & 1U) {
                PaintOnWorker(item, bandPainter);
            }
        }
        bandPainter.end();
    });

    bandedFrames.fetch_add(1, std::memory_order_relaxed);
    // Then the scene's bands, each clipped to its rows.
    std::vector<QGraphicsItem*> bandItems;
    for (std::size_t band = 0; band < bandCount; ++band) {
        if (!onGui[band]) {
            continue;
        }
        bandItems.clear();
        for (const BandItem& item : taken) {
            if (item.bands >> band & 1U) {
                bandItems.push_back(item.item);
            }
        }
        painter.save();
        painter.resetTransform();
        painter.setClipRect(bands[band], Qt::IntersectClip);
        painter.setWorldTransform(viewTransform);
        SceneItemDrawing::DrawItems(scene, painter, bandItems.data(), static_cast<int>(bandItems.size()));
        painter.restore();
    }
    return true;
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
