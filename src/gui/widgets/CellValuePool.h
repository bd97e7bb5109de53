#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace hl::gui {

// Cell values that many rows of a large grid hold alike, kept once while the
// grid is filled. A date, duration or number item is too large for a
// QVariant's own room and takes a heap block in every cell; the copy of an
// earlier equal one shares its block instead. Texts of lists are shared with
// equal texts given before (the names of linked rows with the rows' own).
// Only values equal in every field are shared, so what a cell shows, edits
// and sorts by stays as it was.
class CellValuePool {
public:
    // The value, or an earlier one exactly like it.
    QVariant Share(QVariant value);
    // The text, or an earlier one equal to it.
    QString ShareText(const QString& text);
    // Everything goes, the room of the look-ups with it.
    void Clear();
    std::size_t GetSize() const { return m_values.size() + m_texts.size(); }

private:
    struct Key {
        int type = 0;
        int small = 0;
        std::array<std::int64_t, 4> numbers {};
        const void* pointer = nullptr;
        QString text;

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, QVariant, KeyHash> m_values;
    std::unordered_set<QString> m_texts;
};

} // namespace hl::gui
