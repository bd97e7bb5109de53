#pragma once

// The byte pool of a snapshot: hands out the bytes of stored fields and
// frees them all at once when it is destroyed, never one by one; it also
// keeps the ids those fields share.

#include <boost/pool/pool.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::serialization {

class ByteArena {
public:
    ByteArena();
    // A pool whose first block holds exactly that many bytes, for bytes
    // whose total is known beforehand.
    explicit ByteArena(std::uint64_t firstBlockBytes);
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;

    // size bytes (not 0), starting at a multiple of 8; std::bad_alloc when
    // the memory is not there.
    std::uint8_t* Allocate(std::uint64_t size);

    // One copy of a field id for all fields that name it: the fields of a
    // snapshot repeat a few dozen ids many times over. Property names and
    // the first elements of containers are kept once for the program, so
    // that a new snapshot needs no copies of its own; the ids of further
    // elements are kept by the arena and go with it.
    const std::string& Intern(const std::string& id);
    // Forgets every byte and id handed out, keeping the newest block for
    // what comes next when it is the only one; a pool of more blocks gives
    // them back and next takes one block as large as all of them were.
    void Rewind() noexcept;

    // The program's one copy of an id that the program keeps (see Intern),
    // or null for an id that a pool keeps.
    static const std::string* FindProgramId(const std::string& id);

    // Takes over the other's ids, which its fields keep naming.
    void TakeIds(ByteArena& other) noexcept { m_ids.swap(other.m_ids); }

    // The blocks handed out so far, as (first byte, byte count), in the
    // order they were made.
    using Block = std::pair<const std::uint8_t*, std::size_t>;
    const std::vector<Block>& GetBlocks() const noexcept { return m_blocks; }

private:
    // The pool owns the blocks. It only ever hands out whole blocks, so its
    // list of free units stays empty: searching or sorting that list for
    // every field would cost in proportion to all bytes stored.
    boost::pool<boost::default_user_allocator_new_delete> m_pool;
    // The unused rest of the newest block.
    std::uint8_t* m_next = nullptr;
    std::uint8_t* m_end = nullptr;
    std::uint8_t* m_blockStart = nullptr;
    std::size_t m_blockCount = 0;
    // Bytes of the next block.
    std::size_t m_blockSize;
    std::uint64_t m_blockBytes = 0;
    std::unordered_set<std::string> m_ids;
    std::vector<Block> m_blocks;
};

} // namespace hl::serialization
