#include "serialization/XmlInputArchive.h"

#include "serialization/ChildPlaces.h"
#include "serialization/Memento.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"
#include "utils/StringConversion.h"

#include <boost/container_hash/hash.hpp>
#include <boost/format.hpp>
#include <boost/uuid/uuid.hpp>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {

namespace {

constexpr std::size_t kChunkSize = 1024;
// The int that XML_Parse takes bounds a chunk.
constexpr std::size_t kMaxChunkSize = std::size_t{1} << 30;

// What the snapshot holds for an object and for a field besides its id and
// data (table entries, the object's field table, allocator overhead), a
// little above what was measured; and the cost of an id too long for the
// string's own buffer, which the field and its table entry keep once each.
constexpr std::uint64_t kObjectMemory = 256;
constexpr std::uint64_t kFieldMemory = 160;
std::uint64_t IdMemory(std::size_t length)
{
    return length > 15 ? 2 * (static_cast<std::uint64_t>(length) + 48) : 0;
}

// The most fields room is made for ahead of an object's first field: the
// room an object of few fields may leave unused stays small (512 bytes,
// well inside the memory bound beside the shortest text of an object).
constexpr std::size_t kMaxReservedFields = 64;

// The value of an attribute in expat's name/value list, or null.
const char* FindAttribute(const XML_Char** attributes, const char* name)
{
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        if (std::strcmp(a[0], name) == 0) {
            return a[1];
        }
    }
    return nullptr;
}

// The attributes of an object element; null where absent.
struct ObjectAttributes {
    const char* classId = nullptr;
    const char* objectId = nullptr;
    const char* version = nullptr;
    const char* creationTime = nullptr;
    const char* modificationTime = nullptr;
};

void FindObjectAttributes(const XML_Char** attributes, ObjectAttributes& found)
{
    static constexpr std::pair<const char*, const char* ObjectAttributes::*> names[] = {
        {"classId", &ObjectAttributes::classId},
        {"objectId", &ObjectAttributes::objectId},
        {"version", &ObjectAttributes::version},
        {"creationTime", &ObjectAttributes::creationTime},
        {"modificationTime", &ObjectAttributes::modificationTime},
    };
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        for (const auto& [name, member] : names) {
            if (a[0][0] == name[0] && std::strcmp(a[0], name) == 0) {
                found.*member = a[1];
                break;
            }
        }
    }
}

// The type and encoding attributes of a field element; null where absent.
void FindFieldAttributes(const XML_Char** attributes, const char*& type, const char*& encoding)
{
    for (const XML_Char** a = attributes; a[0]; a += 2) {
        const char* name = a[0];
        if (name[0] == 't' && std::strcmp(name, "type") == 0) {
            type = a[1];
        } else if (name[0] == 'e' && std::strcmp(name, "encoding") == 0) {
            encoding = a[1];
        }
    }
}

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// A "childIndex" that is the object's place among the "children" of the
// object listing it is read as null, which is what such a number is stored
// as (see XmlOutputArchive): the stored state of an object just read then
// equals the one its first store makes. Any other number is kept as read.
void NullChildNumbersAtTheirPlaces(Snapshot& snapshot)
{
    ForEachListedChild(snapshot, [&snapshot](const boost::uuids::uuid& childId, std::uint64_t place) {
        SnapshotObject* child = snapshot.FindObject(childId);
        SnapshotField* number = child ? child->GetField(ChildNumberFieldId()) : nullptr;
        if (number && number->GetType() == SnapshotField::FT_INT32 && number->IsValid()
            && static_cast<std::uint64_t>(ReadValue<std::int32_t>(*number)) == place) {
            snapshot.SetField(*number, SnapshotField::FT_NULL, nullptr, 0);
        }
    });
}

} // namespace

struct XmlInputArchive::ParseData {
    enum State : std::int32_t { START = 0, ARCHIVE = 1, OBJECT = 2, FIELD = 3 };

