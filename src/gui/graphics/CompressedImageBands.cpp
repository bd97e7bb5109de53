/*
 * Cuts a 32-bit image into runs of rows, packs each with LZ4 and unpacks them again for painting
 * or for a full copy. The constructor fixes the geometry and packs fast; PackNextBandDensely later
 * walks the bands once more, replacing those that shrink. Drawing and copying both go through
 * ReadBand, which hides whether a band is packed or raw. Workers share the band vector without a
 * lock, which holds because each job touches one band and the vector keeps its size once built.
 * Repacking swaps a band's block in place, so it must not overlap with a read of the same object.
 */
#include "gui/graphics/CompressedImageBands.h"

#include "gui/graphics/PainterImagePixels.h"

#include "utils/Exception.h"
#include "utils/WorkerPool.h"

#include <QPainter>
#include <QPointF>

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace hl::gui {

namespace {

// A band that packs to more than this share of its bytes is held as it is:
// it saves too little for the unpacking on every blit.
constexpr int RawBandEighths = 7;

struct PackedBytes {
    std::unique_ptr<char[]> bytes;
    int size = 0;
};

// The bytes packed, densely or fast, in a block of their size; none where
// they pack too badly to be worth unpacking.
std::optional<PackedBytes> PackBytes(const char* source, int bytes, bool densely)
{
    // The bound is LZ4's worst case for this input length, so the packing cannot fail for want of
    // room.
    const int bound = LZ4_compressBound(bytes);
    auto packed = std::make_unique<char[]>(static_cast<std::size_t>(bound));
    const int size = densely ? LZ4_compress_HC(source, packed.get(), bytes, bound, LZ4HC_CLEVEL_DEFAULT)
                             : LZ4_compress_default(source, packed.get(), bytes, bound);
    // Widened before multiplying, as eight times a large band overflows an int. A band of 256000
    // bytes stays packed up to 224000; at 224001 it is refused.
    if (size <= 0 || static_cast<qsizetype>(size) * 8 > static_cast<qsizetype>(bytes) * RawBandEighths) {
        return std::nullopt;
    }
    // The worst-case buffer is larger than the input, so the result moves to a block of its exact
    // size and the big one is freed on return.
    PackedBytes held {std::make_unique<char[]>(static_cast<std::size_t>(size)), size};
    std::memcpy(held.bytes.get(), packed.get(), static_cast<std::size_t>(size));
    return held;
}

} // namespace

CompressedImageBands::CompressedImageBands() = default;

CompressedImageBands::~CompressedImageBands() = default;

CompressedImageBands::CompressedImageBands(CompressedImageBands&& other) noexcept = default;

CompressedImageBands& CompressedImageBands::operator=(CompressedImageBands&& other) noexcept = default;

// A refused image leaves the members at their defaults, so IsNull holds and the drawing and
// copying do nothing. The null check also keeps the width above zero for the division by the row's
// bytes.
CompressedImageBands::CompressedImageBands(const QImage& image, int bandRows, std::size_t threads)
{
    if (image.isNull() || image.depth() != 32 || bandRows <= 0) {
        return;
    }
    const qsizetype rowBytes = static_cast<qsizetype>(image.width()) * 4;
    // A band's bytes must fit the compressor's int.
    const int rows =
        static_cast<int>(std::min<qsizetype>(bandRows, std::max<qsizetype>(1, LZ4_MAX_INPUT_SIZE / rowBytes)));
    // Size and band rows are set before the workers start, because GetBandHeight and GetBandBytes
    // read them inside each job.
    m_size = image.size();
    m_format = image.format();
    m_pixelRatio = image.devicePixelRatio();
    m_bandRows = rows;
    // Rounded up so that leftover rows get a band: 1000 rows in bands of 64 give 16 bands, the
    // last with 40 rows.
    m_bands.resize(static_cast<std::size_t>((m_size.height() + rows - 1) / rows));
    const qsizetype bytesPerLine = image.bytesPerLine();
    const uchar* bits = image.constBits();
    utils::RunInParallel(m_bands.size(), threads, [&](std::size_t index) {
        const int band = static_cast<int>(index);
        const int height = GetBandHeight(band);
        const int bytes = GetBandBytes(band);
        const uchar* first = bits + static_cast<qsizetype>(band) * rows * bytesPerLine;
        // Rows with padding between them are taken together first.
        std::unique_ptr<char[]> together;
        const char* source = reinterpret_cast<const char*>(first);
        // An image over foreign memory may have a longer stride than its pixels need. Stored bands
        // never contain that padding, since ReadBand's callers count on rows without gaps.
        if (bytesPerLine != rowBytes) {
            together = std::make_unique<char[]>(static_cast<std::size_t>(bytes));
            for (int row = 0; row < height; ++row) {
                std::memcpy(
                    together.get() + row * rowBytes, first + row * bytesPerLine, static_cast<std::size_t>(rowBytes));
            }
            source = together.get();
        }
        Band& held = m_bands[index];
        if (std::optional<PackedBytes> packed = PackBytes(source, bytes, false)) {
            held.bytes = std::move(packed->bytes);
            held.size = packed->size;
            return;
        }
        // Raw bands have size equal to their pixel bytes, which lets the dense packing compare
        // sizes without a special case.
        held.raw = true;
        held.size = bytes;
        held.bytes = std::make_unique<char[]>(static_cast<std::size_t>(bytes));
        std::memcpy(held.bytes.get(), source, static_cast<std::size_t>(bytes));
    });
}

// The count can fall over time, as dense packing may turn a raw band into a packed one.
int CompressedImageBands::CountRawBands() const
{
    return static_cast<int>(std::count_if(m_bands.begin(), m_bands.end(), [](const Band& band) { return band.raw; }));
}

int CompressedImageBands::GetBandHeight(int band) const
{
    // Full bands give m_bandRows; the last gives what remains, so band must lie within the vector
    // or the result is zero or less.
    return std::min(m_bandRows, m_size.height() - band * m_bandRows);
}

int CompressedImageBands::GetBandBytes(int band) const
{
    return static_cast<int>(static_cast<qsizetype>(m_size.width()) * 4 * GetBandHeight(band));
}

// The target needs room for GetBandBytes(band) contiguous bytes. Only the band is read, so several
// threads may call this at once with separate targets.
void CompressedImageBands::ReadBand(int band, uchar* rows) const
{
    const Band& held = m_bands[static_cast<std::size_t>(band)];
    const int bytes = GetBandBytes(band);
    if (held.raw) {
        std::memcpy(rows, held.bytes.get(), static_cast<std::size_t>(bytes));
        return;
    }
    // LZ4 returns a negative number for malformed input and the unpacked length otherwise;
    // anything but the exact length would leave rows unfilled, so it throws.
    if (LZ4_decompress_safe(held.bytes.get(), reinterpret_cast<char*>(rows), held.size, bytes) != bytes) {
        HL_THROW_MESSAGE("A band of a kept picture does not unpack to its pixels");
    }
}

bool CompressedImageBands::PackNextBandDensely()
{
    // An empty object has zero bands and zero dense ones, so it counts as finished at once.
    if (IsPackedDensely()) {
        return false;
    }
    // The cursor moves on before the work, so a band that gains nothing is not tried again.
    const int band = static_cast<int>(m_denseBands++);
    Band& held = m_bands[static_cast<std::size_t>(band)];
    const int bytes = GetBandBytes(band);
    std::unique_ptr<char[]> pixels;
    const char* source = held.bytes.get();
    // A raw band is packed straight from its own block; a packed one must be unpacked first.
    if (!held.raw) {
        pixels = std::make_unique<char[]>(static_cast<std::size_t>(bytes));
        ReadBand(band, reinterpret_cast<uchar*>(pixels.get()));
        source = pixels.get();
    }
    std::optional<PackedBytes> packed = PackBytes(source, bytes, true);
    // The new bytes lie in a separate block, so the old one, which source may point into, can be
    // dropped here.
    if (packed && packed->size < held.size) {
        held.bytes = std::move(packed->bytes);
        held.size = packed->size;
        held.raw = false;
    }
    // With three bands the calls return true, true, false: the call that packs the last band
    // already reports the end.
    return !IsPackedDensely();
}

QImage CompressedImageBands::ToImage(std::size_t threads) const
{
    if (IsNull()) {
        return {};
    }
    QImage image(m_size, m_format);
    if (image.isNull()) {
        HL_THROW_MESSAGE("No memory for a kept picture");
    }
    image.setDevicePixelRatio(m_pixelRatio);
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    utils::RunInParallel(m_bands.size(), threads, [&](std::size_t band) {
        // Each band unpacks directly into its final rows. This needs a stride of exactly four
        // bytes per pixel, which QImage gives the 32-bit images it allocates itself.
        ReadBand(static_cast<int>(band), bits + static_cast<qsizetype>(band) * m_bandRows * bytesPerLine);
    });
    return image;
}

namespace {

// The pixels of a raster image that bands may be drawn into on worker
// threads, each through a painter of its own over the same memory, as the
// painter would draw them: of the 32-bit formats, plainly blended or copied.
std::optional<PainterImagePixels> FindBandTarget(const QPainter& painter)
{
    // No result sends Draw down its slower path, where the caller's painter does the drawing.
    std::optional<PainterImagePixels> pixels = FindPainterImagePixels(painter);
    if (!pixels) {
        return std::nullopt;
    }
    const QImage::Format format = pixels->format;
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32
        && format != QImage::Format_ARGB32) {
        return std::nullopt;
    }
    if (pixels->mode != QPainter::CompositionMode_SourceOver && pixels->mode != QPainter::CompositionMode_Source) {
        return std::nullopt;
    }
    return pixels;
}

} // namespace

