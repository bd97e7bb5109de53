#include "gui/views/KeptHatchBrush.h"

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
constexpr std::size_t KEPT_HATCH_LIMIT = 64;

} // namespace

const QBrush& GetKeptHatchBrush(const QColor& color)
{
    // Of each thread that paints: copies of a brush share its tile.
    thread_local std::vector<std::pair<QColor, QBrush>> brushes;
    for (const auto& [kept, brush] : brushes) {
        if (kept == color) {
            return brush;
        }
    }
    if (brushes.size() >= KEPT_HATCH_LIMIT) {
        brushes.clear();
    }
    // Painted over transparency, the pattern leaves its colour where it is
    // set and nothing elsewhere: the very tile the engine colours for it.
    QImage tile(HATCH_TILE_SIDE, HATCH_TILE_SIDE, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.fillRect(tile.rect(), QBrush(color, Qt::DiagCrossPattern));
    painter.end();
    brushes.emplace_back(color, QBrush(tile));
    return brushes.back().second;
}

} // namespace hl::gui