    struct OpenField {
        SnapshotField* field;
        // A string whose bytes are written as Base64 (encoding="base64").
        bool base64;
    };

    ParseData()
        : parser(XML_ParserCreate(nullptr))
    {
        if (!parser) {
            throw std::bad_alloc();
        }
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), &ParseData::StartElement, &ParseData::EndElement);
        XML_SetCharacterDataHandler(parser.get(), &ParseData::CharacterData);
    }

    static void XMLCALL StartElement(void* userData, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL EndElement(void* userData, const XML_Char* name);
    static void XMLCALL CharacterData(void* userData, const XML_Char* text, int length);

    void OnStartElement(const XML_Char* name, const XML_Char** attributes);
    void OnEndElement();
    void Fail();
    void ChargeMemory(std::uint64_t bytes);

    std::unique_ptr<Snapshot> snapshot;
    SnapshotObject* object = nullptr;
    std::string text;
    std::vector<std::uint8_t> buffer;
    std::vector<State> stateStack{START};
    std::vector<OpenField> fieldStack;
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser;
    std::exception_ptr exception;
    // Reused for every field id.
    std::string id;
    // Callbacks during the current chunk.
    std::size_t callbacks = 0;
    // An estimate of the memory the snapshot holds so far.
    std::uint64_t memory = 0;
    // The bytes parsed when ChargeMemory last asked the parser.
    std::uint64_t bytesRead = 0;
    // What the last object of each class was read with: objects of one
    // class mostly have as many fields, and room for them at once spares the
    // field list a new allocation for every field; and they mostly have the
    // same fields in the same order, so that the last object is the model
    // the next one follows (Snapshot::AddFollowingField).
    struct ClassRecord {
        std::size_t fieldCount = 0;
        const SnapshotObject* last = nullptr;
    };
    std::unordered_map<boost::uuids::uuid, ClassRecord, boost::hash<boost::uuids::uuid>> classes;
    ClassRecord* objectClass = nullptr;
    // The model of the current object and how many of its fields follow it.
    const SnapshotObject* model = nullptr;
    std::size_t followed = 0;
};

void XMLCALL XmlInputArchive::ParseData::StartElement(
    void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& data = *static_cast<ParseData*>(userData);
    ++data.callbacks;
    // expat may still report the end of an empty element after a stop.
    if (data.exception) {
        return;
    }
    try {
        data.OnStartElement(name, attributes);
    } catch (...) {
        data.Fail();
    }
}

void XMLCALL XmlInputArchive::ParseData::EndElement(void* userData, const XML_Char* /*name*/)
{
    auto& data = *static_cast<ParseData*>(userData);
    ++data.callbacks;
    if (data.exception) {
        return;
    }
    try {
        data.OnEndElement();
    } catch (...) {
        data.Fail();
    }
}

void XMLCALL XmlInputArchive::ParseData::CharacterData(void* userData, const XML_Char* text, int length)
{
    auto& data = *static_cast<ParseData*>(userData);
    ++data.callbacks;
    if (data.exception) {
        return;
    }
    try {
        if (data.stateStack.back() == FIELD) {
            data.text.append(text, static_cast<std::size_t>(length));
        }
    } catch (...) {
        data.Fail();
    }
}

void XmlInputArchive::ParseData::Fail()
{
    exception = std::current_exception();
    XML_StopParser(parser.get(), XML_FALSE);
}

void XmlInputArchive::ParseData::ChargeMemory(std::uint64_t bytes)
{
    memory += bytes;
    // Every element of a container repeats the ids of all containers around
    // it, so a small file of deeply nested elements could claim memory far
    // beyond its size. What a writer produces stays well inside the bound:
    // its indentation grows with the nesting as the ids do.
    // The position only grows, so the bound at the last position asked for
    // holds now as well; the parser is asked again only beyond it.
    if (memory <= MaxMemoryPerByte * bytesRead + MemoryAllowance) {
        return;
    }
    const XML_Index position = XML_GetCurrentByteIndex(parser.get());
    bytesRead = position > 0 ? static_cast<std::uint64_t>(position) : 0;
    if (memory > MaxMemoryPerByte * bytesRead + MemoryAllowance) {
        HL_THROW_MESSAGE((boost::format("archive needs too much memory for its size (at line %1%)")
            % XML_GetCurrentLineNumber(parser.get()))
                             .str());
    }
}

