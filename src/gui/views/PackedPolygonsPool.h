#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hl::gui {

// The numbers of packed polygons, each kept once for all the polygons that
// hold it: the tasks of a diagram stand on a few thousand bases and edges
// between them, which the polygons name by a 16-bit index. A number, once
// added, stays where it is until the pool goes, so polygons read theirs on
// any thread without a lock. A full pool gives way to a new one for the
// polygons made after; it goes with the last polygons that hold it.
class PackedPolygonsPool {
public:
    // Indices below it; 0 marks a free slot of the look-up table.
    static constexpr std::size_t CAPACITY = 0xffff;

    double Get(std::uint16_t index) const { return m_chunks[index >> CHUNK_BITS][index & CHUNK_MASK]; }
    std::size_t size() const { return m_size; }

    // The indices of the numbers, to the bit, in the pool new polygons take
    // now, which is held once more for the caller; null, adding nothing,
    // for more numbers than a pool holds.
    static const PackedPolygonsPool* Add(const double* numbers, std::size_t count, std::uint16_t* indices);
    static void Hold(const PackedPolygonsPool* pool);
    // The pool goes with its last holder.
    static void Release(const PackedPolygonsPool* pool);

    PackedPolygonsPool(const PackedPolygonsPool&) = delete;
    PackedPolygonsPool& operator=(const PackedPolygonsPool&) = delete;

private:
    PackedPolygonsPool() = default;
    ~PackedPolygonsPool() = default;
    // Under the lock of Add.
    std::uint16_t Find(double number);
    void Grow();

    static constexpr int CHUNK_BITS = 12;
    static constexpr std::size_t CHUNK_SIZE = std::size_t(1) << CHUNK_BITS;
    static constexpr std::size_t CHUNK_MASK = CHUNK_SIZE - 1;

    // In chunks that never move: readers do not wait for a new one.
    std::array<std::unique_ptr<double[]>, (CAPACITY + CHUNK_SIZE) / CHUNK_SIZE> m_chunks;
    std::size_t m_size = 0;
    // The index of each number plus one by the hash of its bits, open
    // addressed, at most half full.
    std::vector<std::uint16_t> m_slots;
    mutable std::atomic<int> m_holders {0};
};

} // namespace hl::gui
