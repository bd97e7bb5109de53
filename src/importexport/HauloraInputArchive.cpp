#include "importexport/HauloraInputArchive.h"

#include "importexport/Exception.h"
#include "importexport/HauloraInflater.h"
#include "serialization/Memento.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StateManager.h"
#include "utils/Exception.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/endian/conversion.hpp>
#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/random_generator.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace hl::importexport {

namespace {

// "KORVEX's ArchiveDriver File", 0x1A, NUL.
constexpr std::array<char, 29> HauloraFileMagic = {'K', 'O', 'R', 'V', 'E', 'X', '\'', 's', ' ', 'A', 'r', 'c', 'h',
    'i', 'v', 'e', 'D', 'r', 'i', 'v', 'e', 'r', ' ', 'F', 'i', 'l', 'e', '\x1A', '\0'};
// "KORVEX File", 0x1A, NUL.
constexpr std::array<char, 13> HauloraStreamMagic = {
    'K', 'O', 'R', 'V', 'E', 'X', ' ', 'F', 'i', 'l', 'e', '\x1A', '\0'};
constexpr std::uint32_t HauloraBlockSize = 4096;
constexpr std::uint32_t HauloraFormatVersion = 2051;
constexpr std::uint32_t HauloraFormatRevision = 81005;
// Record size, object number and class number.
constexpr std::uint64_t HauloraRecordHeaderSize = 16;

// A little-endian T from the decompressed stream: "eof" when it ends first.
template <class T>
std::uint64_t ReadLittle(HauloraInflater& in, T& value)
{
    std::array<unsigned char, sizeof(T)> bytes {};
    if (in.Read(bytes.data(), bytes.size()) != bytes.size()) {
        HL_THROW_MESSAGE("eof");
    }
    value = boost::endian::endian_load<T, sizeof(T), boost::endian::order::little>(bytes.data());
    return sizeof(T);
}

template <class T>
T ReadLittle(HauloraInflater& in)
{
    T value {};
    ReadLittle(in, value);
    return value;
}

// A little-endian T from the file itself.
template <class T>
T ReadLittle(std::istream& in)
{
    std::array<unsigned char, sizeof(T)> bytes {};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        HL_THROW_MESSAGE("read error");
    }
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        HL_THROW_MESSAGE("eof");
    }
    return boost::endian::endian_load<T, sizeof(T), boost::endian::order::little>(bytes.data());
}

// The payload width of a fixed-size code; 0 for the codes followed by a
// length word.
std::uint64_t HauloraFixedWidth(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3: return 1;
    case 4:
    case 5: return 2;
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 17: return 4;
    case 10:
    case 11:
    case 13:
    case 24: return 8;
    default: return 0;
    }
}

std::string HauloraElementId(const std::string& id, std::uint64_t index)
{
    std::string element;
    element.reserve(id.size() + 22);
    element += id;
    element += '[';
    element += std::to_string(index);
    element += ']';
    return element;
}

// What the record has left after consumed of its bytes were read.
std::uint64_t HauloraBytesLeft(std::uint64_t bytesLeft, std::uint64_t consumed)
{
    return consumed < bytesLeft ? bytesLeft - consumed : 0;
}

} // namespace

HauloraInputArchive::HauloraInputArchive(const std::string& path)
    : m_path(path)
    , m_namespace(boost::uuids::random_generator()())
{
}

HauloraInputArchive::~HauloraInputArchive() = default;

boost::uuids::uuid HauloraInputArchive::MakeClassId(int classNumber) const
{
    return boost::uuids::name_generator_sha1(m_namespace)(std::to_string(classNumber));
}

boost::uuids::uuid HauloraInputArchive::MakeObjectId(std::uint64_t objectNumber) const
{
    if (objectNumber == 0) {
        return boost::uuids::uuid {};
    }
    return boost::uuids::name_generator_sha1(m_namespace)(std::to_string(objectNumber));
}

