#include "serialization/SnapshotField.h"

#include "utils/Exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace hl::serialization {

namespace {

struct TypeInfo {
    SnapshotField::Type type;
    // A literal, so its data ends in a NUL as ToString promises; its length
    // is known, so a reader matching a type attribute measures nothing.
    std::string_view name;
    std::uint64_t size;
};

constexpr std::array<TypeInfo, 19> typeTable{{
    {SnapshotField::FT_NULL, "null", 0},
    {SnapshotField::FT_BOOL, "bool", 1},
    {SnapshotField::FT_UINT8, "uint8", 1},
    {SnapshotField::FT_INT8, "int8", 1},
    {SnapshotField::FT_UINT16, "uint16", 2},
    {SnapshotField::FT_INT16, "int16", 2},
    {SnapshotField::FT_UINT32, "uint32", 4},
    {SnapshotField::FT_INT32, "int32", 4},
    {SnapshotField::FT_UINT64, "uint64", 8},
    {SnapshotField::FT_INT64, "int64", 8},
    {SnapshotField::FT_FLOAT, "float", 4},
    {SnapshotField::FT_DOUBLE, "double", 8},
    {SnapshotField::FT_STRING, "string", 0},
    {SnapshotField::FT_BINARY, "binary", 0},
    {SnapshotField::FT_CONTAINER, "container", 0},
    {SnapshotField::FT_UUID, "uuid", 16},
    {SnapshotField::FT_DATE, "date", 8},
    {SnapshotField::FT_DURATION, "duration", 8},
    {SnapshotField::FT_COLOR, "color", 4},
}};

// The place in the table of every type number below 32, or -1: a type is
// found at once rather than by a walk, for every field read and written.
constexpr std::array<std::int8_t, 32> typeIndex = [] {
    std::array<std::int8_t, 32> index {};
    index.fill(-1);
    for (std::size_t i = 0; i < typeTable.size(); ++i) {
        index[static_cast<std::size_t>(typeTable[i].type)] = static_cast<std::int8_t>(i);
    }
    return index;
}();

// The slot of a type name in nameIndex: from its length, first letter and
// last but one letter, which set the names of the table apart (checked
// below), so a name is found with one comparison.
constexpr std::size_t NameSlot(std::string_view name) noexcept
{
    return (name.size() + static_cast<unsigned char>(name[0])
               + (static_cast<std::size_t>(static_cast<unsigned char>(name[name.size() - 2])) << 4))
        & 63;
}

// The place in the table of the name of each slot, or -1.
constexpr std::array<std::int8_t, 64> nameIndex = [] {
    std::array<std::int8_t, 64> index {};
    index.fill(-1);
    for (std::size_t i = 0; i < typeTable.size(); ++i) {
        index[NameSlot(typeTable[i].name)] = static_cast<std::int8_t>(i);
    }
    return index;
}();

static_assert([] {
    std::size_t named = 0;
    for (const std::int8_t i : nameIndex) {
        named += i >= 0 ? 1 : 0;
    }
    return named == typeTable.size();
}(), "two type names share a slot");

const TypeInfo* FindType(std::int32_t type) noexcept
{
    if (type < 0 || static_cast<std::size_t>(type) >= typeIndex.size() || typeIndex[type] < 0) {
        return nullptr;
    }
    return &typeTable[static_cast<std::size_t>(typeIndex[type])];
}

const TypeInfo& GetTypeInfo(SnapshotField::Type type)
{
    const TypeInfo* info = FindType(type);
    if (info == nullptr) {
        HL_ASSERT(false);
    }
    return *info;
}

} // namespace

// The digest of the id lies in the layout's padding: stored records keep
// their size.
static_assert(sizeof(void*) != 8 || sizeof(SnapshotField) == 32);

SnapshotField::SnapshotField(std::string id, Type type, const std::uint8_t* data, std::uint64_t size)
    : m_id(nullptr)
    , m_type(type)
    , m_ownsId(true)
    , m_idKey(0)
    , m_size(size)
    , m_data(data)
{
    if (id.empty()) {
        HL_THROW_MESSAGE("field id cannot be empty");
    }
    m_id = new std::string(std::move(id));
    m_idKey = MakeIdKey(*m_id);
}

