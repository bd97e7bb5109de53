#pragma once

// A 32-bit image held compressed in bands of rows, each band on its own:
// the image is drawn band by band through a scratch image of one band, and
// only the bands a paint may reach, without the whole image made again.
// Bands are compressed and decompressed on worker threads. A band that
// packs to no less than most of its bytes is held as it is.

#include <QImage>
#include <QSize>

#include <cstddef>
#include <memory>
#include <vector>

class QPainter;

namespace hl::gui {

class CompressedImageBands {
public:
    CompressedImageBands();
    // Takes nothing but 32-bit images; any other leaves it empty. Bands of
    // bandRows rows (the last may be shorter), packed on at most threads
    // threads.
    CompressedImageBands(const QImage& image, int bandRows, std::size_t threads);
    ~CompressedImageBands();
    CompressedImageBands(CompressedImageBands&& other) noexcept;
    CompressedImageBands& operator=(CompressedImageBands&& other) noexcept;
    CompressedImageBands(const CompressedImageBands&) = delete;
    CompressedImageBands& operator=(const CompressedImageBands&) = delete;

    bool IsNull() const { return m_size.isEmpty(); }
    QSize GetSize() const { return m_size; }
    int CountBands() const { return static_cast<int>(m_bands.size()); }
    // The bands held as they are, having packed badly.
    int CountRawBands() const;

    // The image as it was taken, device pixel ratio and all.
    QImage ToImage(std::size_t threads) const;
    // Draws the rows from firstRow to lastRow (of the image's pixels) as
    // painter.drawImage(QPointF(0, 0), image) draws them, with the
    // painter's composition mode and clip; the bands beyond them are left
    // out. Bands are unpacked on at most threads threads.
    void Draw(QPainter& painter, int firstRow, int lastRow, std::size_t threads) const;
    // The bytes it holds on the heap.
    std::size_t GetBytes() const;
    // Packs the next band again, tighter and many times slower, keeping
    // the smaller of the two: a band at a time while the view rests, as
    // the packing that keeps frames short leaves much to gain. False once
    // every band has been.
    bool PackNextBandDensely();
    bool IsPackedDensely() const { return m_denseBands == m_bands.size(); }

private:
    struct Band {
        std::unique_ptr<char[]> bytes;
        int size = 0;
        // Holds the pixels as they are.
        bool raw = false;
    };
    int GetBandHeight(int band) const;
    // The bytes of its pixels, rows one right after another.
    int GetBandBytes(int band) const;
    // The pixels of band into rows one right after another.
    void ReadBand(int band, uchar* rows) const;

    QSize m_size;
    QImage::Format m_format = QImage::Format_Invalid;
    double m_pixelRatio = 1.0;
    int m_bandRows = 0;
    std::vector<Band> m_bands;
    // The bands before this one are packed densely.
    std::size_t m_denseBands = 0;
};

} // namespace hl::gui