void HauloraInputArchive::Open(const std::string& path)
{
    m_inflater.reset();
    m_file = std::ifstream(std::filesystem::u8path(path), std::ios::binary);
    if (!m_file.is_open()) {
        HL_THROW_MESSAGE("unable to open file");
    }
    std::array<char, HauloraFileMagic.size()> magic {};
    m_file.read(magic.data(), static_cast<std::streamsize>(magic.size()));
    if (m_file.bad() || m_file.gcount() != static_cast<std::streamsize>(magic.size())) {
        HL_THROW_MESSAGE("read error");
    }
    if (magic != HauloraFileMagic) {
        HL_THROW_MESSAGE("invalid format");
    }
    if (ReadLittle<std::uint32_t>(m_file) != HauloraBlockSize) {
        HL_THROW_MESSAGE("invalid format");
    }
    m_inflater = std::make_unique<HauloraInflater>(m_file);
    std::array<char, HauloraStreamMagic.size()> streamMagic {};
    if (m_inflater->Read(streamMagic.data(), streamMagic.size()) != streamMagic.size()
        || streamMagic != HauloraStreamMagic) {
        HL_THROW_MESSAGE("invalid format");
    }
    const auto version = ReadLittle<std::uint32_t>(*m_inflater);
    if (version != HauloraFormatVersion) {
        HL_THROW(Exception(ExceptionCode::INVALID_FILE_VERSION));
    }
    const auto revision = ReadLittle<std::uint32_t>(*m_inflater);
    if (revision != HauloraFormatRevision) {
        HL_THROW(Exception(ExceptionCode::INVALID_FILE_VERSION));
    }
}

std::unique_ptr<serialization::Snapshot> HauloraInputArchive::ReadSnapshot(std::uint64_t /*size*/)
{
    HL_ASSERT(m_inflater);
    std::unique_ptr<serialization::Snapshot> snapshot = CreateSnapshot(1);
    // Every object read is loose: the ids are worked out once, if ever needed.
    snapshot->DeferLooseIds();
    m_objectNumbers.clear();
    const boost::posix_time::ptime now = m_stateManager != nullptr
        ? m_stateManager->GetCurrentTime()
        : boost::posix_time::microsec_clock::universal_time();
    // Records of one class mostly hold the same fields: the id of the class
    // is derived once, and each record's field list takes the size of the
    // last one of its class at once rather than growing field by field.
    struct ClassSeen {
        boost::uuids::uuid id;
        std::size_t fieldCount = 0;
    };
    std::unordered_map<std::uint32_t, ClassSeen> classes;
    for (;;) {
        const auto recordSize = ReadLittle<std::uint32_t>(*m_inflater);
        if (recordSize == 0) {
            break;
        }
        const auto objectNumber = ReadLittle<std::uint64_t>(*m_inflater);
        const auto classNumber = ReadLittle<std::uint32_t>(*m_inflater);
        auto [seen, isNew] = classes.try_emplace(classNumber);
        if (isNew) {
            seen->second.id = boost::uuids::name_generator_sha1(m_namespace)(std::to_string(classNumber));
        }
        const boost::uuids::uuid objectId = boost::uuids::name_generator_sha1(m_namespace)(std::to_string(objectNumber));
        serialization::SnapshotObject& object = AddObject(*snapshot, seen->second.id, objectId, 1, now, now);
        m_objectNumbers.emplace(objectId, objectNumber);
        // A field takes at least one byte of the record, so a short record
        // never reserves more than it can fill.
        std::uint64_t count = HauloraRecordHeaderSize;
        snapshot->ReserveFields(object,
            static_cast<std::size_t>(std::min<std::uint64_t>(
                seen->second.fieldCount, HauloraBytesLeft(recordSize, count))));
        while (count < recordSize) {
            std::string id;
            int type = 0;
            count += ReadField(*snapshot, object, id, type, recordSize - count, 0);
        }
        seen->second.fieldCount = object.GetFieldCount();
    }
    return snapshot;
}

