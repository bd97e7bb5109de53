#pragma once

// Ordering of many texts by their UTF-16 code units (ordinal; a text that
// is a prefix of a longer one is smaller). Most comparisons are settled by
// two numbers made of the first eight code units, so that sorting large choice lists
// seldom walks the texts themselves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

// Four code units from `first` on, the first in the highest bits, missing
// ones 0: a smaller number means a smaller text, equal numbers settle nothing.
inline std::uint64_t TextOrderPrefix(std::u16string_view text, std::size_t first)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = first; i < first + 4; ++i)
        prefix = (prefix << 16) | (i < text.size() ? static_cast<std::uint64_t>(text[i]) : 0u);
    return prefix;
}

// The positions 0 to count - 1 in ascending order of textOf(position),
// equal texts in ascending position.
template <class TextOf>
std::vector<std::size_t> StableTextOrder(std::size_t count, const TextOf& textOf)
{
    struct Entry
    {
        std::uint64_t head;   // code units 0 to 3
        std::uint64_t next;   // code units 4 to 7
        std::size_t position;
        bool Before(const Entry& other) const { return head < other.head || (head == other.head && next < other.next); }
        bool Ties(const Entry& other) const { return head == other.head && next == other.next; }
    };
    std::vector<Entry> entries(count);
    bool sorted = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string_view text(textOf(i));
        entries[i] = {TextOrderPrefix(text, 0), TextOrderPrefix(text, 4), i};
        if (sorted && i > 0 &&
            (entries[i].Before(entries[i - 1]) || (entries[i].Ties(entries[i - 1]) && text < textOf(i - 1))))
            sorted = false;
    }
    if (!sorted)
        std::sort(entries.begin(), entries.end(), [&textOf](const Entry& a, const Entry& b) {
            if (!a.Ties(b))
                return a.Before(b);
            const int order = std::u16string_view(textOf(a.position)).compare(textOf(b.position));
            return order < 0 || (order == 0 && a.position < b.position);
        });
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = entries[i].position;
    return order;
}

// Rearranges `items` so that item i becomes the one that stood at order[i],
// moving each item once and in place; `order` (a permutation of the
// positions) is used up.
template <class T>
void ApplyOrderInPlace(std::vector<T>& items, std::vector<std::size_t>& order)
{
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        T held = std::move(items[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace jov::cloud::vr2
