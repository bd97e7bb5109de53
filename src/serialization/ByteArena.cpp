#include "serialization/ByteArena.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace hl::serialization {

namespace {

// A pool unit, and the alignment of every field's bytes.
constexpr std::size_t unitSize = 8;
// The first block holds 32 units; each further block is twice as large, up
// to the maximum. A field larger than a block gets a block of its own. The
// pool keeps its blocks in address order and walks them to place a new one,
// so blocks must not stay small in a pool of a whole document.
constexpr std::size_t firstBlockUnits = 32;
constexpr std::size_t maxBlockSize = 1024 * 1024;

// Ids whose numbers (container indices) all have fewer digits than this
// are kept once for the program: their number stays bounded.
constexpr std::size_t maxSharedIndexDigits = 3;

bool IsSharedId(const std::string& id) noexcept
{
    std::size_t digits = 0;
    for (const char c : id) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits >= maxSharedIndexDigits) {
            return false;
        }
    }
    return true;
}

const std::string& InternSharedLocked(const std::string& id)
{
    // Never destroyed: snapshots that outlive static destruction still name these.
    static auto* ids = new std::unordered_set<std::string>();
    static auto* mutex = new std::mutex();
    const std::lock_guard<std::mutex> lock(*mutex);
    return *ids->insert(id).first;
}

// The slot of an id in the cache of recently interned ids. A document's
// classes name a few hundred ids, and the elements of one container differ
// in their digits alone, anywhere in the id ("x[12]", "x[21]", "x[12][0]",
// "x[21][0]"): every byte goes into the slot, so that the ids met at an
// open, or by a step that stores an entry of every object, seldom push each
// other out.
constexpr unsigned internCacheBits = 10;
constexpr std::size_t internCacheSlots = std::size_t {1} << internCacheBits;
std::size_t InternCacheSlot(const std::string& id) noexcept
{
    // Eight bytes at a time: an open asks for the slot of every field read.
    const std::size_t size = id.size();
    std::uint64_t hash = size * 0x9E3779B97F4A7C15ULL;
    for (std::size_t at = 0; at < size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, id.data() + at, std::min<std::size_t>(8, size - at));
        hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 32;
    }
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> (64 - internCacheBits));
}

// Stored objects of one class name the same few ids over and over: the ids
// met last are found again without the lock. The kept strings are never
// freed, so the cache may point at them for the thread's life. It holds
// ids the program keeps only (IsSharedId).
const std::string*& GetRecentSlot(const std::string& id) noexcept
{
    thread_local std::array<const std::string*, internCacheSlots> recent {};
    return recent[InternCacheSlot(id)];
}

// The program's copy of an id found among those met last, or null.
const std::string* FindRecentShared(const std::string*& slot, const std::string& id) noexcept
{
    // A field that took the program's copy already asks with that copy.
    return slot != nullptr && (slot == &id || *slot == id) ? slot : nullptr;
}

} // namespace

const std::string& ByteArena::Intern(const std::string& id)
{
    // The cache holds only ids the program keeps: the elements of a long
    // container are not looked for there.
    if (!IsSharedId(id)) {
        return *m_ids.insert(id).first;
    }
    const std::string*& slot = GetRecentSlot(id);
    if (const std::string* recent = FindRecentShared(slot, id)) {
        return *recent;
    }
    slot = &InternSharedLocked(id);
    return *slot;
}

const std::string* ByteArena::FindProgramId(const std::string& id)
{
    // The cache holds ids the program keeps only.
    if (!IsSharedId(id)) {
        return nullptr;
    }
    const std::string*& slot = GetRecentSlot(id);
    if (const std::string* recent = FindRecentShared(slot, id)) {
        return recent;
    }
    slot = &InternSharedLocked(id);
    return slot;
}

ByteArena::ByteArena()
    : m_pool(1, firstBlockUnits)
    , m_blockSize(firstBlockUnits * unitSize)
{
}

ByteArena::ByteArena(std::uint64_t firstBlockBytes)
    : m_pool(1, firstBlockUnits)
    , m_blockSize(std::max<std::size_t>(unitSize,
          (static_cast<std::size_t>(std::min<std::uint64_t>(firstBlockBytes, maxBlockSize)) + unitSize - 1)
              / unitSize * unitSize))
{
}

std::uint8_t* ByteArena::Allocate(std::uint64_t size)
{
    if (size > std::numeric_limits<std::size_t>::max() - unitSize) {
        throw std::bad_alloc();
    }
    const std::size_t rounded = (static_cast<std::size_t>(size) + unitSize - 1) / unitSize * unitSize;
    if (static_cast<std::size_t>(m_end - m_next) < rounded) {
        const std::size_t blockSize = std::max(rounded, m_blockSize);
        // The pool makes a block of exactly this many units, all of them handed out.
        m_pool.set_next_size(blockSize / unitSize);
        if (m_blocks.size() == m_blocks.capacity()) {
            m_blocks.reserve(std::max<std::size_t>(1, m_blocks.size() * 2));
        }
        void* block = m_pool.ordered_malloc(blockSize);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        m_blocks.emplace_back(static_cast<const std::uint8_t*>(block), blockSize);
        m_blockBytes += blockSize;
        ++m_blockCount;
        if (blockSize == rounded && m_end - m_next > 0) {
            // A block of its own: the rest of the current one stays in use.
            return static_cast<std::uint8_t*>(block);
        }
        m_next = static_cast<std::uint8_t*>(block);
        m_blockStart = m_next;
        m_end = m_next + blockSize;
        m_blockSize = std::min(m_blockSize * 2, maxBlockSize);
    }
    std::uint8_t* bytes = m_next;
    m_next += rounded;
    return bytes;
}

void ByteArena::Rewind() noexcept
{
    // clear() wipes the whole bucket array: once one large object grew it,
    // every small object stored after it would pay for that again.
    if (m_ids.bucket_count() > 64 && m_ids.bucket_count() > 8 * m_ids.size()) {
        std::unordered_set<std::string>().swap(m_ids);
    } else {
        m_ids.clear();
    }
    if (m_blockCount <= 1) {
        m_next = m_blockStart;
        return;
    }
    m_pool.purge_memory();
    m_blocks.clear();
    m_blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(m_blockBytes, maxBlockSize));
    m_next = nullptr;
    m_end = nullptr;
    m_blockStart = nullptr;
    m_blockCount = 0;
    m_blockBytes = 0;
}

} // namespace hl::serialization
