#include "gui/framework/TextSize.h"

#include "utils/LruCache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <cstddef>
#include <utility>

namespace hl::gui {

namespace {

using TextKey = std::pair<QFont, QString>;

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const noexcept { return qHash(key.first, qHash(key.second)); }
};

// Room for the labels of several large plans.
constexpr std::size_t CAPACITY = 65536;

} // namespace

QSizeF GetTextBoundingSize(const QFont& font, const QString& text)
{
    static utils::LruCache<TextKey, QSizeF, TextKeyHash> cache(CAPACITY);
    TextKey key(font, text);
    if (cache.Contains(key)) {
        return cache.Get(key);
    }
    const QSizeF size = QFontMetricsF(font).boundingRect(QRectF(), 0, text).size();
    cache.Put(key, size);
    return size;
}

} // namespace hl::gui
