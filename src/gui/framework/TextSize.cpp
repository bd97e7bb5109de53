#include "gui/framework/TextSize.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// Room for the labels of several large plans.
constexpr std::size_t CAPACITY = 65536;
// Fonts are looked through one by one: few, as labels share them.
constexpr std::size_t FONTS = 32;

// The sizes of one font's texts. Labels share the data of a few fonts
// (ShareFont), which compare equal at once; hashing a font with each text
// cost a rebuild of ten thousand labels more than all their other look-ups.
struct FontSizes {
    QFont font;
    QHash<QString, QSizeF> sizes;
};

struct TextSizes {
    // The font asked for last comes first.
    std::vector<FontSizes> fonts;
    std::size_t count = 0;

    QHash<QString, QSizeF>& For(const QFont& font)
    {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i].font == font) {
                if (i != 0) {
                    std::swap(fonts[0], fonts[i]);
                }
                return fonts[0].sizes;
            }
        }
        if (fonts.size() >= FONTS) {
            count -= static_cast<std::size_t>(fonts.back().sizes.size());
            fonts.pop_back();
        }
        fonts.insert(fonts.begin(), FontSizes {font, {}});
        return fonts[0].sizes;
    }
};

} // namespace

QSizeF GetTextBoundingSize(const QFont& font, const QString& text)
{
    static TextSizes cache;
    QHash<QString, QSizeF>* sizes = &cache.For(font);
    const auto found = sizes->constFind(text);
    if (found != sizes->constEnd()) {
        return found.value();
    }
    const QSizeF size = QFontMetricsF(font).boundingRect(QRectF(), 0, text).size();
    // Past its room the cache starts again rather than keep the order of
    // use of every text.
    if (cache.count >= CAPACITY) {
        cache.fonts.clear();
        cache.count = 0;
        sizes = &cache.For(font);
    }
    sizes->insert(text, size);
    ++cache.count;
    return size;
}

} // namespace hl::gui