SnapshotField::SnapshotField(BorrowedId, const std::string& id, Type type, const std::uint8_t* data, std::uint64_t size)
    : m_id(&id)
    , m_type(type)
    , m_ownsId(false)
    , m_idKey(MakeIdKey(id))
    , m_size(size)
    , m_data(data)
{
    if (id.empty()) {
        HL_THROW_MESSAGE("field id cannot be empty");
    }
}

SnapshotField::SnapshotField(const SnapshotField& other)
    : m_id(other.m_ownsId ? new std::string(*other.m_id) : other.m_id)
    , m_type(other.m_type)
    , m_ownsId(other.m_ownsId)
    , m_idKey(other.m_idKey)
    , m_size(other.m_size)
    , m_data(other.m_data)
{
}

SnapshotField::SnapshotField(SnapshotField&& other) noexcept
    : m_id(other.m_id)
    , m_type(other.m_type)
    , m_ownsId(other.m_ownsId)
    , m_idKey(other.m_idKey)
    , m_size(other.m_size)
    , m_data(other.m_data)
{
    // The moved-from field still names the id, without owning it.
    other.m_ownsId = false;
}

SnapshotField& SnapshotField::operator=(SnapshotField other) noexcept
{
    std::swap(m_id, other.m_id);
    std::swap(m_type, other.m_type);
    std::swap(m_ownsId, other.m_ownsId);
    std::swap(m_idKey, other.m_idKey);
    std::swap(m_size, other.m_size);
    std::swap(m_data, other.m_data);
    return *this;
}

SnapshotField::~SnapshotField()
{
    if (m_ownsId) {
        delete m_id;
    }
}

void SnapshotField::ShareId(const std::string& id) noexcept
{
    if (m_ownsId) {
        delete m_id;
    }
    m_id = &id;
    m_ownsId = false;
    m_idKey = MakeIdKey(id);
}

void SnapshotField::OwnId()
{
    if (!m_ownsId) {
        m_id = new std::string(*m_id);
        m_ownsId = true;
    }
}

bool SnapshotField::IsValid() const
{
    const std::uint64_t fixedSize = GetSize(m_type); // rejects invalid types
    switch (m_type) {
    case FT_NULL: return m_data == nullptr && m_size == 0;
    case FT_STRING:
    case FT_BINARY: return (m_data == nullptr) == (m_size == 0);
    case FT_CONTAINER: return m_data == nullptr;
    default: return m_data != nullptr && m_size == fixedSize;
    }
}

std::string_view SnapshotField::GetString() const
{
    if (m_type != FT_STRING && m_type != FT_BINARY) {
        HL_THROW_MESSAGE("not a string");
    }
    if (m_data == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(m_data), static_cast<std::size_t>(m_size)};
}

std::uint64_t SnapshotField::GetSize(Type type)
{
    return GetTypeInfo(type).size;
}

const char* SnapshotField::ToString(Type type)
{
    return GetTypeInfo(type).name.data();
}

SnapshotField::Type SnapshotField::FromString(std::string_view text)
{
    // Every name has two letters at least.
    if (text.size() >= 2) {
        const std::int8_t index = nameIndex[NameSlot(text)];
        if (index >= 0 && typeTable[static_cast<std::size_t>(index)].name == text) {
            return typeTable[static_cast<std::size_t>(index)].type;
        }
    }
    HL_ASSERT(false);
    return FT_NULL;
}

bool SnapshotField::IsValidType(std::int32_t type) noexcept
{
    return FindType(type) != nullptr;
}

bool operator==(const SnapshotField& a, const SnapshotField& b)
{
    if (a.m_idKey != b.m_idKey || (a.m_id != b.m_id && *a.m_id != *b.m_id) || a.m_type != b.m_type
        || a.m_size != b.m_size) {
        return false;
    }
    if (a.m_data == nullptr || b.m_data == nullptr) {
        return a.m_data == b.m_data;
    }
    return std::memcmp(a.m_data, b.m_data, static_cast<std::size_t>(a.m_size)) == 0;
}

} // namespace hl::serialization
