#include "gui/views/KeptBrushes.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// The patterns repeat every 8 pixels.
constexpr int HATCH_TILE_SIDE = 8;
// A view paints in few colours; beyond these the kept ones are let go.
constexpr std::size_t KEPT_BRUSH_LIMIT = 64;

using KeptBrushList = std::vector<std::pair<QColor, QBrush>>;

template <class Make>
const QBrush& FindKeptBrush(KeptBrushList& brushes, const QColor& color, Make&& make)
{
    for (const auto& [kept, brush] : brushes) {
        if (kept == color) {
            return brush;
        }
    }
    if (brushes.size() >= KEPT_BRUSH_LIMIT) {
        brushes.clear();
    }
    brushes.emplace_back(color, make());
    return brushes.back().second;
}

} // namespace

const QBrush& GetKeptHatchBrush(const QColor& color)
{
    thread_local KeptBrushList brushes;
    return FindKeptBrush(brushes, color, [&color] {
        // Painted over transparency, the pattern leaves its colour where it
        // is set and nothing elsewhere: the very tile the engine colours
        // for it.
        QImage tile(HATCH_TILE_SIDE, HATCH_TILE_SIDE, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter painter(&tile);
        painter.fillRect(tile.rect(), QBrush(color, Qt::DiagCrossPattern));
        painter.end();
        return QBrush(tile);
    });
}

const QBrush& GetSharedSolidBrush(const QColor& color)
{
    thread_local KeptBrushList brushes;
    return FindKeptBrush(brushes, color, [&color] { return QBrush(color, Qt::SolidPattern); });
}

} // namespace hl::gui
