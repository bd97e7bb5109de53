#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace hl::gui {

// One text to count, with its count once counted.
struct WrappedLineCountRequest {
    QString text;
    QFont font;
    int lineWidth = 0;
    int lines = 0;
};

// The number of lines a text takes when the style word-wraps it into a
// line width in a font, remembered by text, font and width: a grid fitted
// to its contents again and again meets the same texts each time.
class WrappedLineCounts {
public:
    using Request = WrappedLineCountRequest;

    int Count(const QString& text, const QFont& font, int lineWidth);
    // The count when it is kept already.
    std::optional<int> Find(const QString& text, const QFont& font, int lineWidth);
    // Counts each request and keeps the counts: thousands of texts met for
    // the first time, as a large grid's first fitting meets them, are laid
    // out on several threads where the platform's fonts allow it.
    void CountAll(std::vector<Request>& requests);

private:
    struct Key {
        QString text;
        std::size_t font = 0;
        int lineWidth = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    // A kept count in one flat table: the text in one list, and the font,
    // the count and the line width in four bytes in another, 12 B a text,
    // where a node of a map took 48 and its bucket 8 more. A free slot has
    // no font.
    static constexpr std::uint32_t NoFont = 0xff;
    static constexpr std::uint32_t MaximumLines = 0xff;
    static constexpr int MaximumLineWidth = 0xffff;
    struct Slot {
        std::uint32_t font : 8 = NoFont;
        std::uint32_t lines : 8 = 0;
        std::uint32_t lineWidth : 16 = 0;
    };
    static_assert(sizeof(Slot) == 4);

    // The index of the font among those met; its metrics kept beside it.
    std::size_t FindFont(const QFont& font);
    int Measure(const QString& text, std::size_t font, int lineWidth) const;
    // The slot of the key of that hash (KeyHash), or the free one where it
    // would go; the table must not be empty. A miss hashes the key once for
    // its look-up and for keeping its count.
    std::size_t FindIndex(const Key& key, std::size_t hash) const;
    const Slot* FindSlot(const Key& key, std::size_t hash) const;
    // A count too large for a slot, or of a font or a line width beyond,
    // is not kept but counted again when next asked.
    void Keep(const Key& key, std::size_t hash, int lines);
    void Grow();

    std::vector<std::pair<QFont, QFontMetrics>> m_fonts;
    // Open addressing with linear probing; both empty or a power of two
    // long, the text of each slot beside it.
    std::vector<Slot> m_slots;
    std::vector<QString> m_texts;
    std::size_t m_kept = 0;
};

} // namespace hl::gui
