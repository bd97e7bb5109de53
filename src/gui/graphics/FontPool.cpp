#include "gui/graphics/FontPool.h"

#include <QFont>
#include <QHash>

#include <mutex>
#include <unordered_map>

namespace hl::gui {

const QFont& PoolFont(const QFont& font)
{
    // Never destroyed: a font must not be freed after the application that
    // made its engines is gone. Its nodes never move: the fonts it hands
    // out stay where they are.
    static auto* const pool = new std::unordered_multimap<uint, const QFont>();
    static std::mutex mutex;
    // A painter takes from its device what a font was not set in, so the
    // set properties must match as well as the values.
    const uint key = qHash(font) ^ font.resolve();
    const std::lock_guard lock(mutex);
    const auto [first, last] = pool->equal_range(key);
    for (auto found = first; found != last; ++found) {
        if (found->second == font && found->second.resolve() == font.resolve()) {
            return found->second;
        }
    }
    return pool->emplace(key, font)->second;
}

} // namespace hl::gui
