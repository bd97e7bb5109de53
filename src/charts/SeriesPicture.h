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

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <cstdint>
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
    // Whether the last frame closed was copied from the kept one.
    bool WasReplayed() const { return m_replayed; }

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
    // Paints the series put off so far and records the rest of the frame.
    void ResumePainting();
    // Paints the series again within `region` (image coordinates) over the
    // pixels that were beneath them, and keeps what that gives.
    void Repaint(QPainter& painter, const QRegion& region);

    bool m_enabled = true;
    bool m_replayed = false;
    State m_state = State::Idle;
    QPainter* m_painter = nullptr;
    std::size_t m_position = 0;

    // The kept frame.
    bool m_kept = false;
    Target m_target;
    QImage m_beneath;
    QImage m_painted;
    std::vector<Entry> m_entries;

    // Where highlights moved in the frame being copied.
    QRegion m_moved;

    // The frame being recorded; while copying, the series checked in.
    Target m_recordTarget;
    QImage m_recordBeneath;
    std::vector<Entry> m_recordEntries;
};

} // namespace hl::charts
