#pragma once

// The fields of one Haulora record, read code by code. Where the bytes come
// from (the compressed stream, or a record kept in memory) and what becomes
// of each field (a snapshot field, or only a count) are the parameters, so
// that a record kept for later is read by exactly the rules it was checked by.
//
// A Source has Read(data, size), which fills all of it or fails "eof";
// ReadPayload(length), the next length bytes, valid until the next read; and
// Skip(length). A Sink has AddField(id, type, size, data).

#include "serialization/Exception.h"
#include "serialization/SnapshotField.h"
#include "utils/Exception.h"

#include <boost/endian/conversion.hpp>
#include <boost/uuid/uuid.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hl::importexport {

// Record size, object number and class number.
inline constexpr std::uint64_t HauloraRecordHeaderSize = 16;
// Containers deeper than this are refused.
inline constexpr int HauloraMaxNesting = 64;

// Payloads are taken in steps of this many bytes, so that a length that the
// record allows but the file does not hold costs no more than the bytes
// that are there.
inline constexpr std::uint64_t HauloraPayloadStep = std::uint64_t(1) << 20;

// A little-endian T from the source.
template <class T, class Source>
std::uint64_t ReadHauloraLittle(Source& in, T& value)
{
    std::array<unsigned char, sizeof(T)> bytes {};
    in.Read(bytes.data(), bytes.size());
    value = boost::endian::endian_load<T, sizeof(T), boost::endian::order::little>(bytes.data());
    return sizeof(T);
}

// The payload width of a fixed-size code; 0 for the codes followed by a
// length word.
std::uint64_t HauloraFixedWidth(int code);
// "12[3]": element index of the container id.
std::string HauloraElementId(const std::string& id, std::uint64_t index);

// Counts the fields of a record and keeps nothing else: the check of a
// record that is kept as bytes until it is converted.
struct HauloraFieldCounter {
    void AddField(const std::string&, serialization::SnapshotField::Type, std::uint64_t, const void*) { ++count; }
    std::uint32_t count = 0;
};

// Makes the id of the object number a reference names.
using HauloraReferenceId = std::function<boost::uuids::uuid(std::uint64_t)>;

template <class Source, class Sink>
class HauloraFieldReader {
public:
    HauloraFieldReader(Source& source, Sink& sink, const HauloraReferenceId& referenceId)
        : m_in(source)
        , m_sink(sink)
        , m_referenceId(referenceId)
    {
        // Room for the fields of most records, taken once.
        m_seen.reserve(32);
    }

    // Reads the fields of one record whose header has been read, until the
    // running count reaches its size; returns the bytes read.
    std::uint64_t ReadRecordFields(std::uint64_t recordSize)
    {
        m_seen.clear();
        std::uint64_t count = HauloraRecordHeaderSize;
        std::string id;
        while (count < recordSize) {
            id.clear();
            int type = 0;
            count += ReadField(id, type, recordSize - count, 0);
        }
        return count - HauloraRecordHeaderSize;
    }

