#include "serialization/SnapshotObject.h"

#include "serialization/ByteArena.h"
#include "serialization/Exception.h"
#include "serialization/FieldPlaceHint.h"
#include "serialization/FieldValue.h"
#include "serialization/SnapshotFieldIndex.h"
#include "utils/Prefetch.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace hl::serialization {

SnapshotObject::SnapshotObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId,
    std::int32_t version, const boost::posix_time::ptime& creationTime,
    const boost::posix_time::ptime& modificationTime)
    : m_classId(classId)
    , m_objectId(objectId)
    , m_version(version)
    , m_creationTime(creationTime)
    , m_modificationTime(modificationTime)
{
    if (classId.is_nil()) {
        HL_THROW_MESSAGE("class id cannot be null");
    }
    if (objectId.is_nil()) {
        HL_THROW_MESSAGE("object id cannot be null");
    }
    // Raw tick counts, special values included.
    if (ToTicks(modificationTime) < ToTicks(creationTime)) {
        HL_THROW_MESSAGE("mtime is before ctime");
    }
}

namespace {

// Up to this many fields an id is found by walking them; beyond, by an index.
constexpr std::size_t maxUnindexedFields = 64;

// The searches of FindField, standing where the object's own hint
// (m_nextField) left them (see FieldPlaceHint).
struct FindFieldSearch;

// Whether the field id is "<prefix><index>]", the prefix ending in '['.
bool IsElementId(const std::string& fieldId, std::string_view prefix, std::uint64_t index) noexcept
{
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), index);
    if (error != std::errc()) {
        return false;
    }
    const auto length = static_cast<std::size_t>(end - digits);
    return fieldId.size() == prefix.size() + length + 1 && fieldId.back() == ']'
        && std::memcmp(fieldId.data() + prefix.size(), digits, length) == 0
        && std::string_view(fieldId).substr(0, prefix.size()) == prefix;
}

// Appends the id an element field holds, when it is a stored object id.
bool ReadElementId(const SnapshotField* element, std::vector<boost::uuids::uuid>& ids)
{
    if (element == nullptr || element->GetType() != SnapshotField::FT_UUID
        || element->GetSize() != sizeof(boost::uuids::uuid)) {
        return false;
    }
    ids.push_back(ReadValue<boost::uuids::uuid>(*element));
    return true;
}

} // namespace

SnapshotObject::SnapshotObject(const SnapshotObject& other)
    : m_classId(other.m_classId)
    , m_objectId(other.m_objectId)
    , m_version(other.m_version)
    , m_creationTime(other.m_creationTime)
    , m_modificationTime(other.m_modificationTime)
{
    m_shared = other.m_shared;
    m_keyMask = other.m_keyMask;
    m_wholeStore = other.m_wholeStore;
    if (other.m_recordsShared) {
        m_recordsShared = true;
        ShareIndexOf(other);
        return;
    }
    m_fields.reserve(other.m_fields.size());
    try {
        for (const SnapshotField* field : other.m_fields) {
            SnapshotField copy(*field);
            copy.OwnId();
            PlaceField(std::move(copy), nullptr);
        }
    } catch (...) {
        DestroyFields();
        throw;
    }
    ShareIndexOf(other);
}

void SnapshotObject::ResetIndex() noexcept
{
    SnapshotFieldIndex::Release(m_index.exchange(nullptr, std::memory_order_acq_rel));
}

void SnapshotObject::ShareIndexOf(const SnapshotObject& other) noexcept
{
    SnapshotFieldIndex* index = other.m_index.load(std::memory_order_acquire);
    if (index == nullptr || index->GetCount() != GetFieldCount()) {
        return;
    }
    ResetIndex();
    m_index.store(index->Share(), std::memory_order_release);
}

SnapshotObject::SnapshotObject(SnapshotObject&& other) noexcept
    : m_classId(other.m_classId)
    , m_objectId(other.m_objectId)
    , m_fields(std::move(other.m_fields))
    , m_arena(other.m_arena)
    , m_shared(std::move(other.m_shared))
    , m_recordsShared(other.m_recordsShared)
    , m_wholeStore(other.m_wholeStore)
    , m_index(other.m_index.exchange(nullptr, std::memory_order_acq_rel))
    , m_version(other.m_version)
    , m_keyMask(other.m_keyMask)
    , m_creationTime(other.m_creationTime)
    , m_modificationTime(other.m_modificationTime)
{
    other.m_fields.clear();
    other.m_recordsShared = false;
    other.m_wholeStore = false;
    other.m_keyMask = 0;
}

