#pragma once

// A 32-bit image kept as runs of equal pixels row by row, for pictures
// that are mostly flat (a background of bands and lines) and are only read
// back a row at a time. A row that would take more room as runs keeps its
// pixels as they are.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace hl::gui {

class PackedImageRows {
public:
    PackedImageRows() = default;
    // Takes nothing but 32-bit images; any other leaves it empty.
    explicit PackedImageRows(const QImage& image);

    bool IsNull() const { return m_size.isEmpty(); }
    QSize GetSize() const { return m_size; }
    QImage::Format GetFormat() const { return m_format; }
    // The pixels of row y, width of them, into row.
    void ReadRow(int y, std::uint32_t* row) const;
    // Whether row y holds the very pixels of row, width of them.
    bool IsRowEqual(int y, const std::uint32_t* row) const;
    // Whether the image holds the very pixels of image, of the same size
    // and format.
    bool IsEqual(const QImage& image) const;
    // Writes the pixels into image, of the same size and 32-bit: as a copy
    // of the image drawn over it with the source composition.
    void WriteTo(QImage& image) const;
    // The bytes it holds on the heap.
    std::size_t GetBytes() const;

private:
    QSize m_size;
    QImage::Format m_format = QImage::Format_Invalid;
    // Each row's first word in m_words, and one past the last row's end;
    // a row with as many words as pixels holds them as they are, any other
    // pairs of count and pixel.
    std::vector<std::size_t> m_rowStarts;
    std::vector<std::uint32_t> m_words;
};

} // namespace hl::gui
