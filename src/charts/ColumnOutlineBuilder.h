#pragma once

// Outlines of a figure put together from its vertical cross-sections.

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace hl::charts {

// The part of one vertical line inside a figure, from `low` to `high` y.
struct ColumnSpan {
    double low = 0.0;
    double high = 0.0;
};

// Joins cross-sections taken at increasing x into closed outlines: a run of
// cross-sections with the same number of spans, each overlapping the one
// before or said to continue it, is one outline per span, its top and bottom
// straight between the cross-sections; where the spans change, the outlines
// end and new ones begin half way between the two cross-sections. The
// outlines never overlap, so either fill rule fills them.
class ColumnOutlineBuilder {
public:
    // `spans` sorted and apart; x greater than the last. `continued`: each
    // span continues the one in its place in the last cross-section.
    void Add(double x, const std::vector<ColumnSpan>& spans, bool continued = false);
    QPainterPath Finish();
    // The same outlines in paths that share no pixel, on any device moved
    // by less than a pixel: outlines whose pixels may meet go in one path,
    // since filled apart they would paint the pixels they share twice. The
    // raster engine fills a tall path band by band and reads all of it for
    // each band, so a path with outlines far above each other costs it
    // several times what its groups cost apart. Paths `paths` holds already
    // are filled anew, their room kept, and those not needed removed.
    void FinishApart(std::vector<QPainterPath>& paths);

private:
    struct Chain {
        std::vector<QPointF> top;
        std::vector<QPointF> bottom;
    };

    bool Continues(const std::vector<ColumnSpan>& spans, bool continued) const;
    void Begin(double x, const std::vector<ColumnSpan>& spans);
    void Close(Chain& chain);
    // Closes the outlines still open.
    void CloseOpen();
    static void AddTo(QPainterPath& path, const Chain& chain);

    bool m_started = false;
    double m_lastX = 0.0;
    std::vector<ColumnSpan> m_last;
    std::vector<Chain> m_open;
    // In the order they were closed.
    std::vector<Chain> m_closed;
};

} // namespace hl::charts
