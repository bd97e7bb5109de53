#pragma once

// What a chart's series painted into a raster image, kept with the pixels
// they were painted over, so that the same frame painted again is a copy.
//
// The scene paints the series as usual; the chart opens a frame before them
// and a closing item after them. While a frame is kept, each series checks
// in with the transform and opacity it is painted with: as long as every
// series arrives in the kept order with the kept state, painting is put off,
// and the closing item copies the kept pixels. Where only highlights moved,
// the closing item paints the places of their discs again, over the pixels
// that were beneath them. At the first other difference the series put off
// are painted after all, and the rest of the frame is painted as usual.
// A frame is reused only where the pixels beneath, the device, the clip and
// every series' state are the same, so it is what painting would give, bit
// for bit.
//
// A frame that is painted is put off as well, to the closing item: the
// series make their device paths side by side on several threads, and
// series painted wholly in column slabs are painted slab by slab on several
// threads, each slab's pieces of all series in their order. No pixel lies
// in two slabs, so that paints what painting them one after the other
// paints. Where several threads paint, the long round lines are cut
// beforehand: what opaque lines painted after them cover is left out, but
// for a pixel inside the edges of the next few of those lines.

#include "charts/ParallelWork.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPainter;

namespace hl::charts {

class LatestWork;
class TimeSeries;

class SeriesPicture {
public:
    SeriesPicture();
    ~SeriesPicture();
    SeriesPicture(const SeriesPicture&) = delete;
    SeriesPicture& operator=(const SeriesPicture&) = delete;

    // Opens a frame; `eligible` is whether the chart's items leave the series
    // to be painted by the scene alone, unclipped, without effects or caches.
    void Begin(QPainter& painter, bool eligible);
    // Whether the series is to paint itself now; paints series put off
    // before it when the frame turns out different.
    bool CheckIn(QPainter& painter, TimeSeries& series);
    // Closes the frame: copies the kept pixels, or keeps what was painted.
    void End(QPainter& painter);

    // Forgets the kept frame.
    void Clear();
    // Switched off, every frame is painted.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    // Switched off, the series of a frame put off are painted one after the
    // other, their lines cut as for painting them slab by slab: so the two
    // can be compared.
    void SetSlabsEnabled(bool enabled) { m_slabsEnabled = enabled; }
    // Whether the last frame closed was copied from the kept one.
    bool WasReplayed() const { return m_replayed; }
    // Whether series of the last frame closed were painted slab by slab.
    bool WasPaintedInSlabs() const { return m_paintedInSlabs; }

    // Switched on, frames of new transforms whose last frame painted took
    // at least `minimumSeconds` are painted progressively (see above).
    void SetProgressive(bool progressive, double minimumSeconds = 0.012);
    bool IsProgressive() const { return m_progressive; }
    // Called on the painting thread when the series of a progressive frame
    // are painted, and after their painting stopped unfinished on a change:
    // the owner is to ask for a frame then, from its own thread.
    void SetFrameRequest(std::function<void()> request) { m_frameRequest = std::move(request); }
    // Whether the last frame closed showed the kept picture mapped onto
    // new transforms, while the series are painted on.
    bool WasPreviewed() const { return m_previewed; }
    // Whether the series of a progressive frame are still to be shown.
    bool IsPending() const { return m_job != nullptr; }
    // Returns once the painting of a progressive frame's series is done;
    // the next frame shows them.
    void WaitForPending();
    // Stops the painting of a progressive frame's series, for a change to
    // them; what is done already is kept. `requestFrame`: asks for the frame
    // that is to paint them anew.
    void StopWork(bool requestFrame);

private:
    // The painter's device and state at the opening of a frame.
    struct Target {
        QSize deviceSize;
        QImage::Format format = QImage::Format_Invalid;
        QPoint offset;
        QRect area;
        bool clipping = false;
        QRegion clip;
        QRectF clipBounds;
        QRegion systemClip;
        int compositionMode = 0;
        int renderHints = 0;
        QPoint brushOrigin;

        bool operator==(const Target& other) const;
        // Whether a frame on this target paints what one on `whole` paints
        // within this one's area, but for the clip.
        bool IsPartOf(const Target& whole) const;
    };