void XmlInputArchive::ParseData::OnStartElement(const XML_Char* name, const XML_Char** attributes)
{
    switch (stateStack.back()) {
    case START: {
        // The root element's name is not checked.
        const char* version = FindAttribute(attributes, "libraryVersion");
        snapshot = CreateSnapshot(version ? utils::FromString<int>(version) : 1);
        stateStack.push_back(ARCHIVE);
        break;
    }
    case ARCHIVE: {
        // The class comes from the class id, not from the element name.
        boost::uuids::uuid classId{};
        boost::uuids::uuid objectId{};
        std::int32_t version = -1;
        boost::posix_time::ptime creationTime;
        boost::posix_time::ptime modificationTime;
        // One walk over the attributes for all five (expat refuses an
        // attribute given twice); they are read in this order, whatever
        // order the file gives them in.
        ObjectAttributes found;
        FindObjectAttributes(attributes, found);
        if (found.classId != nullptr) {
            classId = ParseUuid(found.classId);
        }
        if (found.objectId != nullptr) {
            objectId = ParseUuid(found.objectId);
        }
        if (found.version != nullptr) {
            version = utils::FromString<int>(found.version);
        }
        if (found.creationTime != nullptr) {
            creationTime = ParseDate(found.creationTime);
        }
        if (found.modificationTime != nullptr) {
            modificationTime = ParseDate(found.modificationTime);
        }
        ChargeMemory(kObjectMemory);
        object = &AddObject(*snapshot, classId, objectId, version, creationTime, modificationTime);
        objectClass = &classes[classId];
        if (objectClass->fieldCount != 0) {
            snapshot->ReserveFields(*object, std::min(objectClass->fieldCount, kMaxReservedFields));
        }
        model = objectClass->last;
        followed = 0;
        stateStack.push_back(OBJECT);
        break;
    }
    case OBJECT:
    case FIELD: {
        if (fieldStack.size() >= MaxFieldDepth) {
            HL_THROW_MESSAGE((boost::format("fields nested too deeply (at line %1%)")
                % XML_GetCurrentLineNumber(parser.get()))
                                 .str());
        }
        std::string_view fieldId;
        if (!fieldStack.empty()) {
            // An element of the innermost open field: its id follows from
            // its position, whatever the element is named.
            const SnapshotField& parent = *fieldStack.back().field;
            AssignIndexedFieldId(id, parent.GetId(), parent.GetSize());
            fieldId = id;
        } else {
            fieldId = name;
            if (!fieldId.empty() && fieldId.front() == '_') {
                fieldId.remove_prefix(1);
            }
        }
        const char* typeName = nullptr;
        const char* encoding = nullptr;
        FindFieldAttributes(attributes, typeName, encoding);
        const SnapshotField::Type type = typeName ? SnapshotField::FromString(typeName) : SnapshotField::FT_STRING;
        bool base64 = false;
        if (encoding != nullptr) {
            if (std::strcmp(encoding, "base64") != 0 || type != SnapshotField::FT_STRING) {
                HL_THROW_MESSAGE((boost::format("invalid field encoding (%1%)") % encoding).str());
            }
            base64 = true;
        }
        text.clear();
        ChargeMemory(kFieldMemory + IdMemory(fieldId.size()));
        SnapshotField& field = AddFollowingField(*snapshot, *object, model, followed, fieldId, type);
        fieldStack.push_back({&field, base64});
        stateStack.push_back(FIELD);
        break;
    }
    }
}

