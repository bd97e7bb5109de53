#include "gui/views/SharedSolidBrush.h"

#include <QBrush>
#include <QColor>

#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// A view paints in few colours; beyond these the kept ones are let go.
constexpr std::size_t SHARED_BRUSH_LIMIT = 64;

} // namespace

const QBrush& GetSharedSolidBrush(const QColor& color)
{
    thread_local std::vector<std::pair<QColor, QBrush>> brushes;
    for (const auto& [kept, brush] : brushes) {
        if (kept == color) {
            return brush;
        }
    }
    if (brushes.size() >= SHARED_BRUSH_LIMIT) {
        brushes.clear();
    }
    brushes.emplace_back(color, QBrush(color, Qt::SolidPattern));
    return brushes.back().second;
}

} // namespace hl::gui
