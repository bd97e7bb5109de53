#include "vr2/mfkArena.h"

#include <algorithm>
#include <vector>

namespace jov::cloud::vr2 {

namespace {

// The first block; each further one is larger, so that a configuration of
// megabytes takes a couple of dozen blocks and a small one little more than
// this.
constexpr std::size_t FirstArenaBlock = 16 * 1024;

// The most that blocks of arenas gone are kept for the next ones.
constexpr std::size_t KeptArenaBytes = 64 * 1024 * 1024;

// Hands the blocks of arenas that went to the next ones. A configuration is
// replaced by one of about its size, whose arena asks for the same series
// of block sizes: taken from here, its tens of megabytes are not mapped and
// cleared page by page again.
class ArenaBlocks final : public std::pmr::memory_resource
{
public:
    ArenaBlocks() = default;
    ArenaBlocks(const ArenaBlocks&) = delete;
    ArenaBlocks& operator=(const ArenaBlocks&) = delete;
    ~ArenaBlocks() override
    {
        for (const Block& block : m_blocks)
            std::pmr::new_delete_resource()->deallocate(block.memory, block.bytes, block.alignment);
    }

private:
    struct Block
    {
        void* memory;
        std::size_t bytes;
        std::size_t alignment;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        {
            std::lock_guard lock(m_lock);
            const auto found = std::find_if(m_blocks.begin(), m_blocks.end(), [&](const Block& block) {
                return block.bytes == bytes && block.alignment == alignment;
            });
            if (found != m_blocks.end()) {
                void* memory = found->memory;
                m_keptBytes -= found->bytes;
                m_blocks.erase(found);
                return memory;
            }
        }
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }

    void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override
    {
        {
            std::lock_guard lock(m_lock);
            if (m_keptBytes + bytes <= KeptArenaBytes) {
                m_blocks.push_back({memory, bytes, alignment});
                m_keptBytes += bytes;
                return;
            }
        }
        std::pmr::new_delete_resource()->deallocate(memory, bytes, alignment);
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::mutex m_lock;
    std::vector<Block> m_blocks;
    std::size_t m_keptBytes = 0;
};

// Arenas hold it, so that it outlives every one of them.
const std::shared_ptr<std::pmr::memory_resource>& SharedArenaBlocks()
{
    static const std::shared_ptr<std::pmr::memory_resource> blocks = std::make_shared<ArenaBlocks>();
    return blocks;
}

} // namespace

mfkArena::mfkArena() : m_blocks(SharedArenaBlocks()), m_memory(FirstArenaBlock, m_blocks.get()) {}

mfkArena::~mfkArena() = default;

void* mfkArena::AllocateShared(std::size_t bytes, std::size_t alignment)
{
    std::lock_guard lock(m_sealedLock);
    return m_memory.allocate(bytes, alignment);
}

} // namespace jov::cloud::vr2
