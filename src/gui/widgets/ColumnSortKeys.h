#pragma once

// The keys of one grid column's values for sorting the rows by them: each
// row's value read once, where its item keeps it, and compared afterwards in
// the order QVariant gives the values. Columns of one integer or one text
// type, and tree cells, compare without QVariant.

#include "gui/framework/CaseFoldedKeys.h"

#include <QCollatorSortKey>
#include <QVariant>

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace hl::gui {

class StandardItem;

class ColumnSortKeys {
public:
    // cells holds rows × columns items row by row, null for an empty cell; a
    // column outside the grid has no values.
    ColumnSortKeys(
        const std::vector<StandardItem*>& cells, std::size_t rows, std::size_t columns, int column, int role);

    // Whether row a's value orders before row b's.
    bool IsLess(int a, int b) const;
    // Calls use(less) with less(a, b) as IsLess, of a type of its own for
    // the kind of keys: a sort calls it without looking up the kind.
    template <class Use>
    void Visit(const Use& use) const;

    // Per row: whether the value is a text or tree cell with text read under
    // the display role, which makes the row one that is not empty.
    const std::vector<char>& GetShownTexts() const { return m_shownTexts; }

private:
    using Integers = std::vector<qlonglong>;
    // None for a row without a tree cell.
    using CollationKeys = std::vector<std::optional<QCollatorSortKey>>;
    using Values = std::vector<QVariant>;

    template <class Keys>
    struct Less {
        const Keys& keys;

        bool operator()(int a, int b) const { return IsLess(keys, a, b); }
    };

    static bool IsLess(const Integers& keys, int a, int b)
    {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    }
    static bool IsLess(const CaseFoldedKeys& keys, int a, int b)
    {
        return keys.IsLess(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    }
    static bool IsLess(const CollationKeys& keys, int a, int b);
    static bool IsLess(const Values& keys, int a, int b);

    std::variant<Integers, CaseFoldedKeys, CollationKeys, Values> m_keys;
    std::vector<char> m_shownTexts;
};

template <class Use>
void ColumnSortKeys::Visit(const Use& use) const
{
    std::visit([&use](const auto& keys) { use(Less<std::decay_t<decltype(keys)>> {keys}); }, m_keys);
}

} // namespace hl::gui
