#pragma once

// A small writer of Haulora project files for the tests and benchmarks: the
// file header, then zlib over the object stream of records and fields.
// Header-only, so that the benchmarks can use it as well.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hl::importexport::test {

// Little-endian bytes; the building block of payloads, fields and records.
class HauloraBytes {
public:
    HauloraBytes& U8(std::uint8_t value)
    {
        m_bytes.push_back(static_cast<char>(value));
        return *this;
    }
    HauloraBytes& U16(std::uint16_t value) { return Little(value, 2); }
    HauloraBytes& U32(std::uint32_t value) { return Little(value, 4); }
    HauloraBytes& I32(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
    HauloraBytes& U64(std::uint64_t value) { return Little(value, 8); }
    HauloraBytes& I64(std::int64_t value) { return Little(static_cast<std::uint64_t>(value), 8); }
    HauloraBytes& F64(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return U64(bits);
    }
    HauloraBytes& BigI32(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8) {
            U8(static_cast<std::uint8_t>(bits >> shift));
        }
        return *this;
    }
    // A string payload: the length word counts the terminating NUL.
    HauloraBytes& Text(const std::string& text)
    {
        U32(static_cast<std::uint32_t>(text.size() + 1));
        m_bytes += text;
        m_bytes += '\0';
        return *this;
    }
    HauloraBytes& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    HauloraBytes& Raw(const HauloraBytes& bytes) { return Raw(bytes.Str()); }

    const std::string& Str() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    HauloraBytes& Little(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            U8(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }

    std::string m_bytes;
};

// Type codes of the archive.
enum HauloraCode : std::int8_t {
    HauloraBool = 1,
    HauloraUInt32 = 6,
    HauloraInt32 = 7,
    HauloraInt64 = 11,
    HauloraDouble = 13,
    HauloraString = 15,
    HauloraBinary = 16,
    HauloraVector = 20,
    HauloraMap = 21,
    HauloraList = 23,
    HauloraReference = 24,
    HauloraPair = 25,
};

// One object record: its fields, each a field number, a type code and a payload.
class HauloraRecord {
public:
    HauloraRecord(std::uint64_t objectNumber, std::uint32_t classNumber)
        : m_objectNumber(objectNumber)
        , m_classNumber(classNumber)
    {
    }

    // A field whose payload the caller wrote, the type code included or not.
    HauloraRecord& Field(std::uint32_t number, std::int8_t code, const HauloraBytes& payload)
    {
        m_fields.U32(number).U8(static_cast<std::uint8_t>(code)).Raw(payload);
        return *this;
    }
    HauloraRecord& Text(std::uint32_t number, const std::string& text)
    {
        return Field(number, HauloraString, HauloraBytes().Text(text));
    }
    HauloraRecord& Int(std::uint32_t number, std::int32_t value)
    {
        return Field(number, HauloraInt32, HauloraBytes().I32(value));
    }
    HauloraRecord& UInt(std::uint32_t number, std::uint32_t value)
    {
        return Field(number, HauloraUInt32, HauloraBytes().U32(value));
    }
    HauloraRecord& Double(std::uint32_t number, double value)
    {
        return Field(number, HauloraDouble, HauloraBytes().F64(value));
    }
    HauloraRecord& Bool(std::uint32_t number, bool value)
    {
        return Field(number, HauloraBool, HauloraBytes().U8(value ? 1 : 0));
    }
    // Seconds since 1970.
    HauloraRecord& Date(std::uint32_t number, std::int64_t seconds)
    {
        return Field(number, HauloraInt64, HauloraBytes().I64(seconds));
    }
    HauloraRecord& Ref(std::uint32_t number, std::uint64_t objectNumber)
    {
        return Field(number, HauloraReference, HauloraBytes().U64(objectNumber));
    }
    HauloraRecord& Binary(std::uint32_t number, const std::string& bytes)
    {
        return Field(number, HauloraBinary, HauloraBytes().U32(static_cast<std::uint32_t>(bytes.size())).Raw(bytes));
    }
    // A vector of references (also how sets are stored).
    HauloraRecord& Refs(std::uint32_t number, const std::vector<std::uint64_t>& objectNumbers)
    {
        HauloraBytes payload;
        payload.U32(static_cast<std::uint32_t>(objectNumbers.size()));
        if (!objectNumbers.empty()) {
            payload.U8(HauloraReference);
        }
        for (const std::uint64_t objectNumber : objectNumbers) {
            payload.U64(objectNumber);
        }
        return Field(number, HauloraVector, payload);
    }
    // A map: every key and value payload as written, one key code and one
    // value code for all.
    HauloraRecord& Map(std::uint32_t number, std::int8_t keyCode, std::int8_t valueCode,
        const std::vector<std::pair<HauloraBytes, HauloraBytes>>& entries)
    {
        HauloraBytes payload;
        payload.U32(static_cast<std::uint32_t>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i == 0) {
                payload.U8(static_cast<std::uint8_t>(keyCode));
            }
            payload.Raw(entries[i].first);
            if (i == 0) {
                payload.U8(static_cast<std::uint8_t>(valueCode));
            }
            payload.Raw(entries[i].second);
        }
        return Field(number, HauloraMap, payload);
    }
    // Bytes written as they are, for damaged records.
    HauloraRecord& RawBytes(const HauloraBytes& bytes)
    {
        m_fields.Raw(bytes);
        return *this;
    }
    // A record size other than the true one.
    HauloraRecord& SizeOverride(std::uint32_t size)
    {
        m_sizeOverride = size;
        return *this;
    }

