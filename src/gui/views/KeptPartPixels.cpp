/*
 * Keeps one copy of each distinct block of part pixels and counts its holders, so that equal parts
 * share memory. Hold builds a candidate block, looks it up by content in one table for the whole
 * process, and hands back either the equal block already there or the new one. Release takes one
 * holder off for each pointer given and frees a block with its last. The table finds a block again
 * by hashing its bytes anew, so these must not change while it is held. One mutex guards the table
 * and the holder counts.
 */
#include "gui/views/KeptPartPixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace hl::gui {

namespace {

std::uint32_t HashKeptBytes(const unsigned char* bytes, std::size_t count)
{
    // FNV-1a over the bytes, then mixed: the table takes the low bits.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t index = 0; index < count; ++index) {
        hash = (hash ^ bytes[index]) * 0x100000001b3ULL;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ULL;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
}

// A power of two, and only ever doubled, because slots are found with the size less one as a bit
// mask.
constexpr std::size_t KEPT_PIXELS_FIRST_SLOTS = 1024;

} // namespace

// Open addressed by the hash, at most half full; a slot freed moves the
// ones after it back, so that no look-up stops short of its pixels.
class KeptPartPixels::Pool {
public:
    // Locked by the callers, as no method here takes it. It has to span Find and the Add after it,
    // or two threads could both miss and add equal pixels.
    std::mutex mutex;

    // By the pixels' hash.
    KeptPartPixels* Find(const KeptPartPixels& pixels, std::uint32_t hash) const
    {
        // Before the first Add there are no slots, and the mask below would wrap round to all
        // ones.
        if (m_slots.empty()) {
            return nullptr;
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask; m_slots[slot]; slot = (slot + 1) & mask) {
            KeptPartPixels* held = m_slots[slot];
            // Different contents can meet in one probe run, so the bytes decide; equal sizes first
            // keep memcmp within both blocks.
            if (held->ContentBytes() == pixels.ContentBytes()
                && std::memcmp(held->Content(), pixels.Content(), pixels.ContentBytes()) == 0) {
                return held;
            }
        }
        return nullptr;
    }

    void Add(KeptPartPixels* pixels, std::uint32_t hash)
    {
        // Of 1024 slots 512 get filled; the next Add sees 2 * 513 > 1024 and doubles them first.
        // The empty half is what ends the probing loops.
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
        }
        Place(m_slots, pixels, hash);
        ++m_count;
    }

    void Remove(const KeptPartPixels* pixels)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = pixels->Hash() & mask;
        // Looks for the pointer and does not stop at an empty slot, so the pixels must be in the
        // table, their content as it was when added.
        while (m_slots[slot] != pixels) {
            slot = (slot + 1) & mask;
        }
        m_slots[slot] = nullptr;
        --m_count;
        // Those after the freed slot that would not be found past it move
        // into it.
        for (std::size_t next = (slot + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
            // With slot 5 freed, pixels in slot 6 whose home is 5 move back, while those at home
            // in 6 stay. Round the end, with slot 1023 freed and next 0, home 1023 moves and home
            // 0 stays.
            const std::size_t home = m_slots[next]->Hash() & mask;
            // Whether home lies cyclically in (slot, next]: then it stays.
            const bool stays = slot <= next ? (home > slot && home <= next) : (home > slot || home <= next);
            if (!stays) {
                m_slots[slot] = m_slots[next];
                m_slots[next] = nullptr;
                slot = next;
            }
        }
    }

    std::size_t Count() const { return m_count; }

private:
    static void Place(std::vector<KeptPartPixels*>& slots, KeptPartPixels* pixels, std::uint32_t hash)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = hash & mask;
        while (slots[slot]) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = pixels;
    }

    void Grow()
    {
        std::vector<KeptPartPixels*> slots(std::max(KEPT_PIXELS_FIRST_SLOTS, 2 * m_slots.size()), nullptr);
        // The wider mask changes homes, so each is placed anew: a hash of 1500 starts at slot 476
        // of 1024, but at 1500 of 2048.
        for (KeptPartPixels* pixels : m_slots) {
            if (pixels) {
                Place(slots, pixels, pixels->Hash());
            }
        }
        m_slots = std::move(slots);
    }

    std::vector<KeptPartPixels*> m_slots;
    std::size_t m_count = 0;
};