    // A series as it was painted.
    struct Entry {
        TimeSeries* series = nullptr;
        std::uint64_t stamp = 0;
        QTransform transform;
        double opacity = 1.0;
        // Where its highlight's disc lies on the image; empty for none.
        QRect highlight;

        // Whether it paints the same, but for the highlight.
        bool Matches(const Entry& other) const;
    };

    enum class State { Idle, Recording, Replaying };

    static Entry MakeEntry(QPainter& painter, TimeSeries& series, const Target& target);
    // The painter's image, when it paints on one that can be kept.
    static const QImage* GetImage(QPainter& painter);
    static bool MakeTarget(QPainter& painter, const QImage& image, Target& target);
    bool IsBeneathUnchanged(const QImage& image) const;
    // Records the rest of the frame, the series put off so far included.
    void ResumePainting();
    // Paints the series put off so far; the rest of the frame paints itself.
    void PaintPutOff();
    // The painter's image as the painters of slabs see it.
    struct SlabDevice {
        const QImage* image = nullptr;
        QTransform redirection;
        bool clipping = false;
        QRegion clip;
        QRegion systemClip;
        int hints = 0;
        // The image in the painter's coordinates and the slabs over it.
        QRectF area;
        double width = 0.0;
        long long first = 0;
        long long last = -1;
    };
    // None where painters of their own could paint differently.
    static std::optional<SlabDevice> MakeSlabDevice(QPainter& painter, const QImage& image, double pixelRatio);
    // Paints the series of `entries` from `from` to before `to` slab by
    // slab on several threads; the slabs left once `cancelled` is set are
    // left out.
    // Without `highlights`, the highlights' discs are left out.
    void PaintInSlabs(const SlabDevice& device, const std::vector<Entry>& entries, std::size_t from, std::size_t to,
        const std::atomic<bool>* cancelled = nullptr, bool highlights = true);
    // A progressive frame's work: the series and the pixels they are
    // painted over, and what painting them gave.
    struct Job;
    struct Result;
    // For the series put off: shows the kept picture mapped onto their
    // transforms and hands their painting to the thread, where the frame
    // can be painted progressively; else false.
    bool StartProgressive(QPainter& painter, const QRectF& visible, double pixelRatio, bool parallel, bool cutting);
    void PaintPreview(QPainter& painter) const;
    // On the work's thread.
    void RunJob(Job& job, const std::atomic<bool>& cancelled);
    // Keeps the series of the progressive frame wanted, when they are
    // painted.
    void AdoptResult();
    // Paints the series again within `region` (image coordinates) over the
    // pixels that were beneath them, and keeps what that gives.
    void Repaint(QPainter& painter, const QRegion& region);

    bool m_enabled = true;
    bool m_slabsEnabled = true;
    bool m_replayed = false;
    bool m_paintedInSlabs = false;
    State m_state = State::Idle;
    QPainter* m_painter = nullptr;
    std::size_t m_position = 0;
    // While recording, the series checked in are not painted yet.
    bool m_puttingOff = false;

    // The kept frame.
    bool m_kept = false;
    Target m_target;
    QImage m_beneath;
    QImage m_painted;
    std::vector<Entry> m_entries;
    // The cut of the lines the kept frame was painted with; 0 for none.
    std::uint64_t m_cut = 0;

    // Where highlights moved in the frame being copied.
    QRegion m_moved;

    // The frame being recorded; while copying, the series checked in.
    Target m_recordTarget;
    QImage m_recordBeneath;
    std::vector<Entry> m_recordEntries;
    std::uint64_t m_recordCut = 0;

    // How long each slab took to paint last, in seconds.
    CallCosts m_slabSeconds;

    bool m_progressive = false;
    double m_progressiveSeconds = 0.0;
    // How long the series of the last frame painted took.
    double m_lastPaintSeconds = 0.0;
    bool m_previewed = false;
    // Whether the kept frame's series were all painted slab by slab.
    bool m_keptInSlabs = false;
    std::function<void()> m_frameRequest;
    // The progressive frame whose series are to be shown; none without.
    std::shared_ptr<Job> m_job;
    std::mutex m_resultMutex;
    std::unique_ptr<Result> m_result;
    // Last, so that it stops before the rest goes.
    std::unique_ptr<LatestWork> m_worker;
};

} // namespace hl::charts