    std::uint64_t ObjectNumber() const { return m_objectNumber; }

    HauloraBytes Bytes() const
    {
        HauloraBytes bytes;
        const auto size = static_cast<std::uint32_t>(16 + m_fields.Size());
        bytes.U32(m_sizeOverride != 0 ? m_sizeOverride : size).U64(m_objectNumber).U32(m_classNumber);
        return bytes.Raw(m_fields);
    }

private:
    std::uint64_t m_objectNumber;
    std::uint32_t m_classNumber;
    HauloraBytes m_fields;
    std::uint32_t m_sizeOverride = 0;
};

// A whole file: the header, then the compressed object stream.
class HauloraArchiveWriter {
public:
    std::uint32_t blockSize = 4096;
    std::uint32_t version = 2051;
    std::uint32_t revision = 81005;
    bool endMarker = true;

    HauloraRecord& Add(std::uint64_t objectNumber, std::uint32_t classNumber)
    {
        m_records.emplace_back(objectNumber, classNumber);
        return m_records.back();
    }
    std::vector<HauloraRecord>& Records() { return m_records; }
    const std::vector<HauloraRecord>& Records() const { return m_records; }

    // The decompressed object stream.
    std::string Stream() const
    {
        HauloraBytes stream;
        stream.Raw(std::string("KORVEX File\x1A", 12)).U8(0).U32(version).U32(revision);
        for (const HauloraRecord& record : m_records) {
            stream.Raw(record.Bytes());
        }
        if (endMarker) {
            stream.U32(0);
        }
        return stream.Str();
    }

    // The file's bytes around an object stream.
    std::string File(const std::string& stream) const
    {
        uLongf size = compressBound(static_cast<uLong>(stream.size()));
        std::string compressed(size, '\0');
        if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()), Z_BEST_SPEED)
            != Z_OK) {
            throw std::runtime_error("compress2 failed");
        }
        compressed.resize(size);
        HauloraBytes file;
        file.Raw(std::string("KORVEX's ArchiveDriver File\x1A", 28)).U8(0).U32(blockSize).Raw(compressed);
        return file.Str();
    }
    std::string File() const { return File(Stream()); }

    void Write(const std::string& path) const { WriteBytes(path, File()); }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + path);
        }
    }

private:
    std::vector<HauloraRecord> m_records;
};

} // namespace hl::importexport::test
