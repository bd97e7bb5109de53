/*
 * Packs a 32-bit image into one array of words, row by row, and unpacks or compares it without
 * building a second image. No flag tells how a row is stored: a row with exactly as many words as
 * the width holds plain pixels, any shorter one holds pairs of count and pixel. The constructor
 * and both row readers depend on that rule and have to change together.
 */
#include "gui/graphics/PackedImageRows.h"

#include <algorithm>
#include <cstring>

namespace hl::gui {

PackedImageRows::PackedImageRows(const QImage& image)
{
    if (image.isNull() || image.depth() != 32) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    m_rowStarts.reserve(static_cast<std::size_t>(height) + 1);
    std::vector<std::uint32_t> runs;
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        runs.clear();
        // Stops as soon as the runs are no shorter than the row, since they will not be used then.
        // At width 6, AAAABB gives 4, A, 2, B, which is 4 words and is kept; AABBCC gives 6 words,
        // so its pixels are stored instead.
        for (int x = 0; x < width && runs.size() < static_cast<std::size_t>(width);) {
            const std::uint32_t pixel = pixels[x];
            int end = x + 1;
            while (end < width && pixels[end] == pixel) {
                ++end;
            }
            runs.push_back(static_cast<std::uint32_t>(end - x));
            runs.push_back(pixel);
            x = end;
        }
        m_rowStarts.push_back(m_words.size());
        // Runs as long as the row, or longer, take no less room than the
        // pixels themselves, which are told apart by their length.
        if (runs.size() < static_cast<std::size_t>(width)) {
            m_words.insert(m_words.end(), runs.begin(), runs.end());
        } else {
            m_words.insert(m_words.end(), pixels, pixels + width);
        }
    }
    // The closing entry lets the readers take the end of the last row from index y + 1 like that
    // of any other.
    m_rowStarts.push_back(m_words.size());
    m_words.shrink_to_fit();
    // Set only here, so an image turned away above leaves the object null.
    m_size = image.size();
    m_format = image.format();
}

// The caller must pass a y within the height and room for a full row of pixels; neither is
// checked.
void PackedImageRows::ReadRow(int y, std::uint32_t* row) const
{
    const std::size_t first = m_rowStarts[static_cast<std::size_t>(y)];
    const std::size_t end = m_rowStarts[static_cast<std::size_t>(y) + 1];
    const std::uint32_t* words = m_words.data();
    if (end - first == static_cast<std::size_t>(m_size.width())) {
        std::memcpy(row, words + first, static_cast<std::size_t>(m_size.width()) * 4);
        return;
    }
    for (std::size_t word = first; word < end; word += 2) {
        // fill_n returns the position after the run, where the next one starts.
        row = std::fill_n(row, words[word], words[word + 1]);
    }
}

void PackedImageRows::WriteTo(QImage& image) const
{
    // Only size and depth have to match, not the format: the words are copied without conversion.
    if (IsNull() || image.size() != m_size || image.depth() != 32) {
        return;
    }
    for (int y = 0; y < m_size.height(); ++y) {
        ReadRow(y, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
}

std::size_t PackedImageRows::GetBytes() const
{
    return m_rowStarts.capacity() * sizeof(std::size_t) + m_words.capacity() * sizeof(std::uint32_t);
}

// Compares against the runs directly, so nothing is unpacked and the first differing pixel ends
// the search.
bool PackedImageRows::IsRowEqual(int y, const std::uint32_t* row) const
{
    const std::size_t first = m_rowStarts[static_cast<std::size_t>(y)];
    const std::size_t end = m_rowStarts[static_cast<std::size_t>(y) + 1];
    const std::uint32_t* words = m_words.data();
    if (end - first == static_cast<std::size_t>(m_size.width())) {
        return std::memcmp(row, words + first, static_cast<std::size_t>(m_size.width()) * 4) == 0;
    }
    for (std::size_t word = first; word < end; word += 2) {
        const std::uint32_t pixel = words[word + 1];
        const std::uint32_t* runEnd = row + words[word];
        if (std::find_if(row, runEnd, [pixel](std::uint32_t value) { return value != pixel; }) != runEnd) {
            return false;
        }
        row = runEnd;
    }
    return true;
}

bool PackedImageRows::IsEqual(const QImage& image) const
{
    // Unlike WriteTo this asks for the same format, as equal words mean different colours in
    // different formats. A null object equals nothing, not even a null image.
    if (IsNull() || image.size() != m_size || image.format() != m_format) {
        return false;
    }
    for (int y = 0; y < m_size.height(); ++y) {
        if (!IsRowEqual(y, reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)))) {
            return false;
        }
    }
    return true;
}

} // namespace hl::gui
