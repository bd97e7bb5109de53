/*
 * Finds the end record of a zip file held in memory and follows it to the central directory,
 * returning one entry per file in directory order or throwing when a signature is missing.
 */
#pragma once

// Reads the central directory of a zip file straight from its bytes, so the
// tests see what an outside reader sees, independent of the zip library.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace jov_test {

struct ZipDirectoryEntry
{
    std::uint16_t versionMadeBy = 0;
    std::uint16_t flag = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::string name;
};

inline std::vector<ZipDirectoryEntry> ReadZipDirectory(const std::string& zip)
{
    // Zip numbers are little-endian. The inner casts to unsigned keep bytes above 127 from being
    // sign-extended.
    auto u16 = [&](std::size_t at) { return std::uint16_t(std::uint8_t(zip[at]) | std::uint8_t(zip[at + 1]) << 8); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    if (zip.size() < 22)
        throw std::runtime_error("no zip");
    // The end record takes at least 22 bytes and may be followed by a comment, so the search runs
    // backwards from the last possible place.
    std::size_t end = zip.size() - 22;
    while (u32(end) != 0x06054b50) {
        if (end == 0)
            throw std::runtime_error("no end of central directory");
        --end;
    }
    std::vector<ZipDirectoryEntry> entries(u16(end + 10));
    std::size_t at = u32(end + 16);
    for (ZipDirectoryEntry& entry : entries) {
        if (u32(at) != 0x02014b50)
            throw std::runtime_error("bad central directory");
        entry.versionMadeBy = u16(at + 4);
        entry.flag = u16(at + 8);
        entry.method = u16(at + 10);
        entry.dosTime = u16(at + 12);
        entry.dosDate = u16(at + 14);
        entry.compressedSize = u32(at + 20);
        entry.size = u32(at + 24);
        const std::size_t nameLength = u16(at + 28);
        entry.name = zip.substr(at + 46, nameLength);
        // A record is 46 fixed bytes plus name, extra field and comment.
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return entries;
}

} // namespace jov_test
