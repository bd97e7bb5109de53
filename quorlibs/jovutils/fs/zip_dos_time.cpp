#include "zip_dos_time.h"

#include "native_path.h"

#include <boost/filesystem/operations.hpp>

bool GetFileDosTime(const char16_t* path, std::uint32_t& dosTime)
{
    boost::system::error_code error;
    const std::time_t written = boost::filesystem::last_write_time(jov::fs::toNativePath(path), error);
    std::tm local{};
    if (error || !jov::fs::toLocalTime(written, local))
        return false;
    const std::uint32_t date = std::uint32_t(local.tm_year + 1900 - 1980) * 512 +
                               std::uint32_t(local.tm_mon + 1) * 32 + std::uint32_t(local.tm_mday);
    const std::uint32_t time = std::uint32_t(local.tm_hour) * 2048 + std::uint32_t(local.tm_min) * 32 +
                               std::uint32_t(local.tm_sec) / 2;
    dosTime = (date << 16) | time;
    return true;
}

void SetFileDosTime(const char16_t* path, std::uint32_t dosTime)
{
    std::tm local{};
    local.tm_year = int(dosTime >> 25) + 1980 - 1900;
    local.tm_mon = int((dosTime >> 21) & 15) - 1;
    local.tm_mday = int((dosTime >> 16) & 31);
    local.tm_hour = int((dosTime >> 11) & 31);
    local.tm_min = int((dosTime >> 5) & 63);
    local.tm_sec = int(dosTime & 31) * 2;
    const std::time_t written = jov::fs::fromLocalTime(local);
    if (written == std::time_t(-1))
        return;
    // Only the last-write time: not every file system keeps a settable
    // creation time.
    boost::system::error_code error;
    boost::filesystem::last_write_time(jov::fs::toNativePath(path), written, error);
}
