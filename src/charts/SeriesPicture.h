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

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace hl::charts {

class TimeSeries;

class SeriesPicture {
public:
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
    // Paints the series put off from `from` to before `to` slab by slab on
    // several threads.
    void PaintInSlabs(const SlabDevice& device, std::size_t from, std::size_t to);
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
};

} // namespace hl::charts