KeptPartPixels::Pool& KeptPartPixels::GetPool()
{
    // Never destroyed: parts may let go of their pixels as the program ends.
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t KeptPartPixels::ContentBytes() const
{
    return sizeof(KeptPartPixels) - offsetof(KeptPartPixels, m_coveredColour) + m_paletteSize * sizeof(QRgb)
        + m_runBytes + m_indexBytes;
}

const unsigned char* KeptPartPixels::Content() const
{
    // A field that changes while the pixels are held, as m_holders does, has to stand before
    // m_coveredColour, or equal pixels would no longer match.
    return reinterpret_cast<const unsigned char*>(this) + offsetof(KeptPartPixels, m_coveredColour);
}

std::uint32_t KeptPartPixels::Hash() const
{
    return HashKeptBytes(Content(), ContentBytes());
}

KeptPartPixels* KeptPartPixels::Make(const Made& made)
{
    const std::size_t bytes =
        sizeof(KeptPartPixels) + made.paletteSize * sizeof(QRgb) + made.runBytes + made.indexBytes;
    void* memory = ::operator new(bytes);
    // The padding too is content compared.
    std::memset(memory, 0, sizeof(KeptPartPixels));
    auto* pixels = new (memory) KeptPartPixels();
    pixels->m_coveredColour = made.coveredColour;
    pixels->m_runBytes = static_cast<std::uint16_t>(made.runBytes);
    pixels->m_indexBytes = static_cast<std::uint16_t>(made.indexBytes);
    pixels->m_paletteSize = static_cast<std::uint16_t>(made.paletteSize);
    // Kept less one, so that 1 to 256 fits a byte: 256 is stored as 255.
    pixels->m_widthLess = static_cast<std::uint8_t>(made.width - 1);
    pixels->m_heightLess = static_cast<std::uint8_t>(made.height - 1);
    pixels->m_firstRow = static_cast<std::uint8_t>(made.firstRow);
    // The palette, runs and indices lie behind the object in the same allocation, in this order
    // without gaps.
    auto* data = reinterpret_cast<unsigned char*>(pixels + 1);
    if (made.paletteSize > 0) {
        std::memcpy(data, made.palette, made.paletteSize * sizeof(QRgb));
    }
    data += made.paletteSize * sizeof(QRgb);
    if (made.runBytes > 0) {
        std::memcpy(data, made.runs, made.runBytes);
    }
    if (made.indexBytes > 0) {
        std::memcpy(data + made.runBytes, made.indices, made.indexBytes);
    }
    return pixels;
}

void KeptPartPixels::Free(KeptPartPixels* pixels)
{
    pixels->~KeptPartPixels();
    ::operator delete(pixels);
}

const KeptPartPixels* KeptPartPixels::Hold(const Made& made)
{
    // The caller gets null and holds nothing; Release skips null entries.
    if (made.runBytes > MAXIMUM_BYTES || made.indexBytes > MAXIMUM_BYTES) {
        return nullptr;
    }
    // Built and hashed before the lock is taken, so that other threads wait only for the look-up.
    KeptPartPixels* pixels = Make(made);
    const std::uint32_t hash = pixels->Hash();
    KeptPartPixels* held = nullptr;
    {
        Pool& pool = GetPool();
        const std::lock_guard<std::mutex> lock(pool.mutex);
        held = pool.Find(*pixels, hash);
        if (held) {
            ++held->m_holders;
        } else {
            pixels->m_holders = 1;
            pool.Add(pixels, hash);
        }
    }
    if (held) {
        Free(pixels);
        return held;
    }
    return pixels;
}

void KeptPartPixels::Release(const KeptPartPixels* const* pixels, std::size_t count)
{
    if (count == 0) {
        return;
    }
    Pool& pool = GetPool();
    const std::lock_guard<std::mutex> lock(pool.mutex);
    for (std::size_t index = 0; index < count; ++index) {
        auto* held = const_cast<KeptPartPixels*>(pixels[index]);
        if (held && --held->m_holders == 0) {
            // Removed before it is freed, since Remove reads its content for the hash.
            pool.Remove(held);
            Free(held);
        }
    }
}

std::size_t KeptPartPixels::CountHeld()
{
    Pool& pool = GetPool();
    const std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.Count();
}

} // namespace hl::gui
