#pragma once

#include <cstdint>

// Zip entries carry MS-DOS time stamps in local time: the date word
// (year - 1980) * 512 + month * 32 + day in the high half, the time word
// hour * 2048 + minute * 32 + second / 2 in the low half.

// The last-write time of a file as a DOS time stamp; false when the file is
// not found.
bool GetFileDosTime(const char16_t* path, std::uint32_t& dosTime);

// Sets a file's last-write time from a DOS time stamp; failures are silent.
void SetFileDosTime(const char16_t* path, std::uint32_t dosTime);