SnapshotObject& SnapshotObject::operator=(SnapshotObject other) noexcept
{
    std::swap(m_classId, other.m_classId);
    std::swap(m_objectId, other.m_objectId);
    m_fields.swap(other.m_fields);
    std::swap(m_arena, other.m_arena);
    m_shared.swap(other.m_shared);
    std::swap(m_recordsShared, other.m_recordsShared);
    std::swap(m_wholeStore, other.m_wholeStore);
    std::swap(m_keyMask, other.m_keyMask);
    other.m_index.store(m_index.exchange(other.m_index.load(std::memory_order_acquire), std::memory_order_acq_rel),
        std::memory_order_release);
    std::swap(m_version, other.m_version);
    std::swap(m_creationTime, other.m_creationTime);
    std::swap(m_modificationTime, other.m_modificationTime);
    return *this;
}

SnapshotObject::~SnapshotObject()
{
    DestroyFields();
}

void SnapshotObject::DestroyFields() noexcept
{
    ResetIndex();
    // Fields in a pool name their snapshot's ids and own nothing: the pool
    // frees their bytes when its snapshot goes.
    if (m_arena == nullptr) {
        for (SnapshotField* field : m_fields) {
            delete field;
        }
    }
    m_fields.clear();
    m_shared.reset();
    m_recordsShared = false;
    m_keyMask = 0;
}

void SnapshotObject::Unshare()
{
    // Called before every change of a field.
    m_wholeStore = false;
    if (!m_recordsShared) {
        return;
    }
    // Fields of a pool would name bytes the pool does not own: the heap
    // records leave the bytes where they are, and the table keeps them.
    FieldPointers fields;
    fields.reserve(m_shared->fields.size());
    try {
        for (const SnapshotField* field : m_shared->fields) {
            auto copy = std::make_unique<SnapshotField>(*field);
            copy->OwnId();
            fields.push_back(copy.release());
        }
    } catch (...) {
        for (SnapshotField* field : fields) {
            delete field;
        }
        throw;
    }
    if (m_arena == nullptr) {
        for (SnapshotField* field : m_fields) {
            delete field;
        }
    }
    // The same ids in the same order: the index stays.
    m_fields.swap(fields);
    m_arena = nullptr;
    m_recordsShared = false;
}

void SnapshotObject::TakeSharedFields(std::shared_ptr<const SharedFieldTable> table) noexcept
{
    std::uint32_t keyMask = 0;
    for (const SnapshotField* field : table->fields) {
        keyMask |= KeyBit(field->GetIdKey());
    }
    NameSharedFields(std::move(table), keyMask);
}

void SnapshotObject::TakeSharedFields(
    std::shared_ptr<const SharedFieldTable> table, const SnapshotObject& earlier) noexcept
{
    // The records earlier holds at the same places have ids in its mask.
    const FieldPointers& before = earlier.GetRecords();
    std::uint32_t keyMask = earlier.m_keyMask;
    for (std::size_t i = 0; i < table->fields.size(); ++i) {
        if (i >= before.size() || before[i] != table->fields[i]) {
            keyMask |= KeyBit(table->fields[i]->GetIdKey());
        }
    }
    NameSharedFields(std::move(table), keyMask);
}

void SnapshotObject::NameSharedFields(std::shared_ptr<const SharedFieldTable> table, std::uint32_t keyMask) noexcept
{
    DestroyFields();
    FieldPointers().swap(m_fields);
    m_arena = nullptr;
    m_shared = std::move(table);
    m_recordsShared = true;
    m_keyMask = keyMask;
}

std::optional<SnapshotObject> SnapshotObject::FindWholeStore() const
{
    if (!m_recordsShared || !m_shared->whole) {
        return std::nullopt;
    }
    std::optional<SnapshotObject> whole(std::in_place, *this);
    whole->TakeSharedFields(m_shared->whole);
    whole->m_wholeStore = true;
    return whole;
}

bool SnapshotObject::HasFieldIdsWithin(const SnapshotObject& other) const
{
    const FieldPointers& mine = GetRecords();
    const FieldPointers& theirs = other.GetRecords();
    if (mine.size() > theirs.size()) {
        return false;
    }
    // Both mostly hold the fields of one class in one order, and kept
    // fields are the same records.
    std::size_t next = 0;
    for (const SnapshotField* field : mine) {
        if (next < theirs.size()
            && (theirs[next] == field || &theirs[next]->GetId() == &field->GetId()
                || theirs[next]->GetId() == field->GetId())) {
            ++next;
            continue;
        }
        if (other.FindField(field->GetId()) == nullptr) {
            return false;
        }
    }
    return true;
}