// Works in whole bands, so rows just outside the range may be painted too. Where the painter's
// pixels can be reached, workers write them directly; otherwise they only unpack and the calling
// thread draws.
void CompressedImageBands::Draw(QPainter& painter, int firstRow, int lastRow, std::size_t threads) const
{
    if (IsNull()) {
        return;
    }
    firstRow = std::max(0, firstRow);
    lastRow = std::min(m_size.height() - 1, lastRow);
    if (firstRow > lastRow) {
        return;
    }
    const int firstBand = firstRow / m_bandRows;
    // One past the last band: rows 100 to 200 in bands of 64 touch bands 1 to 3, so this is 4.
    const int endBand = lastRow / m_bandRows + 1;
    const qsizetype rowBytes = static_cast<qsizetype>(m_size.width()) * 4;
    const qsizetype bandBytes = rowBytes * m_bandRows;
    // The image wraps the given rows without copying them, so the scratch memory must outlive its
    // use.
    const auto bandImage = [&](uchar* rows, int band) {
        QImage image(rows, m_size.width(), GetBandHeight(band), rowBytes, m_format);
        image.setDevicePixelRatio(m_pixelRatio);
        return image;
    };
    // The direct path counts in image pixels, one to one with the target, so a picture with
    // another pixel ratio goes to the painter, which scales it.
    if (const std::optional<PainterImagePixels> pixels = m_pixelRatio == 1.0 ? FindBandTarget(painter) : std::nullopt) {
        // Each worker unpacks its run of bands and draws them into the
        // rows they cover, which no other band covers.
        const std::size_t bands = static_cast<std::size_t>(endBand - firstBand);
        const std::size_t runs = std::clamp<std::size_t>(threads, 1, bands);
        // The run length is rounded up: ten bands on four threads make runs of three, three, three
        // and one.
        utils::RunInRuns(bands, (bands + runs - 1) / runs, runs, [&](std::size_t, std::size_t from, std::size_t to) {
            const std::unique_ptr<uchar[]> scratch = std::make_unique<uchar[]>(static_cast<std::size_t>(bandBytes));
            // Copied as they are, the pixels go straight into the image,
            // as a painter copies them.
            const bool copies = pixels->mode == QPainter::CompositionMode_Source && pixels->format == m_format;
            // Blended bands go through one painter over the image for the run.
            QImage target;
            // Declared after target so that it is destroyed first; a painter must end before its
            // paint device goes.
            QPainter bandPainter;
            for (std::size_t place = from; place < to; ++place) {
                const int band = firstBand + static_cast<int>(place);
                const QRect whole(
                    pixels->offset + QPoint(0, band * m_bandRows), QSize(m_size.width(), GetBandHeight(band)));
                // The writes below are bounded by this intersection alone, so the clip has to lie
                // inside the target image.
                const QRect covered = whole & pixels->clip;
                if (covered.isEmpty()) {
                    continue;
                }
                uchar* const first = pixels->bits + covered.top() * pixels->bytesPerLine;
                // A whole band with the same stride as the target can be unpacked in place,
                // skipping the scratch rows.
                if (copies && covered == whole && pixels->bytesPerLine == rowBytes) {
                    ReadBand(band, first + covered.left() * 4);
                    continue;
                }
                ReadBand(band, scratch.get());
                if (copies) {
                    // Skips what the clip cuts off above and to the left: a band starting at row
                    // -10 under a clip from row 0 starts ten scratch rows down.
                    const uchar* source =
                        scratch.get() + (covered.top() - whole.top()) * rowBytes + (covered.left() - whole.left()) * 4;
                    for (int row = 0; row < covered.height(); ++row) {
                        std::memcpy(first + row * pixels->bytesPerLine + covered.left() * 4, source + row * rowBytes,
                            static_cast<std::size_t>(covered.width()) * 4);
                    }
                    continue;
                }
                // Opened at the first band that needs blending, so runs that only copy or are
                // clipped away never start a painter.
                if (!bandPainter.isActive()) {
                    target = QImage(pixels->bits, pixels->width, pixels->height, pixels->bytesPerLine, pixels->format);
                    bandPainter.begin(&target);
                    bandPainter.setCompositionMode(pixels->mode);
                }
                // Replaces the previous band's clip and keeps this worker to rows no other one
                // writes.
                bandPainter.setClipRect(covered);
                bandPainter.drawImage(whole.topLeft(), bandImage(scratch.get(), band));
            }
        });
        return;
    }
    // A few bands at a time, unpacked side by side into their own scratch
    // rows, then drawn in turn.
    const int together = static_cast<int>(std::clamp<std::size_t>(threads, 1, 16));
    const int scratchBands = std::min(together, endBand - firstBand);
    const std::unique_ptr<uchar[]> scratch =
        std::make_unique<uchar[]>(static_cast<std::size_t>(bandBytes * scratchBands));
    for (int from = firstBand; from < endBand; from += together) {
        const int count = std::min(together, endBand - from);
        utils::RunInParallel(static_cast<std::size_t>(count), threads, [&](std::size_t place) {
            ReadBand(from + static_cast<int>(place), scratch.get() + static_cast<qsizetype>(place) * bandBytes);
        });
        // The caller's painter is used from this thread only, after the group's unpacking has
        // ended, and the scratch rows are then reused by the next group.
        for (int place = 0; place < count; ++place) {
            const int band = from + place;
            // The painter places images in logical units: band 3 of 64 rows at a ratio of 2 goes
            // to y 96, not 192.
            painter.drawImage(QPointF(0.0, band * m_bandRows / m_pixelRatio),
                bandImage(scratch.get() + static_cast<qsizetype>(place) * bandBytes, band));
        }
    }
}

std::size_t CompressedImageBands::GetBytes() const
{
    // Capacity rather than size, as the vector's unused slots take memory too. Each block is
    // exactly its band's size long, so adding the sizes gives the rest.
    std::size_t bytes = m_bands.capacity() * sizeof(Band);
    for (const Band& band : m_bands) {
        bytes += static_cast<std::size_t>(band.size);
    }
    return bytes;
}

} // namespace hl::gui
