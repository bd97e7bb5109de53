#include "importexport/HauloraInputArchive.h"

#include "importexport/Exception.h"
#include "importexport/HauloraFieldReader.h"
#include "importexport/HauloraInflater.h"
#include "importexport/HauloraMemorySource.h"
#include "importexport/HauloraRecordStore.h"
#include "importexport/HauloraStoringSource.h"
#include "importexport/HauloraStreamSource.h"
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

static_assert(HauloraInputArchive::MaxNesting == HauloraMaxNesting);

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

// A little-endian T from the decompressed stream: "the archive is cut
// short" when it ends first.
template <class T>
T ReadLittle(HauloraInflater& in)
{
    std::vector<std::uint8_t> unused;
    HauloraStreamSource source(in, unused);
    T value {};
    ReadHauloraLittle(source, value);
    return value;
}

// A little-endian T from the file itself.
template <class T>
T ReadLittle(std::istream& in)
{
    std::array<unsigned char, sizeof(T)> bytes {};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        HL_THROW_MESSAGE("the archive cannot be read");
    }
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        HL_THROW_MESSAGE("the archive is cut short");
    }
    return boost::endian::endian_load<T, sizeof(T), boost::endian::order::little>(bytes.data());
}

// The stored objects made for the conversion are given up once there are
// this many: enough to keep the records most others refer to at hand.
constexpr std::size_t HauloraConvertedObjectsKept = 4096;

// The header of an object record.
struct HauloraRecordHeader {
    std::uint32_t size = 0;
    std::uint64_t objectNumber = 0;
    std::uint32_t classNumber = 0;

    // The bytes of fields the size announces.
    std::uint64_t FieldBytes() const { return size > HauloraRecordHeaderSize ? size - HauloraRecordHeaderSize : 0; }
};

// The next record's header; false at the end marker.
bool ReadRecordHeader(HauloraInflater& in, HauloraRecordHeader& header)
{
    header.size = ReadLittle<std::uint32_t>(in);
    if (header.size == 0) {
        return false;
    }
    header.objectNumber = ReadLittle<std::uint64_t>(in);
    header.classNumber = ReadLittle<std::uint32_t>(in);
    return true;
}

// The time the objects read are stamped with: the state manager's once
// Import has given one, the clock's otherwise.
boost::posix_time::ptime HauloraReadTime(const serialization::StateManager* stateManager)
{
    return stateManager != nullptr ? stateManager->GetCurrentTime()
                                   : boost::posix_time::microsec_clock::universal_time();
}

// Adds the fields of a record to a stored object of a snapshot, through the
// adding function that the input archive lends its readers.
class HauloraSnapshotSink {
public:
    using AddFieldFunction = serialization::SnapshotField& (*)(serialization::Snapshot&,
        serialization::SnapshotObject&, const std::string&, serialization::SnapshotField::Type, std::uint64_t,
        const void*);

    HauloraSnapshotSink(
        serialization::Snapshot& snapshot, serialization::SnapshotObject& object, AddFieldFunction addField)
        : m_snapshot(snapshot)
        , m_object(object)
        , m_addField(addField)
    {
    }

    void AddField(const std::string& id, serialization::SnapshotField::Type type, std::uint64_t size, const void* data)
    {
        m_addField(m_snapshot, m_object, id, type, size, data);
    }

private:
    serialization::Snapshot& m_snapshot;
    serialization::SnapshotObject& m_object;
    AddFieldFunction m_addField;
};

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
    const boost::uuids::uuid id = MakeRecordId(objectNumber);
    m_referencedNumbers.emplace(id, objectNumber);
    return id;
}

boost::uuids::uuid HauloraInputArchive::MakeRecordId(std::uint64_t objectNumber) const
{
    return boost::uuids::name_generator_sha1(m_namespace)(std::to_string(objectNumber));
}