bool SnapshotObject::ReadReferenceIds(const std::string& containerId, std::vector<boost::uuids::uuid>& ids) const
{
    const SnapshotField* container = GetField(containerId);
    if (container == nullptr || container->GetType() != SnapshotField::FT_CONTAINER
        || container->GetSize() > GetFieldCount()) {
        return false;
    }
    const auto count = static_cast<std::size_t>(container->GetSize());
    ids.reserve(ids.size() + count);
    // The elements mostly follow their container in their order, as a store
    // adds them: those are read in one walk, each checked by its id, and
    // only the others are looked up by id.
    const FieldPointers& records = GetRecords();
    const std::optional<std::size_t> place = count != 0 ? FindPlace(*container) : std::nullopt;
    const std::size_t following = place ? std::min(count, records.size() - *place - 1) : 0;
    std::string prefix;
    prefix.reserve(containerId.size() + 1);
    prefix.assign(containerId);
    prefix += '[';
    std::size_t i = 0;
    for (; i < following; ++i) {
        const SnapshotField& element = *records[*place + 1 + i];
        // A field without bytes is not valid: the lookup below raises.
        if (element.GetData() == nullptr || !IsElementId(element.GetId(), prefix, i) || !ReadElementId(&element, ids)) {
            break;
        }
    }
    std::string elementId;
    for (; i < count; ++i) {
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), i).ptr;
        elementId.assign(prefix).append(digits, end) += ']';
        if (!ReadElementId(GetField(elementId), ids)) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> SnapshotObject::FindPlace(const SnapshotField& field) const noexcept
{
    const FieldPointers& records = GetRecords();
    // Mostly the field just found, which left the hint past it.
    const std::size_t next = m_nextField.load(std::memory_order_relaxed);
    if (next != 0 && next <= records.size() && records[next - 1] == &field) {
        return next - 1;
    }
    const auto it = std::find(records.begin(), records.end(), &field);
    if (it == records.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - records.begin());
}

SnapshotField* SnapshotObject::FindField(std::string_view id) const
{
    const std::uint16_t key = SnapshotField::MakeIdKey(id);
    if ((m_keyMask & KeyBit(key)) == 0) {
        return nullptr;
    }
    const FieldPointers& records = GetRecords();
    const std::uint32_t next = m_nextField.load(std::memory_order_relaxed);
    if (next < records.size() && records[next]->GetIdKey() == key && records[next]->GetId() == id) {
        m_nextField.store(next + 1, std::memory_order_relaxed);
        return records[next];
    }
    if (records.size() <= maxUnindexedFields) {
        FieldPlaceHint& hint = GetFieldPlaceHint<FindFieldSearch>(next, records.size(), key);
        const std::size_t hinted = hint.Find(next, records.size(), key);
        if (hinted < records.size()) {
            SnapshotField* field = records[hinted];
            if (field->GetIdKey() == key && field->GetId() == id) {
                m_nextField.store(static_cast<std::uint32_t>(hinted) + 1, std::memory_order_relaxed);
                return field;
            }
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i]->GetIdKey() == key && records[i]->GetId() == id) {
                hint.Remember(next, records.size(), key, i);
                m_nextField.store(static_cast<std::uint32_t>(i + 1), std::memory_order_relaxed);
                return records[i];
            }
        }
        return nullptr;
    }
    SnapshotFieldIndex* index = m_index.load(std::memory_order_acquire);
    if (index == nullptr) {
        auto made = std::make_unique<SnapshotFieldIndex>(records);
        // Another reader may have made one meanwhile: the first one stays.
        SnapshotFieldIndex* expected = nullptr;
        if (m_index.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
            index = made.release();
        } else {
            index = expected;
        }
    }
    const std::uint32_t place = index->Find(id, records);
    return place != SnapshotFieldIndex::NoPlace ? records[place] : nullptr;
}

