/*
 * Sorts keyed indices by counting: one reading tallies the digits for all passes, then each pass
 * that is needed scatters the list from one buffer into the other.
 */
#include "triangul/TriangulRadixSort.h"

#include <array>
#include <memory>
#include <utility>

namespace jov_math {

namespace {

constexpr int kRadixBits = 11;
constexpr int kRadixBuckets = 1 << kRadixBits;
// Rounds up: (64 + 10) / 11 = 6 passes, the last covering the remaining 9 bits.
constexpr int kRadixPasses = (64 + kRadixBits - 1) / kRadixBits;

int RadixDigit(std::uint64_t key, int pass)
{
    return static_cast<int>((key >> (pass * kRadixBits)) & (kRadixBuckets - 1));
}

} // namespace

TTriangulKeyedIndex* TriangulRadixSort(TTriangulKeyedIndex* entries, TTriangulKeyedIndex* scratch, std::size_t count)
{
    if (count < 2)
        return entries;
    // The counts of every pass in one reading of the keys.
    const auto counts = std::make_unique<std::array<std::uint32_t, kRadixBuckets>[]>(kRadixPasses);
    for (std::size_t i = 0; i < count; ++i)
        for (int pass = 0; pass < kRadixPasses; ++pass)
            ++counts[pass][RadixDigit(entries[i].key, pass)];
    TTriangulKeyedIndex* from = entries;
    TTriangulKeyedIndex* to = scratch;
    for (int pass = 0; pass < kRadixPasses; ++pass) {
        std::array<std::uint32_t, kRadixBuckets>& bucket = counts[pass];
        // A digit that every key shares moves nothing.
        if (bucket[RadixDigit(from[0].key, pass)] == count)
            continue;
        std::uint32_t start = 0;
        // Turns bucket sizes into start offsets: 2, 0, 3 becomes 0, 2, 2.
        for (std::uint32_t& c : bucket) {
            const std::uint32_t size = c;
            c = start;
            start += size;
        }
        // Reading forwards keeps entries with equal digits in order; without that a pass would
        // undo the order set by the lower digits.
        for (std::size_t i = 0; i < count; ++i)
            to[bucket[RadixDigit(from[i].key, pass)]++] = from[i];
        std::swap(from, to);
    }
    return from;
}

} // namespace jov_math
