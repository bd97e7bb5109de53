#include "gui/framework/WrappedLineCounts.h"

#include "utils/WorkerPool.h"

#include <QFontDatabase>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>

#include <boost/container_hash/hash.hpp>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace hl::gui {

namespace {

// A text whose width, rounded to whole pixels, is this much less than the
// line's surely fits on the line.
constexpr int TextSlack = 1;

// Counts kept at most; beyond, they are forgotten and counted anew.
constexpr std::size_t MaximumKeptCounts = 1u << 18;

// Texts laid out by one thread at a time; fewer are not worth sharing out.
constexpr std::size_t TextsPerRun = 512;

int MeasureLines(const QString& text, const QFont& font, const QFontMetrics& metrics, int lineWidth)
{
    // Measured first only when it looks short enough to fit: a text laid out
    // is shaped once, and most names of a narrow column do not fit, which
    // would shape them twice. Either way the count is the layout's.
    if (text.size() * metrics.averageCharWidth() <= lineWidth
        && metrics.horizontalAdvance(text) + TextSlack <= lineWidth) {
        return 1;
    }
    // Broken into lines as the style does when it measures a wrapped cell.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// What makes a font of its own for another thread: a font's shared data
// keeps the engines of the thread that used it last, and two threads would
// change it at once.
struct FontRecipe {
    explicit FontRecipe(const QFont& font)
        : description(font.toString())
        , kerning(font.kerning())
        , hinting(font.hintingPreference())
    {
    }

    QFont Make() const
    {
        QFont own;
        own.fromString(description);
        own.setKerning(kerning);
        own.setHintingPreference(hinting);
        return own;
    }

    QString description;
    bool kerning = true;
    QFont::HintingPreference hinting = QFont::PreferDefaultHinting;
};

} // namespace

std::size_t WrappedLineCounts::KeyHash::operator()(const Key& key) const noexcept
{
    std::size_t seed = qHash(key.text);
    boost::hash_combine(seed, key.font);
    boost::hash_combine(seed, key.lineWidth);
    return seed;
}

std::size_t WrappedLineCounts::FindFont(const QFont& font)
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].first == font) {
            return i;
        }
    }
    m_fonts.emplace_back(font, QFontMetrics(font));
    return m_fonts.size() - 1;
}

int WrappedLineCounts::Count(const QString& text, const QFont& font, int lineWidth)
{
    const Key key {text, FindFont(font), lineWidth};
    const std::size_t hash = KeyHash()(key);
    if (const Slot* found = FindSlot(key, hash)) {
        return found->lines;
    }
    const int lines = Measure(text, key.font, lineWidth);
    Keep(key, hash, lines);
    return lines;
}

std::optional<int> WrappedLineCounts::Find(const QString& text, const QFont& font, int lineWidth)
{
    const Key key {text, FindFont(font), lineWidth};
    const Slot* found = FindSlot(key, KeyHash()(key));
    return found ? std::optional<int>(found->lines) : std::nullopt;
}

std::size_t WrappedLineCounts::FindIndex(const Key& key, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = hash & mask;
    for (;; index = (index + 1) & mask) {
        const Slot& slot = m_slots[index];
        if (slot.font == NoFont
            || (slot.font == key.font && static_cast<int>(slot.lineWidth) == key.lineWidth
                && m_texts[index] == key.text)) {
            return index;
        }
    }
}

const WrappedLineCounts::Slot* WrappedLineCounts::FindSlot(const Key& key, std::size_t hash) const
{
    if (m_slots.empty() || key.font >= NoFont) {
        return nullptr;
    }
    const Slot& slot = m_slots[FindIndex(key, hash)];
    return slot.font == NoFont ? nullptr : &slot;
}

void WrappedLineCounts::Keep(const Key& key, std::size_t hash, int lines)
{
    if (key.font >= NoFont || lines < 0 || static_cast<std::uint32_t>(lines) > MaximumLines || key.lineWidth < 0
        || key.lineWidth > MaximumLineWidth) {
        return;
    }
    if (m_kept >= MaximumKeptCounts) {
        m_slots.clear();
        m_texts.clear();
        m_kept = 0;
    }
    // At most three quarters full, so that a probe meets a free slot soon.
    if (4 * (m_kept + 1) > 3 * m_slots.size()) {
        Grow();
    }
    const std::size_t index = FindIndex(key, hash);
    Slot& slot = m_slots[index];
    // Kept already: the first count stays, as counts do not change.
    if (slot.font != NoFont) {
        return;
    }
    m_texts[index] = key.text;
    slot.font = static_cast<std::uint32_t>(key.font);
    slot.lines = static_cast<std::uint32_t>(lines);
    slot.lineWidth = static_cast<std::uint32_t>(key.lineWidth);
    ++m_kept;
}

