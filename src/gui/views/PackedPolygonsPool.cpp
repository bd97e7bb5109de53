/*
 * Stores each distinct double once and gives polygons 16-bit indices in place of the numbers. Add
 * fills the indices from the current shared pool under a lock, starting a new pool when the
 * numbers might not fit. Pools count their holders: the current slot has one hold, each successful
 * Add gives its caller another, and the last Release deletes the pool.
 */
#include "gui/views/PackedPolygonsPool.h"

#include <cstring>
#include <mutex>

namespace hl::gui {

namespace {

// Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself.
std::uint64_t BitsOf(double number)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

std::size_t HashBits(std::uint64_t bits)
{
    // Numbers like 1.0 and 2.0 differ only in their high bits, while the slot comes from the low
    // ones, so the high bits are folded down.
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return static_cast<std::size_t>(bits);
}

// The pool new polygons take, held once by this while it is the one.
struct CurrentPool {
    std::mutex mutex;
    const PackedPolygonsPool* pool = nullptr;

    ~CurrentPool()
    {
        if (pool) {
            PackedPolygonsPool::Release(pool);
        }
    }
};

CurrentPool& GetCurrentPool()
{
    static CurrentPool current;
    return current;
}

constexpr std::size_t FIRST_SLOTS = 1024;

} // namespace

const PackedPolygonsPool* PackedPolygonsPool::Add(const double* numbers, std::size_t count, std::uint16_t* indices)
{
    // Null means that no index was written and there is nothing to release.
    if (count > CAPACITY / 4) {
        return nullptr;
    }
    CurrentPool& current = GetCurrentPool();
    const std::lock_guard<std::mutex> lock(current.mutex);
    // Room for all of them new, so that they share one pool.
    if (!current.pool || current.pool->m_size + count > CAPACITY) {
        // Drops only the current slot's hold; polygons still using the old pool keep it alive.
        if (current.pool) {
            Release(current.pool);
        }
        auto* made = new PackedPolygonsPool();
        made->m_slots.assign(FIRST_SLOTS, 0);
        Hold(made);
        current.pool = made;
    }
    // Only this lock changes the pool; readers read numbers already added.
    auto* pool = const_cast<PackedPolygonsPool*>(current.pool);
    for (std::size_t index = 0; index < count; ++index) {
        indices[index] = pool->Find(numbers[index]);
    }
    Hold(pool);
    return pool;
}

std::uint16_t PackedPolygonsPool::Find(double number)
{
    const std::uint64_t bits = BitsOf(number);
    const std::size_t mask = m_slots.size() - 1;
    // A slot holds index + 1, as 0 marks it free. The mask needs a power of two, and the search
    // ends because at most half the slots are taken.
    for (std::size_t slot = HashBits(bits) & mask;; slot = (slot + 1) & mask) {
        const std::uint16_t held = m_slots[slot];
        if (held == 0) {
            const std::size_t index = m_size;
            // Chunks never move, so numbers already added keep their address while the pool grows.
            std::unique_ptr<double[]>& chunk = m_chunks[index >> CHUNK_BITS];
            if (!chunk) {
                chunk = std::make_unique<double[]>(CHUNK_SIZE);
            }
            chunk[index & CHUNK_MASK] = number;
            ++m_size;
            m_slots[slot] = static_cast<std::uint16_t>(index + 1);
            // With 1024 slots, the 513th number doubles them.
            if (2 * m_size > m_slots.size()) {
                Grow();
            }
            return static_cast<std::uint16_t>(index);
        }
        if (BitsOf(Get(static_cast<std::uint16_t>(held - 1))) == bits) {
            return static_cast<std::uint16_t>(held - 1);
        }
    }
}

void PackedPolygonsPool::Grow()
{
    std::vector<std::uint16_t> slots(2 * m_slots.size(), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t index = 0; index < m_size; ++index) {
        std::size_t slot = HashBits(BitsOf(Get(static_cast<std::uint16_t>(index)))) & mask;
        // The numbers are all distinct, so the first free slot will do without comparing.
        while (slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = static_cast<std::uint16_t>(index + 1);
    }
    m_slots = std::move(slots);
}

void PackedPolygonsPool::Hold(const PackedPolygonsPool* pool)
{
    pool->m_holders.fetch_add(1, std::memory_order_relaxed);
}

void PackedPolygonsPool::Release(const PackedPolygonsPool* pool)
{
    // Acquire and release make the other holders' work on the pool complete before the last one
    // deletes it.
    if (pool->m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete pool;
    }
}

} // namespace hl::gui
