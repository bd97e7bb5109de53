#pragma once

// The 16-byte identifier in the memory layout of the Windows GUID.

#ifdef _WIN32
#include <guiddef.h>
#else
#include <cstdint>

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
#endif

#include <cstring>

inline bool IsEqualGuidBytes(const GUID& left, const GUID& right)
{
    return std::memcmp(&left, &right, sizeof(GUID)) == 0;
}