void WrappedLineCounts::Grow()
{
    const std::size_t size = std::max<std::size_t>(64, 2 * m_slots.size());
    std::vector<Slot> oldSlots(size);
    std::vector<QString> oldTexts(size);
    oldSlots.swap(m_slots);
    oldTexts.swap(m_texts);
    for (std::size_t at = 0; at < oldSlots.size(); ++at) {
        const Slot& moved = oldSlots[at];
        if (moved.font != NoFont) {
            // Keys are kept once: the probe ends at a free slot.
            const Key key {oldTexts[at], moved.font, static_cast<int>(moved.lineWidth)};
            const std::size_t index = FindIndex(key, KeyHash()(key));
            m_slots[index] = moved;
            m_texts[index] = std::move(oldTexts[at]);
        }
    }
}

void WrappedLineCounts::CountAll(std::vector<Request>& requests)
{
    // Each text once, the fonts found here: the threads only read.
    std::vector<std::size_t> fonts(requests.size());
    std::vector<std::size_t> first(requests.size());
    std::vector<std::size_t> unique;
    // The hash of each text's key, found once for the look-up here and
    // for keeping its count.
    std::vector<std::size_t> hashes;
    struct HashedKey {
        Key key;
        std::size_t hash = 0;

        bool operator==(const HashedKey& other) const { return key == other.key; }
    };
    struct HashOf {
        std::size_t operator()(const HashedKey& key) const noexcept { return key.hash; }
    };
    std::unordered_map<HashedKey, std::size_t, HashOf> seen;
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const Request& request = requests[index];
        fonts[index] = FindFont(request.font);
        Key key {request.text, fonts[index], request.lineWidth};
        const std::size_t hash = KeyHash()(key);
        const auto [at, added] = seen.emplace(HashedKey {std::move(key), hash}, index);
        first[index] = at->second;
        if (added) {
            unique.push_back(index);
            hashes.push_back(hash);
        }
    }
    const bool threaded = unique.size() > 2 * TextsPerRun && QFontDatabase::supportsThreadedFontRendering();
    const std::size_t threads = threaded ? utils::GetUsefulThreads(16) : 1;
    if (threads <= 1) {
        for (const std::size_t index : unique) {
            requests[index].lines = Measure(requests[index].text, fonts[index], requests[index].lineWidth);
        }
    } else {
        std::vector<FontRecipe> recipes;
        recipes.reserve(m_fonts.size());
        for (const auto& [font, metrics] : m_fonts) {
            recipes.emplace_back(font);
        }
        utils::RunInRuns(unique.size(), TextsPerRun, threads, [&](std::size_t, std::size_t from, std::size_t to) {
            std::vector<std::optional<std::pair<QFont, QFontMetrics>>> own(recipes.size());
            for (std::size_t step = from; step < to; ++step) {
                Request& request = requests[unique[step]];
                std::optional<std::pair<QFont, QFontMetrics>>& font = own[fonts[unique[step]]];
                if (!font) {
                    const QFont made = recipes[fonts[unique[step]]].Make();
                    font.emplace(made, QFontMetrics(made));
                }
                request.lines = MeasureLines(request.text, font->first, font->second, request.lineWidth);
            }
        });
    }
    for (std::size_t index = 0; index < requests.size(); ++index) {
        requests[index].lines = requests[first[index]].lines;
    }
    for (std::size_t step = 0; step < unique.size(); ++step) {
        const std::size_t index = unique[step];
        Keep(Key {requests[index].text, fonts[index], requests[index].lineWidth}, hashes[step], requests[index].lines);
    }
}

int WrappedLineCounts::Measure(const QString& text, std::size_t font, int lineWidth) const
{
    const auto& [textFont, metrics] = m_fonts[font];
    return MeasureLines(text, textFont, metrics, lineWidth);
}

} // namespace hl::gui
