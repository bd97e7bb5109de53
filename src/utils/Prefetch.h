#pragma once

// Asks the processor to bring memory into its cache ahead of a read, for
// loops that visit many objects spread over the heap (a document being
// opened) and know a few steps ahead which ones come next. Only a hint: it
// never faults, whatever the address, and changes no result.

#include <cstddef>
#include <cstdint>

namespace hl::utils {

inline void PrefetchForRead(const void* address) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    static_cast<void>(address);
#endif
}

// Every cache line of the bytes [address, address + size). The addresses
// are worked out as numbers: the range may reach past the object that
// starts it.
inline void PrefetchRangeForRead(const void* address, std::size_t size) noexcept
{
    constexpr std::size_t line = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t offset = 0; offset < size; offset += line) {
        PrefetchForRead(reinterpret_cast<const void*>(start + offset));
    }
    if (size != 0) {
        PrefetchForRead(reinterpret_cast<const void*>(start + size - 1));
    }
}

} // namespace hl::utils