void XmlInputArchive::ParseData::OnEndElement()
{
    switch (stateStack.back()) {
    case START:
        HL_ASSERT(false);
        break;
    case ARCHIVE:
        break;
    case OBJECT:
        objectClass->fieldCount = object->GetFieldCount();
        objectClass->last = object;
        break;
    case FIELD: {
        HL_ASSERT(!fieldStack.empty());
        const OpenField open = fieldStack.back();
        fieldStack.pop_back();
        if (!fieldStack.empty()) {
            // The parent counts its elements, whatever type its tag named.
            SnapshotField& parent = *fieldStack.back().field;
            SetField(*snapshot, parent, SnapshotField::FT_CONTAINER, nullptr, parent.GetSize() + 1);
        }
        SnapshotField& field = *open.field;
        if (field.GetSize() == 0 && field.GetType() != SnapshotField::FT_CONTAINER) {
            const SnapshotField::Type type = field.GetType();
            // The bytes of a plain string or null field are the text itself:
            // they go into the snapshot without a copy on the way.
            const bool asText = !open.base64 && (type == SnapshotField::FT_STRING || type == SnapshotField::FT_NULL);
            const auto [bytes, length] = asText
                ? std::pair<const std::uint8_t*, std::uint64_t>(
                    reinterpret_cast<const std::uint8_t*>(text.data()), text.size())
                : CopyParsedBuffer(buffer, text, open.base64 ? SnapshotField::FT_BINARY : type);
            ChargeMemory(length);
            SetField(*snapshot, field, type, length ? bytes : nullptr, length);
        }
        break;
    }
    }
    stateStack.pop_back();
}

XmlInputArchive::XmlInputArchive(std::istream& stream)
    : m_stream(stream)
{
}

std::unique_ptr<Snapshot> XmlInputArchive::ReadSnapshot(std::uint64_t size)
{
    utils::ProgressScope progress(size);
    ParseData data;

    // The bytes are read straight into expat's own buffer: no copy of them
    // is made on the way.
    // expat rescans a token that a chunk leaves unfinished from its start on
    // every call, so a long text, attribute or comment read in chunks of
    // fixed size would cost time quadratic in its length. While no callback
    // comes, the chunk doubles; the first callback brings it back.
    std::size_t chunkSize = kChunkSize;
    for (bool final = false; !final;) {
        void* chunk = XML_GetBuffer(data.parser.get(), static_cast<int>(chunkSize));
        if (chunk == nullptr) {
            throw std::bad_alloc();
        }
        m_stream.read(static_cast<char*>(chunk), static_cast<std::streamsize>(chunkSize));
        const std::streamsize count = m_stream.gcount();
        if (m_stream.bad() || (m_stream.fail() && !m_stream.eof())) {
            HL_THROW_MESSAGE("read error");
        }
        progress.Advance(static_cast<std::uint64_t>(count));
        final = m_stream.peek() == std::istream::traits_type::eof();
        if (m_stream.bad()) {
            HL_THROW_MESSAGE("read error");
        }
        if (XML_ParseBuffer(data.parser.get(), static_cast<int>(count), final) == XML_STATUS_ERROR) {
            if (data.exception) {
                std::rethrow_exception(data.exception);
            }
            HL_THROW_MESSAGE((boost::format("XML parse error (%1% at line %2%)")
                % XML_ErrorString(XML_GetErrorCode(data.parser.get()))
                % XML_GetCurrentLineNumber(data.parser.get()))
                                 .str());
        }
        if (data.callbacks != 0) {
            chunkSize = kChunkSize;
        } else if (chunkSize < kMaxChunkSize) {
            chunkSize *= 2;
        }
        data.callbacks = 0;
    }
    HL_ASSERT(data.stateStack.size() == 1 && data.stateStack.back() == ParseData::START);
    HL_ASSERT(data.snapshot != nullptr);
    NullChildNumbersAtTheirPlaces(*data.snapshot);
    return std::move(data.snapshot);
}

} // namespace hl::serialization
