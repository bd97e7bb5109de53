/*
 * Answers requests from small lists kept per thread, so no lock is needed and callers share only
 * within their own thread. A lookup scans the filled entries and returns a copy of the match; a
 * miss overwrites the entry made longest ago. A pen miss also goes through the brush list.
 */
#include "gui/framework/SharedPaintTools.h"

#include <QColor>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace hl::gui {

namespace {

// The few last made, replaced in turn.
constexpr std::size_t KeptCount = 8;

struct KeptBrush {
    QRgb rgba = 0;
    QBrush brush;
};

struct KeptPen {
    QRgb rgba = 0;
    double width = 0.0;
    bool cosmetic = false;
    QPen pen;
};

template <typename Entry>
struct KeptList {
    std::array<Entry, KeptCount> entries;
    std::size_t count = 0;
    std::size_t next = 0;

    Entry& Add()
    {
        // Slots fill from 0 to 7 and then wrap: the ninth Add hands out slot 0 again, however
        // recently it was matched. The entry still holds its old values, so the caller must set
        // every field.
        Entry& entry = entries[next];
        next = (next + 1) % KeptCount;
        count = count < KeptCount ? count + 1 : count;
        return entry;
    }
};

} // namespace

QBrush GetSharedBrush(QRgb rgba)
{
    thread_local KeptList<KeptBrush> kept;
    // Unfilled entries must stay out of the search: their rgba of 0 would match a request for
    // colour 0 and return an empty brush.
    for (std::size_t index = 0; index < kept.count; ++index) {
        if (kept.entries[index].rgba == rgba) {
            return kept.entries[index].brush;
        }
    }
    KeptBrush& entry = kept.Add();
    entry.rgba = rgba;
    entry.brush = QBrush(QColor::fromRgba(rgba));
    return entry.brush;
}

QPen GetSharedPen(QRgb rgba, double width, bool cosmetic)
{
    thread_local KeptList<KeptPen> kept;
    for (std::size_t index = 0; index < kept.count; ++index) {
        const KeptPen& entry = kept.entries[index];
        // Bit for bit: -0 and 0 are not taken for one another.
        if (entry.rgba == rgba && std::bit_cast<std::uint64_t>(entry.width) == std::bit_cast<std::uint64_t>(width)
            && entry.cosmetic == cosmetic) {
            return entry.pen;
        }
    }
    KeptPen& entry = kept.Add();
    entry.rgba = rgba;
    entry.width = width;
    entry.cosmetic = cosmetic;
    entry.pen = QPen(GetSharedBrush(rgba), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    entry.pen.setCosmetic(cosmetic);
    return entry.pen;
}

} // namespace hl::gui
