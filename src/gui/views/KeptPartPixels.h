#pragma once

#include <QRgb>

#include <cstddef>
#include <cstdint>

namespace hl::gui {

// The pixels of a kept part of a drawing, held once for all parts that
// paint the very same: the arrows of a diagram share many of their bends
// and label boxes. The runs of its rows (see KeptPartRunWriter) and, for
// each, indices into its palette or, for a part in one opaque colour,
// coverages of that colour. Never changed once made: painters read them on
// any thread without a lock.
class KeptPartPixels {
public:
    // What a part made, to be held: width and height up to 256, the row of
    // its first run, its covered colour or 0 with the palette of at most
    // 256 colours its indices name, and up to MAXIMUM_BYTES of runs and of
    // indices.
    struct Made {
        int width = 0;
        int height = 0;
        int firstRow = 0;
        QRgb coveredColour = 0;
        const QRgb* palette = nullptr;
        std::size_t paletteSize = 0;
        const std::uint8_t* runs = nullptr;
        std::size_t runBytes = 0;
        const std::uint8_t* indices = nullptr;
        std::size_t indexBytes = 0;
    };

    static constexpr std::size_t MAXIMUM_BYTES = 0xffff;
    // The pixels, held once more for the caller: those held already where
    // some part holds the same. Null, holding nothing, for more bytes than
    // pixels keep: the part is not kept.
    static const KeptPartPixels* Hold(const Made& made);
    // Lets go of each, as many as given; each goes with its last holder.
    static void Release(const KeptPartPixels* const* pixels, std::size_t count);
    // How many different pixels are held, by all parts.
    static std::size_t CountHeld();

    int GetWidth() const { return m_widthLess + 1; }
    int GetHeight() const { return m_heightLess + 1; }
    int GetFirstRow() const { return m_firstRow; }
    QRgb GetCoveredColour() const { return m_coveredColour; }
    const QRgb* GetPalette() const { return reinterpret_cast<const QRgb*>(this + 1); }
    const std::uint8_t* GetRuns() const { return reinterpret_cast<const std::uint8_t*>(GetPalette() + m_paletteSize); }
    std::size_t GetRunBytes() const { return m_runBytes; }
    const std::uint8_t* GetIndices() const { return GetRuns() + m_runBytes; }
    std::size_t GetIndexBytes() const { return m_indexBytes; }

    KeptPartPixels(const KeptPartPixels&) = delete;
    KeptPartPixels& operator=(const KeptPartPixels&) = delete;

private:
    class Pool;
    static Pool& GetPool();
    KeptPartPixels() = default;
    ~KeptPartPixels() = default;
    // All but the holders, as bytes.
    std::size_t ContentBytes() const;
    const unsigned char* Content() const;
    // Of the content: the pool finds the pixels by it.
    std::uint32_t Hash() const;
    static KeptPartPixels* Make(const Made& made);
    static void Free(KeptPartPixels* pixels);

    // Under the pool's lock.
    std::uint32_t m_holders = 0;
    // The content starts here and runs to the end of the indices; the
    // colours, runs and indices follow this. Thousands are held: a small
    // head, the hash made when asked.
    QRgb m_coveredColour = 0;
    std::uint16_t m_runBytes = 0;
    std::uint16_t m_indexBytes = 0;
    std::uint16_t m_paletteSize = 0;
    std::uint8_t m_widthLess = 0;
    std::uint8_t m_heightLess = 0;
    std::uint8_t m_firstRow = 0;
};

} // namespace hl::gui
