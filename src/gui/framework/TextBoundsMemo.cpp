/*
 * Finds the text's entries by hash, then scans them for the same font, flags and limits, measuring
 * and storing on a miss.
 */
#include "gui/framework/TextBoundsMemo.h"

#include "gui/framework/PaintHelpers.h"

namespace hl::gui {

QRect TextBoundsMemo::Get(const QString& text, const QFont& font, int flags, int width, int height)
{
    std::vector<Entry>& entries = m_entries[text];
    for (const Entry& entry : entries) {
        // The font is compared only when the integers agree.
        if (entry.flags == flags && entry.width == width && entry.height == height && entry.font == font) {
            return entry.bounds;
        }
    }
    const QRect bounds = GetTextBoundingRect(text, font, flags, width, height);
    entries.push_back({font, flags, width, height, bounds});
    return bounds;
}

} // namespace hl::gui