    // Reads one field or container element and returns the bytes it
    // consumed. An empty id reads the field number first, a type of 0 the
    // type code; both hold what was used afterwards. bytesLeft is what the
    // record has left for it: no length or count may exceed it.
    std::uint64_t ReadField(std::string& id, int& type, std::uint64_t bytesLeft, int depth)
    {
        std::uint64_t consumed = 0;
        // The field that repeats a number the record has twice already.
        bool repeated = false;
        if (id.empty()) {
            std::uint32_t number = 0;
            consumed += ReadHauloraLittle(m_in, number);
            id = std::to_string(number);
            repeated = NameRepeatedField(number, id);
        }
        if (id.empty()) {
            HL_THROW_MESSAGE("!id.empty()");
        }
        if (type == 0) {
            std::int8_t code = 0;
            consumed += ReadHauloraLittle(m_in, code);
            type = code;
            if (type == 0) {
                HL_THROW_MESSAGE("type");
            }
        }
        std::uint64_t width = HauloraFixedWidth(type);
        if (width == 0) {
            std::uint32_t length = 0;
            consumed += ReadHauloraLittle(m_in, length);
            width = length;
            // Every byte or element a length word announces must lie in the record.
            if (width > BytesLeft(bytesLeft, consumed)) {
                HL_THROW_MESSAGE("the archive is cut short");
            }
        }
        if (type == 8) {
            type = 6;
        } else if (type == 9) {
            type = 7;
        } else if (type == 18) {
            type = 17;
        }

        const auto add = [&](const std::string& fieldId, int fieldType, std::uint64_t size, const void* data) {
            if (repeated && &fieldId == &id) {
                HL_THROW_MESSAGE("field already exists");
            }
            if (depth == 0 && &fieldId == &id) {
                m_seen.back().type = fieldType;
            }
            m_sink.AddField(fieldId, static_cast<serialization::SnapshotField::Type>(fieldType), size, data);
        };
        const auto addContainer = [&](const std::string& fieldId, std::uint64_t size) {
            add(fieldId, serialization::SnapshotField::FT_CONTAINER, size, nullptr);
        };
        const auto readElement = [&](std::string elementId, int& elementType) {
            consumed += ReadField(elementId, elementType, BytesLeft(bytesLeft, consumed), depth + 1);
        };
        const auto enterContainer = [&] {
            if (depth >= HauloraMaxNesting) {
                HL_THROW_MESSAGE("containers nested too deeply");
            }
        };

        switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
        case 13: {
            std::array<std::uint8_t, 8> bytes {};
            m_in.Read(bytes.data(), width);
            add(id, type, width, bytes.data());
            return consumed + width;
        }
        case 15:
        case 16:
        case 17: {
            const std::uint8_t* payload = m_in.ReadPayload(width);
            // A string's last byte is its terminating NUL.
            const std::uint64_t size = type == 15 && width > 0 ? width - 1 : width;
            add(id, type, size, size > 0 ? payload : nullptr);
            return consumed + width;
        }
        case 20: {
            enterContainer();
            addContainer(id, width);
            int elementType = 0;
            for (std::uint64_t i = 0; i < width; ++i) {
                readElement(HauloraElementId(id, i), elementType);
            }
            if (width > 0 && elementType == 0) {
                HL_THROW_MESSAGE("typeV");
            }
            return consumed;
        }
        case 21: {
            enterContainer();
            addContainer(id, width);
            int keyType = 0;
            int valueType = 0;
            for (std::uint64_t i = 0; i < width; ++i) {
                const std::string pairId = HauloraElementId(id, i);
                addContainer(pairId, 2);
                readElement(pairId + "[0]", keyType);
                readElement(pairId + "[1]", valueType);
            }
            if (width > 0 && keyType == 0) {
                HL_THROW_MESSAGE("typeV1");
            }
            if (width > 0 && valueType == 0) {
                HL_THROW_MESSAGE("typeV2");
            }
            return consumed;
        }
        case 23: {
            enterContainer();
            if (width == 0) {
                HL_THROW_MESSAGE("size > 0");
            }
            addContainer(id, width);
            for (std::uint64_t i = 0; i < width; ++i) {
                int elementType = 0;
                readElement(HauloraElementId(id, i), elementType);
            }
            return consumed;
        }
        case 24: {
            std::uint64_t number = 0;
            consumed += ReadHauloraLittle(m_in, number);
            const boost::uuids::uuid reference = m_referenceId(number);
            add(id, serialization::SnapshotField::FT_UUID, reference.size(), reference.data);
            return consumed;
        }
        case 25: {
            enterContainer();
            if (width != 2) {
                HL_THROW_MESSAGE("size == 2");
            }
            addContainer(id, width);
            int firstType = 0;
            int secondType = 0;
            readElement(id + "[0]", firstType);
            readElement(id + "[1]", secondType);
            return consumed;
        }
        default:
            // A code this reader does not know (14, 19, 22, above 25 or
            // negative): its length word tells how much to pass over.
            m_in.Skip(width);
            return consumed + width;
        }
    }

private:
    // A field number of the record and the type its field was stored with;
    // 0 while it is read, and for a field passed over.
    struct SeenField {
        std::uint32_t number = 0;
        int type = 0;
    };

    // What the record has left after consumed of its bytes were read.
    static std::uint64_t BytesLeft(std::uint64_t bytesLeft, std::uint64_t consumed)
    {
        return consumed < bytesLeft ? bytesLeft - consumed : 0;
    }

    // A second field of a number takes the id with "*"; true for a third,
    // which the record cannot take. The first field of the number must read
    // as a field for its id to be looked up, as a stored object checks it.
    bool NameRepeatedField(std::uint32_t number, std::string& id)
    {
        int earlier = 0;
        for (const SeenField& seen : m_seen) {
            if (seen.number != number || seen.type == 0) {
                continue;
            }
            if (earlier == 0 && !serialization::SnapshotField::IsValidType(seen.type)) {
                HL_THROW(serialization::Exception(serialization::ExceptionCode::InvalidFieldFormat));
            }
            ++earlier;
        }
        if (earlier > 0) {
            id += '*';
        }
        m_seen.push_back({number, 0});
        return earlier > 1;
    }

    Source& m_in;
    Sink& m_sink;
    const HauloraReferenceId& m_referenceId;
    // The field numbers of the record so far, in their order.
    std::vector<SeenField> m_seen;
};

} // namespace hl::importexport