void HauloraInputArchive::ReadPayload(std::uint64_t length)
{
    // Grown as the bytes arrive: a length that the record allows but the
    // file does not hold costs no more than the bytes that are there.
    constexpr std::uint64_t step = 1u << 20;
    m_buffer.clear();
    while (m_buffer.size() < length) {
        const std::size_t have = m_buffer.size();
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(length - have, step));
        m_buffer.resize(have + chunk);
        if (m_inflater->Read(m_buffer.data() + have, chunk) != chunk) {
            HL_THROW_MESSAGE("eof");
        }
    }
}

std::uint64_t HauloraInputArchive::ReadField(serialization::Snapshot& snapshot,
    serialization::SnapshotObject& object, std::string& id, int& type, std::uint64_t bytesLeft, int depth)
{
    HauloraInflater& in = *m_inflater;
    std::uint64_t consumed = 0;
    if (id.empty()) {
        std::uint32_t number = 0;
        consumed += ReadLittle(in, number);
        id = std::to_string(number);
        if (object.GetField(id) != nullptr) {
            id += '*';
        }
    }
    if (id.empty()) {
        HL_THROW_MESSAGE("!id.empty()");
    }
    if (type == 0) {
        std::int8_t code = 0;
        consumed += ReadLittle(in, code);
        type = code;
        if (type == 0) {
            HL_THROW_MESSAGE("type");
        }
    }
    std::uint64_t width = HauloraFixedWidth(type);
    if (width == 0) {
        std::uint32_t length = 0;
        consumed += ReadLittle(in, length);
        width = length;
        // Every byte or element a length word announces must lie in the record.
        if (width > HauloraBytesLeft(bytesLeft, consumed)) {
            HL_THROW_MESSAGE("eof");
        }
    }
    if (type == 8) {
        type = 6;
    } else if (type == 9) {
        type = 7;
    } else if (type == 18) {
        type = 17;
    }

    const auto addContainer = [&](const std::string& fieldId, std::uint64_t size) {
        AddField(snapshot, object, fieldId, serialization::SnapshotField::FT_CONTAINER, size, nullptr);
    };
    const auto readElement = [&](std::string elementId, int& elementType) {
        consumed += ReadField(snapshot, object, elementId, elementType, HauloraBytesLeft(bytesLeft, consumed), depth + 1);
    };
    const auto enterContainer = [&] {
        if (depth >= MaxNesting) {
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
        if (in.Read(bytes.data(), width) != width) {
            HL_THROW_MESSAGE("eof");
        }
        AddField(snapshot, object, id, static_cast<serialization::SnapshotField::Type>(type), width, bytes.data());
        return consumed + width;
    }
    case 15:
    case 16:
    case 17: {
        ReadPayload(width);
        // A string's last byte is its terminating NUL.
        const std::uint64_t size = type == 15 && width > 0 ? width - 1 : width;
        AddField(snapshot, object, id, static_cast<serialization::SnapshotField::Type>(type), size,
            size > 0 ? m_buffer.data() : nullptr);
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
        consumed += ReadLittle(in, number);
        const boost::uuids::uuid reference = MakeObjectId(number);
        AddField(snapshot, object, id, serialization::SnapshotField::FT_UUID, reference.size(), reference.data);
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
        if (in.Skip(width) != width) {
            HL_THROW_MESSAGE("eof");
        }
        return consumed + width;
    }
}

serialization::Color HauloraInputArchive::ToColor(std::uint32_t color)
{
    const std::uint32_t red = color & 0xFFu;
    const std::uint32_t green = (color >> 8) & 0xFFu;
    const std::uint32_t blue = (color >> 16) & 0xFFu;
    return serialization::Color(0xFF000000u | red << 16 | green << 8 | blue);
}

} // namespace hl::importexport
