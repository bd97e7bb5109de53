#pragma once

#include <QRect>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class QPainter;
class QRectF;

namespace hl::gui {

class GraphicsItem;
class PixelCover;
class PixelCoverAbove;

// The lock of what paints on worker threads share, held briefly and
// often by several at once: a thread that waits for it spins a while
// before it gives up its turn, as waking a sleeping thread to hand it
// over costs more than most texts it guards.
class SharedPaintMutex {
public:
    void lock();
    bool try_lock() { return !m_locked.exchange(true, std::memory_order_acquire); }
    void unlock() { m_locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_locked {false};
};

// Paints the items of a frame into a raster image in horizontal bands of
// its rows, the bands on worker threads at once, pixel for pixel as the
// scene draws them on one thread: each band paints over the whole image's
// memory through a painter of its own clipped to its rows, so that every
// item is rasterized on the same device as on one thread.
//
// Only items that tell they may paint on a worker thread
// (GraphicsItem::GetWorkerPaint) are painted there; a band that holds any
// other item is painted on the gui thread by the scene itself, after the
// others. Lazy geometry is made on the gui thread before the bands start. An item with children, a
// graphics effect other than dimming, a cache or a transform that ignores
// the view's leaves the whole frame to the scene.
class BandedSceneRender {
public:
    // The threads bands would be painted on: one where bands would not pay.
    static std::size_t GetThreads();
    // Whether painter paints onto a 32-bit raster image at a pixel ratio of
    // one with an identity device transform, full opacity and plain
    // blending, as bands need.
    static bool MayBand(const QPainter& painter);
    // Paints items, in their order and as the scene draws them, with the
    // painter's current state (its world transform the view's) clipped to
    // deviceClip (device pixels) and then, where given, to innerClip (device
    // coordinates, rounded by the engine as it rounds it), which must be all
    // its clip; true when it did, false (and nothing painted) where bands
    // would not match the scene's own drawing.
    static bool Paint(QGraphicsScene& scene, QPainter& painter, const QRect& deviceClip,
        const std::vector<QGraphicsItem*>& items, const QRectF* innerClip = nullptr);
    // Areas of one frame, apart from each other, painted together: each is
    // prepared on the gui thread as Paint prepares its bands, and then the
    // workers' bands of all areas are painted in one run, so that the
    // threads stay busy across areas and a small area need not wait for the
    // bands of another. The scene's bands of each area follow, one area at a
    // time, on the gui thread.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Prepares the area as Paint would, in bands of any count, each
        // item before coveredItems painted on a worker with what cover
        // tells of the items after its place in items (the cover must stay
        // until the bands are painted); false, and nothing kept, where
        // bands would not match the scene's drawing or no band is the
        // workers'.
        bool Add(QGraphicsScene& scene, QPainter& painter, const QRect& deviceClip,
            const std::vector<QGraphicsItem*>& items, const QRectF* innerClip, const PixelCover* cover,
            std::size_t coveredItems);
        std::size_t GetCount() const { return m_areas.size(); }
        // The workers' bands of every area added, in one run.
        void PaintWorkerBands();
        // After those, the scene's bands of the area at that place in the
        // order added, the painter as it was when added.
        bool HasSceneBands(std::size_t area) const;
        void PaintSceneBands(std::size_t area, QGraphicsScene& scene, QPainter& painter) const;
        void Clear();

    private:
        struct Area;
        std::vector<std::unique_ptr<Area>> m_areas;
    };
    // While a worker paints the item as one of a batch's areas: the cover
    // above it there; else null.
    static const PixelCoverAbove* FindPaintedCover(const GraphicsItem& item);
    // Held by paints that may run on worker threads around what they
    // share with the paints of other items (memos of the view, scratch
    // images, budgets).
    static SharedPaintMutex& GetSharedPaintMutex();
    // At most this many threads for the bands (at least one); for
    // comparisons with the paint on one thread.
    static void SetMaximumThreads(std::size_t threads);
    // The frames painted in bands so far.
    static std::uint64_t CountBandedFrames();
};

} // namespace hl::gui