SnapshotField& SnapshotObject::PlaceField(SnapshotField&& field, void* place)
{
    // Room for the new field before it is made. Small objects stay exactly
    // sized; long lists (a project's children) grow geometrically, since an
    // exact reserve per field would copy the whole list on every addition.
    if (m_fields.size() == m_fields.capacity()) {
        const std::size_t size = m_fields.size();
        m_fields.reserve(size < 32 ? size + 1 : size + size / 2);
    }
    // Only the owner's thread changes the object, and nobody reads it
    // meanwhile; an index other objects name is left to them.
    if (SnapshotFieldIndex* index = m_index.load(std::memory_order_relaxed)) {
        try {
            if (index->GetCount() != m_fields.size()) {
                ResetIndex();
            } else if (index->IsShared()) {
                auto own = std::make_unique<SnapshotFieldIndex>(*index);
                own->Reserve(1);
                ResetIndex();
                m_index.store(own.release(), std::memory_order_relaxed);
            } else {
                index->Reserve(1);
            }
        } catch (...) {
            ResetIndex(); // made again when next needed
        }
    }
    // Nothing below throws once the field is made.
    SnapshotField* placed = place != nullptr ? new (place) SnapshotField(std::move(field))
                                             : new SnapshotField(std::move(field));
    m_fields.push_back(placed);
    m_keyMask |= KeyBit(placed->GetIdKey());
    if (SnapshotFieldIndex* index = m_index.load(std::memory_order_relaxed)) {
        index->Add(placed->GetId());
    }
    return *placed;
}

SnapshotField& SnapshotObject::AddField(SnapshotField&& field)
{
    if (FindField(field.GetId()) != nullptr) {
        HL_THROW_MESSAGE("field already exists");
    }
    return AddNewField(std::move(field));
}

SnapshotField& SnapshotObject::AddNewField(SnapshotField&& field)
{
    Unshare();
    void* place = nullptr;
    if (m_arena != nullptr) {
        field.ShareId(m_arena->Intern(field.GetId()));
        place = m_arena->Allocate(sizeof(SnapshotField));
    } else {
        field.OwnId();
    }
    return PlaceField(std::move(field), place);
}

void SnapshotObject::PrefetchFieldList() const noexcept
{
    const FieldPointers& records = GetRecords();
    utils::PrefetchRangeForRead(records.data(), records.size() * sizeof(SnapshotField*));
}

void SnapshotObject::PrefetchFields() const noexcept
{
    const FieldPointers& records = GetRecords();
    if (records.empty()) {
        return;
    }
    // A stored object read from a file or stored anew lies in one stretch
    // of its pool, each field's bytes after its record: one range covers
    // them. Otherwise each record is asked for by itself.
    const auto first = reinterpret_cast<std::uintptr_t>(records.front());
    const auto last = reinterpret_cast<std::uintptr_t>(records.back());
    constexpr std::uintptr_t maxRange = 4096;
    if (first <= last && last - first < maxRange) {
        utils::PrefetchRangeForRead(records.front(), static_cast<std::size_t>(last - first) + sizeof(SnapshotField));
        return;
    }
    for (const SnapshotField* field : records) {
        utils::PrefetchForRead(field);
    }
}

const SnapshotField* SnapshotObject::GetField(const std::string& id) const
{
    const SnapshotField* field = FindField(id);
    if (field == nullptr) {
        return nullptr;
    }
    if (!SnapshotField::IsValidType(field->GetType()) || !field->IsValid()) {
        HL_THROW(Exception(ExceptionCode::InvalidFieldFormat));
    }
    return field;
}

SnapshotField* SnapshotObject::GetField(const std::string& id)
{
    // The caller may change the field: a shared one is left to the others.
    Unshare();
    return const_cast<SnapshotField*>(static_cast<const SnapshotObject&>(*this).GetField(id));
}

bool operator==(const SnapshotObject& a, const SnapshotObject& b)
{
    if (a.m_classId != b.m_classId || a.m_objectId != b.m_objectId || a.GetFieldCount() != b.GetFieldCount()) {
        return false;
    }
    const auto& bRecords = b.GetRecords();
    for (std::size_t i = 0; i < a.GetRecords().size(); ++i) {
        const SnapshotField* field = a.GetRecords()[i];
        // Fields are mostly stored in the same order, and shared ones are
        // the same records.
        const SnapshotField* other = bRecords[i] == field || bRecords[i]->GetId() == field->GetId()
            ? bRecords[i]
            : b.FindField(field->GetId());
        if (other == nullptr || (other != field && !(*field == *other))) {
            return false;
        }
    }
    return a.m_version == b.m_version && ToTicks(a.m_creationTime) == ToTicks(b.m_creationTime)
        && ToTicks(a.m_modificationTime) == ToTicks(b.m_modificationTime);
}

bool IsSameObject(const SnapshotObject& a, const SnapshotObject& b)
{
    return a.GetClassId() == b.GetClassId() && a.GetVersion() == b.GetVersion()
        && a.GetCreationTime() == b.GetCreationTime();
}

} // namespace hl::serialization
