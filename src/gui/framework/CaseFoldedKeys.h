#pragma once

// Texts in the order QString::compare gives them without regard to case,
// each folded once into bytes that compare the same way: for sorting many
// rows without folding the texts again at every comparison.

#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hl::gui {

class CaseFoldedKeys {
public:
    CaseFoldedKeys();

    // Room for that many more keys of short texts.
    void Reserve(std::size_t keys);
    void Add(QStringView text);
    // A key before every text, the empty one too: a row without a value.
    void AddNone();
    // The other's keys after these, in their order.
    void Append(const CaseFoldedKeys& other);

    std::size_t GetCount() const { return m_starts.size() - 1; }
    // Negative, 0 or positive as QString::compare(a, b, Qt::CaseInsensitive)
    // of the texts; a none equals a none.
    int Compare(std::size_t a, std::size_t b) const;
    bool IsLess(std::size_t a, std::size_t b) const { return Compare(a, b) < 0; }

private:
    static constexpr std::size_t Padding = sizeof(std::uint64_t);

    // The keys one after another, then Padding bytes.
    std::string m_bytes;
    // Key i is m_bytes[m_starts[i], m_starts[i + 1]).
    std::vector<std::size_t> m_starts;
};

inline int CaseFoldedKeys::Compare(std::size_t a, std::size_t b) const
{
    const char* first = m_bytes.data() + m_starts[a];
    const char* second = m_bytes.data() + m_starts[b];
    const std::size_t firstLength = m_starts[a + 1] - m_starts[a];
    const std::size_t secondLength = m_starts[b + 1] - m_starts[b];
    const std::size_t common = std::min(firstLength, secondLength);
    // A word at a time: the padding after the last key lets a load
    // reach past the end of any key.
    for (std::size_t i = 0; i < common; i += Padding) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, first + i, sizeof(x));
        std::memcpy(&y, second + i, sizeof(y));
        if (x != y) {
            const std::uint64_t differ = x ^ y;
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                       : std::countl_zero(differ);
            const std::size_t at = i + static_cast<std::size_t>(bit / 8);
            if (at < common) {
                return static_cast<unsigned char>(first[at]) < static_cast<unsigned char>(second[at]) ? -1 : 1;
            }
            break;
        }
    }
    return firstLength < secondLength ? -1 : (firstLength > secondLength ? 1 : 0);
}

} // namespace hl::gui