void HauloraInputArchive::Open(const std::string& path)
{
    m_inflater.reset();
    m_file = std::ifstream(std::filesystem::u8path(path), std::ios::binary);
    if (!m_file.is_open()) {
        HL_THROW_MESSAGE("the archive cannot be opened");
    }
    std::array<char, HauloraFileMagic.size()> magic {};
    m_file.read(magic.data(), static_cast<std::streamsize>(magic.size()));
    if (m_file.bad()) {
        HL_THROW_MESSAGE("the archive cannot be read");
    }
    if (m_file.gcount() != static_cast<std::streamsize>(magic.size())) {
        HL_THROW_MESSAGE("the archive is cut short");
    }
    if (magic != HauloraFileMagic) {
        HL_THROW_MESSAGE("the file is no Haulora project archive");
    }
    if (ReadLittle<std::uint32_t>(m_file) != HauloraBlockSize) {
        HL_THROW_MESSAGE("the archive's header is damaged: its block size is not the one the format has");
    }
    m_inflater = std::make_unique<HauloraInflater>(m_file);
    std::array<char, HauloraStreamMagic.size()> streamMagic {};
    if (m_inflater->Read(streamMagic.data(), streamMagic.size()) != streamMagic.size()
        || streamMagic != HauloraStreamMagic) {
        HL_THROW_MESSAGE("the archive's header is damaged: its data do not begin as a project's do");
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
    const boost::posix_time::ptime now = HauloraReadTime(m_stateManager);
    // Records of one class mostly hold the same fields: each record's field
    // list takes the size of the last one of its class at once rather than
    // growing field by field.
    std::unordered_map<std::uint32_t, std::size_t> fieldCounts;
    const HauloraReferenceId referenceId = [this](std::uint64_t number) { return MakeObjectId(number); };
    HauloraStreamSource source(*m_inflater, m_buffer);
    HauloraRecordHeader header;
    while (ReadRecordHeader(*m_inflater, header)) {
        serialization::SnapshotObject& object = AddObject(*snapshot, GetClassId(header.classNumber),
            MakeRecordId(header.objectNumber), 1, now, now);
        // A field takes at least one byte of the record, so a short record
        // never reserves more than it can fill.
        std::size_t& fieldCount = fieldCounts[header.classNumber];
        snapshot->ReserveFields(
            object, static_cast<std::size_t>(std::min<std::uint64_t>(fieldCount, header.FieldBytes())));
        HauloraSnapshotSink sink(*snapshot, object, &InputArchive::AddField);
        HauloraFieldReader(source, sink, referenceId).ReadRecordFields(header.size);
        fieldCount = object.GetFieldCount();
    }
    return snapshot;
}

void HauloraInputArchive::ReadRecords()
{
    HL_ASSERT(m_inflater);
    m_records = std::make_unique<HauloraRecordStore>();
    m_snapshot = CreateSnapshot(1);
    m_snapshot->DeferLooseIds();
    m_readTime = HauloraReadTime(m_stateManager);
    // Only the count of fields is kept: references need no ids yet.
    const HauloraReferenceId referenceId = [](std::uint64_t) { return boost::uuids::uuid {}; };
    HauloraStoringSource source(*m_inflater, *m_records);
    HauloraFieldCounter counter;
    HauloraFieldReader reader(source, counter, referenceId);
    HauloraRecordHeader header;
    while (ReadRecordHeader(*m_inflater, header)) {
        m_records->BeginRecord(MakeRecordId(header.objectNumber), header.objectNumber, header.classNumber, header.size);
        source.BeginRecord(header.FieldBytes());
        counter.count = 0;
        reader.ReadRecordFields(header.size);
        m_records->EndRecord(counter.count);
    }
}

serialization::SnapshotObject& HauloraInputArchive::AddRecordObject(
    serialization::Snapshot& snapshot, const HauloraRecord& record)
{
    serialization::SnapshotObject& object
        = AddObject(snapshot, GetClassId(record.classNumber), record.objectId, 1, m_readTime, m_readTime);
    snapshot.ReserveFields(object, record.fieldCount);
    const HauloraReferenceId referenceId = [this](std::uint64_t number) { return GetReferenceId(number); };
    HauloraMemorySource source(record);
    HauloraSnapshotSink sink(snapshot, object, &InputArchive::AddField);
    HauloraFieldReader(source, sink, referenceId).ReadRecordFields(record.size);
    return object;
}

const boost::uuids::uuid& HauloraInputArchive::GetClassId(std::uint32_t classNumber)
{
    auto [found, isNew] = m_classIds.try_emplace(classNumber);
    if (isNew) {
        found->second = boost::uuids::name_generator_sha1(m_namespace)(std::to_string(classNumber));
    }
    return found->second;
}

const boost::uuids::uuid& HauloraInputArchive::GetReferenceId(std::uint64_t objectNumber)
{
    constexpr std::size_t slots = 256;
    if (m_referenceIds.empty()) {
        // Number 0 is the nil id.
        m_referenceIds.resize(slots);
    }
    auto& [number, id] = m_referenceIds[objectNumber % slots];
    if (number != objectNumber) {
        number = objectNumber;
        id = MakeObjectId(objectNumber);
    }
    return id;
}

void HauloraInputArchive::TrimConvertedObjects()
{
    if (m_snapshot != nullptr && m_snapshot->GetObjects().size() >= HauloraConvertedObjectsKept) {
        m_snapshot = CreateSnapshot(1);
        m_snapshot->DeferLooseIds();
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
