#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>

namespace jov::cloud::vr2 {

// The memory of one resource configuration's model. A configuration of
// megabytes holds hundreds of thousands of small items, maps and lists; taken
// one by one from the heap, replacing the configuration spent much of its
// time returning and merging their blocks. Drawn from an arena they go with
// it in a few large blocks.
//
// Nothing is returned before the arena goes; it lives as long as the last
// container or shared object drawing on it (each holds a reference). Its
// reader fills it on one thread, without a lock, and seals it before the
// model is shared; containers that grow after that draw on it under a lock.
class mfkArena : public boost::intrusive_ref_counter<mfkArena, boost::thread_safe_counter>
{
public:
    mfkArena();
    ~mfkArena();
    mfkArena(const mfkArena&) = delete;
    mfkArena& operator=(const mfkArena&) = delete;

    void* Allocate(std::size_t bytes, std::size_t alignment)
    {
        if (!m_sealed.load(std::memory_order_acquire))
            return m_memory.allocate(bytes, alignment);
        return AllocateShared(bytes, alignment);
    }
    // Called by the reader once the model is read, before any other thread
    // can reach it.
    void Seal() { m_sealed.store(true, std::memory_order_release); }

private:
    void* AllocateShared(std::size_t bytes, std::size_t alignment);

    // Where the blocks come from; kept by each arena, so that it outlives
    // them all.
    std::shared_ptr<std::pmr::memory_resource> m_blocks;
    std::pmr::monotonic_buffer_resource m_memory;
    std::atomic<bool> m_sealed{false};
    std::mutex m_sealedLock;
};

using mfkArenaPtr = boost::intrusive_ptr<mfkArena>;

} // namespace jov::cloud::vr2
