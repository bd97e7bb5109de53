#pragma once

// The byte pool of a snapshot: hands out the bytes of stored fields and
// frees them all at once when it is destroyed, never one by one.

#include <boost/pool/pool.hpp>

#include <cstddef>
#include <cstdint>

namespace hl::serialization {

class ByteArena {
public:
    ByteArena();
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;

    // size bytes (not 0), starting at a multiple of 8; std::bad_alloc when
    // the memory is not there.
    std::uint8_t* Allocate(std::uint64_t size);

private:
    // The pool owns the blocks. It only ever hands out whole blocks, so its
    // list of free units stays empty: searching or sorting that list for
    // every field would cost in proportion to all bytes stored.
    boost::pool<boost::default_user_allocator_new_delete> m_pool;
    // The unused rest of the newest block.
    std::uint8_t* m_next = nullptr;
    std::uint8_t* m_end = nullptr;
    // Bytes of the next block.
    std::size_t m_blockSize;
};

} // namespace hl::serialization
