#pragma once

// Zip files put together byte by byte, so that the tests can declare what
// no zip library writes: wrong checksums and sizes, huge entry counts.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jov_test {

struct CraftedZipEntry
{
    std::string name;
    std::string data;       // the bytes as stored (already deflated for method 8)
    std::uint16_t method;   // 0 stored, 8 deflated
    std::uint32_t crc;
    std::uint32_t size;     // declared uncompressed size
};

// The raw deflate stream of the text, as zip entries hold it.
inline std::string DeflateRaw(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::uint32_t Crc32(const std::string& text)
{
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

// The archive of the entries; with `zip64Count` its end records are those
// of the zip64 form and declare that many entries.
inline std::string CraftZip(const std::vector<CraftedZipEntry>& entries, std::uint64_t zip64Count = 0)
{
    std::string zip;
    const auto put = [&zip](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            zip.push_back(char((value >> (8 * i)) & 0xFF));
        }
    };
    std::vector<std::uint64_t> offsets;
    for (const CraftedZipEntry& entry : entries) {
        offsets.push_back(zip.size());
        put(0x04034b50, 4);
        put(20, 2);
        put(0, 2);
        put(entry.method, 2);
        put(0, 2);
        put(0x21, 2); // 1980-01-01
        put(entry.crc, 4);
        put(entry.data.size(), 4);
        put(entry.size, 4);
        put(entry.name.size(), 2);
        put(0, 2);
        zip += entry.name;
        zip += entry.data;
    }
    const std::uint64_t directory = zip.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CraftedZipEntry& entry = entries[i];
        put(0x02014b50, 4);
        put(20, 2);
        put(20, 2);
        put(0, 2);
        put(entry.method, 2);
        put(0, 2);
        put(0x21, 2);
        put(entry.crc, 4);
        put(entry.data.size(), 4);
        put(entry.size, 4);
        put(entry.name.size(), 2);
        put(0, 2);
        put(0, 2);
        put(0, 2);
        put(0, 2);
        put(0, 4);
        put(offsets[i], 4);
        zip += entry.name;
    }
    const std::uint64_t directorySize = zip.size() - directory;
    if (zip64Count != 0) {
        const std::uint64_t record = zip.size();
        put(0x06064b50, 4);
        put(44, 8);
        put(45, 2);
        put(45, 2);
        put(0, 4);
        put(0, 4);
        put(zip64Count, 8);
        put(zip64Count, 8);
        put(directorySize, 8);
        put(directory, 8);
        put(0x07064b50, 4);
        put(0, 4);
        put(record, 8);
        put(1, 4);
    }
    put(0x06054b50, 4);
    put(0, 2);
    put(0, 2);
    put(zip64Count != 0 ? 0xFFFF : entries.size(), 2);
    put(zip64Count != 0 ? 0xFFFF : entries.size(), 2);
    put(zip64Count != 0 ? 0xFFFFFFFF : directorySize, 4);
    put(zip64Count != 0 ? 0xFFFFFFFF : directory, 4);
    put(0, 2);
    return zip;
}

} // namespace jov_test
