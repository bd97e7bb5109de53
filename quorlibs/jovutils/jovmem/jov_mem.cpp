#include "jovmem/jov_mem.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace jov_mem {
namespace {

// Built once, on the first failure, and thrown by copy.
const std::bad_alloc& OutOfMemory()
{
    static const std::bad_alloc instance;
    return instance;
}

} // namespace

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw OutOfMemory();
    }
    return block;
}

void Free(void* block) noexcept
{
    std::free(block);
}

} // namespace jov_mem
