#pragma once

#include <cstdint>

namespace hl::utils {

// Folds a value into a 64-bit hash so that every input bit reaches every
// output bit (a combine step followed by a 64-bit finaliser): keys made of
// close numbers, as times and coordinates are, spread over the table.
inline std::uint64_t MixHash(std::uint64_t key, std::uint64_t value) noexcept
{
    std::uint64_t z = key ^ (value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace hl::utils
