// The members of Snapshot that let stored objects of several snapshots share
// their fields: the full state and the history nodes name the same fields
// rather than copies, and a state after a small change shares the fields it
// kept with the state before.

#include "serialization/Snapshot.h"

#include "serialization/ByteArena.h"
#include "serialization/DynamicProperty.h"
#include "serialization/EarlierFieldFinder.h"
#include "serialization/Memento.h"
#include "serialization/Property.h"
#include "serialization/StateObject.h"
#include "utils/Exception.h"
#include "utils/Prefetch.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {

// The records and bytes of the fields a table made anew, and the ids that
// only they name (the program keeps the ids of properties); or the whole
// pool of a snapshot whose stored fields became tables where they lay.
struct SharedFieldBlock {
    explicit SharedFieldBlock(std::uint64_t size)
        : bytes(new std::uint8_t[static_cast<std::size_t>(size)])
        , end(bytes.get() + size)
    {
    }

    explicit SharedFieldBlock(std::unique_ptr<ByteArena> fieldPool)
        : end(nullptr)
        , pool(std::make_unique<WholePool>())
    {
        pool->blocks = fieldPool->GetBlocks();
        std::sort(pool->blocks.begin(), pool->blocks.end());
        pool->arena = std::move(fieldPool);
    }

    // The ids of one table's fields differ from each other: each is kept
    // as it comes, without a look for an equal one.
    const std::string& Intern(const std::string& id)
    {
        if (const std::string* shared = ByteArena::FindProgramId(id)) {
            return *shared;
        }
        if (!ids) {
            ids = std::make_unique<std::deque<std::string>>();
        }
        return ids->emplace_back(id);
    }

    // Where the block's bytes begin, which orders the blocks of a table.
    const void* GetStart() const noexcept
    {
        if (pool) {
            return pool->blocks.empty() ? nullptr : pool->blocks.front().first;
        }
        return bytes.get();
    }

    bool Holds(const void* record) const noexcept
    {
        const auto* place = static_cast<const std::uint8_t*>(record);
        if (!pool) {
            return std::less_equal<>()(bytes.get(), place) && std::less<>()(place, end);
        }
        // The last pool block that begins at or before the place.
        const auto& blocks = pool->blocks;
        auto it = std::upper_bound(blocks.begin(), blocks.end(), place,
            [](const std::uint8_t* p, const ByteArena::Block& block) { return std::less<>()(p, block.first); });
        if (it == blocks.begin()) {
            return false;
        }
        --it;
        return std::less<>()(place, it->first + it->second);
    }

    std::unique_ptr<std::uint8_t[]> bytes;
    const std::uint8_t* end;
    // Never moved once added: records name them.
    std::unique_ptr<std::deque<std::string>> ids;
    // A whole pool, with its blocks in address order.
    struct WholePool {
        std::unique_ptr<ByteArena> arena;
        std::vector<ByteArena::Block> blocks;
    };
    std::unique_ptr<WholePool> pool;
};

namespace {

constexpr std::uint32_t noIndex = EarlierFieldFinder::NoIndex;

// The index of the block of a table that holds the record.
std::size_t FindBlock(const SharedFieldTable& table, const SnapshotField* record)
{
    const auto& blocks = table.blocks;
    if (blocks.size() == 1) {
        HL_ASSERT(blocks.front()->Holds(record));
        return 0;
    }
    const auto it = std::upper_bound(blocks.begin(), blocks.end(), static_cast<const void*>(record),
        [](const void* place, const auto& block) { return std::less<>()(place, block->GetStart()); });
    if (it != blocks.begin() && (*std::prev(it))->Holds(record)) {
        return static_cast<std::size_t>(std::prev(it) - blocks.begin());
    }
    // A whole pool spreads over blocks of its own, which other blocks may
    // lie between.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i]->Holds(record)) {
            return i;
        }
    }
    HL_ASSERT(false);
    return 0;
}

} // namespace

void Snapshot::ShareObject(const boost::uuids::uuid& objectId, const SnapshotObject* previous)
{
    SnapshotObject& object = m_objects.at(objectId);
    if (object.m_recordsShared) {
        return;
    }
    const SharedFieldTable* earlier = previous != nullptr && previous->m_recordsShared
            && IsSameObject(*previous, object)
        ? previous->m_shared.get()
        : nullptr;
    // Whether every field equals one of the earlier state (ids are unique,
    // so each is taken once): then nothing changed and the earlier table
    // serves as it is. The fields may stand in another order (a file lists
    // them by id). Nothing is kept on the earlier object, which a history
    // node may keep for long.
    // The earlier field of each field, found once: a file lists the fields
    // in another order than the object stores them, and each search walks.
    std::vector<std::uint32_t> found;
    const auto keepsEverything = [&object, earlier, &found]() {
        if (object.m_fields.size() != earlier->fields.size()) {
            return false;
        }
        EarlierFieldFinder finder(earlier);
        found.reserve(object.m_fields.size());
        for (std::size_t i = 0; i < object.m_fields.size(); ++i) {
            const SnapshotField& field = *object.m_fields[i];
            const std::uint32_t j = finder.Find(i, field.GetId());
            if (j == noIndex || !(*earlier->fields[j] == field)) {
                return false;
            }
            found.push_back(j);
        }
        return true;
    };
    // Only a table no other stored object names yet (a state just read)
    // is looked at whole first: a state stored again after an edit mostly
    // differs from the one before.
    const bool justRead = earlier != nullptr && previous->m_shared.use_count() == 1;
    if (justRead && keepsEverything()) {
        TakeEarlierTable(object, *previous, found);
        return;
    }
    EarlierFieldFinder finder(earlier);
    const std::size_t count = object.m_fields.size();
    // The earlier field each field keeps.
    std::vector<std::uint32_t> kept(count, noIndex);
    for (std::size_t i = 0; i < count; ++i) {
        const SnapshotField& field = *object.m_fields[i];
        const std::uint32_t j = finder.Find(i, field.GetId());
        if (j != noIndex && *earlier->fields[j] == field) {
            kept[i] = j;
        }
    }
    object.TakeSharedFields(MakeSharedTable(earlier, object.m_fields, kept));
}

void Snapshot::TakeEarlierTable(
    SnapshotObject& object, const SnapshotObject& previous, const std::vector<std::uint32_t>& found)
{
    const SharedFieldTable& earlier = *previous.m_shared;
    HL_ASSERT(found.size() == earlier.fields.size());
    bool sameOrder = true;
    for (std::size_t i = 0; i < found.size(); ++i) {
        sameOrder = sameOrder && found[i] == i;
    }
    if (!sameOrder) {
        // The table takes the order the object stores its fields in, which
        // later states of the object follow, so that finding their fields
        // in it stays a walk. Only a table no other stored object names
        // changes here; the order of fields means nothing to them.
        std::vector<SnapshotField*> ordered;
        ordered.reserve(found.size());
        for (const std::uint32_t j : found) {
            ordered.push_back(earlier.fields[j]);
        }
        const_cast<SharedFieldTable&>(earlier).fields.swap(ordered);
        // Its index names the places of the old order.
        const_cast<SnapshotObject&>(previous).ResetIndex();
    }
    object.TakeSharedFields(previous.m_shared);
}

std::shared_ptr<SharedFieldTable> Snapshot::MakeSharedTable(
    const SharedFieldTable* earlier, const std::vector<SnapshotField*>& fields, const std::vector<std::uint32_t>& kept)
{
    HL_ASSERT(fields.size() == kept.size());
    const std::size_t count = fields.size();
    // The bytes of the new fields.
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (kept[i] != noIndex) {
            continue;
        }
        const SnapshotField& field = *fields[i];
        size += sizeof(SnapshotField);
        if (field.GetData() != nullptr && field.GetSize() != 0) {
            size += (field.GetSize() + 7) / 8 * 8;
        }
    }

    // The earlier blocks that the kept fields need.
    std::vector<bool> needed(earlier != nullptr ? earlier->blocks.size() : 0, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (kept[i] != noIndex) {
            needed[FindBlock(*earlier, earlier->fields[kept[i]])] = true;
        }
    }

    auto table = std::make_shared<SharedFieldTable>();
    table->fields.reserve(count);
    std::shared_ptr<SharedFieldBlock> block;
    std::uint8_t* place = nullptr;
    if (size != 0) {
        if (size > std::numeric_limits<std::size_t>::max() / 2) {
            throw std::bad_alloc();
        }
        block = std::make_shared<SharedFieldBlock>(size);
        place = block->bytes.get();
    }
    table->blocks.reserve(static_cast<std::size_t>(std::count(needed.begin(), needed.end(), true)) + 1);
    for (std::size_t b = 0; b < needed.size(); ++b) {
        if (needed[b]) {
            table->blocks.push_back(earlier->blocks[b]);
        }
    }
    if (block) {
        const auto at = std::upper_bound(table->blocks.begin(), table->blocks.end(), block,
            [](const auto& a, const auto& b) { return std::less<>()(a->GetStart(), b->GetStart()); });
        table->blocks.insert(at, block);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (kept[i] != noIndex) {
            table->fields.push_back(earlier->fields[kept[i]]);
            continue;
        }
        const SnapshotField& field = *fields[i];
        const std::string& id = block->Intern(field.GetId());
        // The record names the block's copy of the id.
        auto* record = new (place) SnapshotField(SnapshotField::BorrowedId {}, id, field.GetType(), field.GetData(),
            field.GetSize());
        place = PlaceBytes(*record, place + sizeof(SnapshotField));
        table->fields.push_back(record);
    }
    return table;
}

void Snapshot::SharePool()
{
    if (!m_pool) {
        ShareObjects();
        return;
    }
    // The objects are sorted out in one walk of the map, whose nodes lie
    // apart in memory: a document just read has one per object, and a walk
    // for each step below would wait on every node again.
    std::vector<SnapshotObject*> inPool;
    std::vector<const boost::uuids::uuid*> elsewhere;
    inPool.reserve(m_objects.size());
    for (auto& entry : m_objects) {
        SnapshotObject& object = entry.second;
        if (object.m_recordsShared) {
            continue;
        }
        if (!object.m_shared && object.m_arena == m_pool.get()) {
            inPool.push_back(&object);
        } else {
            elsewhere.push_back(&entry.first);
        }
    }
    // Everything that may fail comes first: the tables, made empty.
    std::vector<std::shared_ptr<SharedFieldTable>> tables;
    tables.reserve(inPool.size());
    for (std::size_t i = 0; i < inPool.size(); ++i) {
        auto table = std::make_shared<SharedFieldTable>();
        table->blocks.reserve(1);
        tables.push_back(std::move(table));
    }
    auto block = std::make_shared<SharedFieldBlock>(std::move(m_pool));
    for (std::size_t i = 0; i < inPool.size(); ++i) {
        SnapshotObject& object = *inPool[i];
        // The records stay where they are; the table lists them.
        SharedFieldTable& table = *tables[i];
        table.fields.swap(object.m_fields);
        table.blocks.push_back(block);
        // The table lists the records in their order: the index stays.
        object.m_arena = nullptr;
        object.m_shared = std::move(tables[i]);
        object.m_recordsShared = true;
    }
    // Objects whose fields were elsewhere (on the heap) get tables of their
    // own, in the map's order as ShareObjects gives them.
    for (const boost::uuids::uuid* id : elsewhere) {
        ShareObject(*id, nullptr);
    }
}

void Snapshot::ShareObjects()
{
    for (auto& entry : m_objects) {
        if (!entry.second.m_recordsShared) {
            ShareObject(entry.first, nullptr);
        }
    }
}

class Snapshot::ScratchPoolScope {
public:
    // The fields are written into the scratch pool for as long as it takes
    // to share them; the snapshot's own pool stays as it was.
    ScratchPoolScope(Snapshot& snapshot, std::unique_ptr<ByteArena>& scratch)
        : m_snapshot(snapshot)
        , m_scratch(scratch)
        , m_own(std::move(snapshot.m_pool))
    {
        m_snapshot.m_pool = m_scratch ? std::move(m_scratch) : std::make_unique<ByteArena>();
    }
    ~ScratchPoolScope()
    {
        // Nothing names the scratch bytes any more.
        m_scratch = std::move(m_snapshot.m_pool);
        m_snapshot.m_pool = std::move(m_own);
        if (m_scratch) {
            m_scratch->Rewind();
        }
    }
    ScratchPoolScope(const ScratchPoolScope&) = delete;
    ScratchPoolScope& operator=(const ScratchPoolScope&) = delete;

private:
    Snapshot& m_snapshot;
    std::unique_ptr<ByteArena>& m_scratch;
    std::unique_ptr<ByteArena> m_own;
};

void Snapshot::StoreSharedObject(
    StateObject& object, const SnapshotObject* previous, std::unique_ptr<ByteArena>& scratch)
{
    const boost::uuids::uuid& id = object.GetObjectId();
    if (HasObject(id)) {
        return;
    }
    const ScratchPoolScope scope(*this, scratch);
    if (StoreObjectAgainst(object, previous)) {
        return;
    }
    try {
        ShareObject(id, previous);
    } catch (...) {
        // Its fields name the scratch pool: no half-stored object stays.
        RemoveObject(id);
        throw;
    }
}

namespace {

// Whether the field stores (part of) the dynamic properties: their
// container or one of its elements.
bool IsDynamicPropertiesField(const std::string& fieldId)
{
    const std::string_view container = DynamicPropertiesFieldId;
    return fieldId.size() >= container.size() && std::string_view(fieldId).substr(0, container.size()) == container
        && (fieldId.size() == container.size() || fieldId[container.size()] == '[');
}

// The lists one store of dynamic properties works with, kept from one store
// to the next: a step that changes a per-view property of every object
// stores one after another for each.
struct DynamicStoreScratch {
    std::vector<std::uint32_t> earlierDynamic;
    std::vector<SnapshotField*> fields;
    std::vector<std::uint32_t> kept;
};

DynamicStoreScratch& GetDynamicStoreScratch()
{
    thread_local DynamicStoreScratch scratch;
    return scratch;
}

// The ids of the fields of one entry of the dynamic properties: the pair,
// its name and its value.
struct DynamicEntryIds {
    std::string element;
    std::string name;
    std::string value;
};

DynamicEntryIds MakeDynamicEntryIds(std::size_t index)
{
    DynamicEntryIds ids;
    ids.element = MakeIndexedFieldId(std::string(DynamicPropertiesFieldId), index);
    ids.name = MakeIndexedFieldId(ids.element, 0);
    ids.value = MakeIndexedFieldId(ids.element, 1);
    return ids;
}

// The ids of the entry of that index, kept for the first entries: a step
// that changes one per-view property of every object asks for the same few
// over and over. Others are made into the given place.
const DynamicEntryIds& GetDynamicEntryIds(std::size_t index, DynamicEntryIds& made)
{
    constexpr std::size_t keptEntries = 32;
    if (index >= keptEntries) {
        made = MakeDynamicEntryIds(index);
        return made;
    }
    thread_local std::vector<DynamicEntryIds> kept = [] {
        std::vector<DynamicEntryIds> entries;
        entries.reserve(keptEntries);
        return entries;
    }();
    while (kept.size() <= index) {
        kept.push_back(MakeDynamicEntryIds(kept.size()));
    }
    return kept[index];
}

} // namespace

void Snapshot::StoreSharedDynamicProperties(
    StateObject& object, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch)
{
    HL_ASSERT(previous.m_recordsShared);
    const boost::uuids::uuid& id = object.GetObjectId();
    if (HasObject(id)) {
        return;
    }
    const ScratchPoolScope scope(*this, scratch);
    SnapshotObject& stored = AddObject(object.GetClassId(), id, object.GetClassVersion(), object.GetCreationTime(),
        GetStoredModificationTime(object));
    try {
        if (!IsSameObject(previous, stored)) {
            RemoveObject(id);
            StoreObject(object);
            ShareObject(id, nullptr);
            return;
        }
        {
            Memento memento(Memento::AccessToken {}, *this, stored, Memento::STORE, nullptr);
            object.StoreDynamicProperties(memento);
        }
        // Previous's fields in their order, with its dynamic properties
        // replaced where they stood by those just stored; a field stored
        // as it was is previous's record.
        const SharedFieldTable& earlier = *previous.m_shared;
        DynamicStoreScratch& scratchLists = GetDynamicStoreScratch();
        std::vector<std::uint32_t>& earlierDynamic = scratchLists.earlierDynamic;
        earlierDynamic.clear();
        for (std::size_t i = 0; i < earlier.fields.size(); ++i) {
            if (IsDynamicPropertiesField(earlier.fields[i]->GetId())) {
                earlierDynamic.push_back(static_cast<std::uint32_t>(i));
            }
        }
        std::vector<SnapshotField*>& fields = scratchLists.fields;
        std::vector<std::uint32_t>& kept = scratchLists.kept;
        fields.clear();
        kept.clear();
        const std::size_t count = earlier.fields.size() - earlierDynamic.size() + stored.m_fields.size();
        fields.reserve(count);
        kept.reserve(count);
        const auto addStored = [&]() {
            for (std::size_t k = 0; k < stored.m_fields.size(); ++k) {
                SnapshotField* field = stored.m_fields[k];
                // The field of that id, if any: mostly at the same place,
                // as the properties keep their names and order.
                const auto isSame = [&](std::uint32_t j) {
                    return earlier.fields[j]->GetId() == field->GetId() && *earlier.fields[j] == *field;
                };
                std::uint32_t same = noIndex;
                if (k < earlierDynamic.size() && isSame(earlierDynamic[k])) {
                    same = earlierDynamic[k];
                } else {
                    for (const std::uint32_t j : earlierDynamic) {
                        if (isSame(j)) {
                            same = j;
                            break;
                        }
                    }
                }
                fields.push_back(field);
                kept.push_back(same);
            }
        };
        std::size_t nextDynamic = 0;
        for (std::size_t i = 0; i < earlier.fields.size(); ++i) {
            if (nextDynamic < earlierDynamic.size() && earlierDynamic[nextDynamic] == i) {
                if (nextDynamic == 0) {
                    addStored();
                }
                ++nextDynamic;
                continue;
            }
            fields.push_back(earlier.fields[i]);
            kept.push_back(static_cast<std::uint32_t>(i));
        }
        if (earlierDynamic.empty()) {
            addStored();
        }
        stored.TakeSharedFields(MakeSharedTable(&earlier, fields, kept));
    } catch (...) {
        // Its fields name the scratch pool: no half-stored object stays.
        RemoveObject(id);
        throw;
    }
}

std::optional<std::size_t> Snapshot::FindDynamicPlace(
    const StateObject& object, const DynamicProperty& property, const SnapshotObject& previous)
{
    HL_ASSERT(previous.m_recordsShared);
    const auto& properties = object.m_dynamicProperties;
    if (previous.GetClassId() != object.GetClassId() || previous.GetVersion() != object.GetClassVersion()
        || previous.GetCreationTime() != object.GetCreationTime() || !properties) {
        return std::nullopt;
    }
    // They are stored in the order of their names (StoreDynamicProperties).
    const std::string& name = property.GetFieldId();
    const auto listed = properties->find(name);
    if (listed == properties->end() || listed->second.get() != &property) {
        return std::nullopt;
    }
    std::size_t index = 0;
    for (const auto& entry : *properties) {
        index += entry.first < name ? 1 : 0;
    }
    return index;
}

void Snapshot::PrefetchDynamicStore(const StateObject& object, const SnapshotObject& previous, int stage) noexcept
{
    switch (stage) {
    case 0:
        utils::PrefetchForRead(&object.m_dynamicProperties);
        utils::PrefetchRangeForRead(&previous, sizeof(SnapshotObject));
        break;
    case 1:
        utils::PrefetchForRead(object.m_dynamicProperties.get());
        previous.PrefetchFieldList();
        break;
    default:
        if (const auto& properties = object.m_dynamicProperties; properties && !properties->empty()) {
            utils::PrefetchForRead(&*properties->begin());
        }
        previous.PrefetchFields();
        break;
    }
}

std::shared_ptr<const SharedFieldTable> Snapshot::MakeDynamicValueTable(const StateObject& object,
    const DynamicProperty& property, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch)
{
    const std::optional<std::size_t> place = FindDynamicPlace(object, property, previous);
    if (!place) {
        return nullptr;
    }
    const std::size_t index = *place;
    const auto& properties = object.m_dynamicProperties;
    const std::string& name = property.GetFieldId();
    DynamicEntryIds made;
    const DynamicEntryIds& ids = GetDynamicEntryIds(index, made);
    const std::string& elementId = ids.element;
    const std::string& nameId = ids.name;
    const std::string& valueId = ids.value;
    const SnapshotField* container = previous.FindField(DynamicPropertiesFieldId);
    const SnapshotField* element = previous.FindField(elementId);
    const SnapshotField* storedName = previous.FindField(nameId);
    const SnapshotField* before = previous.FindField(valueId);
    const auto isContainerOf = [](const SnapshotField* field, std::uint64_t count) {
        return field != nullptr && field->GetType() == SnapshotField::FT_CONTAINER && field->GetSize() == count;
    };
    if (!isContainerOf(container, properties->size()) || !isContainerOf(element, 2) || storedName == nullptr
        || storedName->GetType() != SnapshotField::FT_STRING || storedName->GetString() != name || before == nullptr
        || before->GetType() == SnapshotField::FT_CONTAINER) {
        return nullptr;
    }

    return ReplaceStoredField(previous, *before, scratch, nullptr,
        [&](Memento& memento) { memento.Set(valueId, property.GetValue()); });
}

std::shared_ptr<const SharedFieldTable> Snapshot::ReplaceStoredField(const SnapshotObject& previous,
    const SnapshotField& before, std::unique_ptr<ByteArena>& scratch, const std::string* fieldId,
    const std::function<void(Memento&)>& store)
{
    // The value as the whole store writes it, through the scratch pool.
    const ScratchPoolScope scope(*this, scratch);
    SnapshotObject value(previous.GetClassId(), previous.GetObjectId(), previous.GetVersion(),
        previous.GetCreationTime(), previous.GetCreationTime());
    value.m_arena = &GetPool();
    {
        Memento memento(Memento::AccessToken {}, *this, value, Memento::STORE, nullptr);
        store(memento);
    }
    if (value.m_fields.size() != 1 || value.m_fields.front()->GetType() == SnapshotField::FT_CONTAINER
        || (fieldId != nullptr && value.m_fields.front()->GetId() != *fieldId)) {
        return nullptr;
    }
    const SnapshotField& now = *value.m_fields.front();
    if (now == before) {
        return previous.m_shared;
    }
    const auto& fields = previous.m_shared->fields;
    const auto at = std::find(fields.begin(), fields.end(), &before);
    HL_ASSERT(at != fields.end());
    return MakeTableReplacing(*previous.m_shared, static_cast<std::size_t>(at - fields.begin()), now);
}

std::shared_ptr<SharedFieldTable> Snapshot::MakeTableReplacing(
    const SharedFieldTable& earlier, std::size_t index, const SnapshotField& field)
{
    HL_ASSERT(index < earlier.fields.size());
    // The block of the replaced field stays only when another field needs it.
    const std::size_t replacedBlock = FindBlock(earlier, earlier.fields[index]);
    const SharedFieldBlock& replaced = *earlier.blocks[replacedBlock];
    bool replacedNeeded = false;
    for (std::size_t i = 0; i < earlier.fields.size() && !replacedNeeded; ++i) {
        replacedNeeded = i != index && replaced.Holds(earlier.fields[i]);
    }

    std::uint64_t size = sizeof(SnapshotField);
    if (field.GetData() != nullptr && field.GetSize() != 0) {
        size += (field.GetSize() + 7) / 8 * 8;
    }
    auto block = std::make_shared<SharedFieldBlock>(size);
    auto table = std::make_shared<SharedFieldTable>();
    table->blocks.reserve(earlier.blocks.size() + 1);
    for (std::size_t b = 0; b < earlier.blocks.size(); ++b) {
        if (b != replacedBlock || replacedNeeded) {
            table->blocks.push_back(earlier.blocks[b]);
        }
    }
    const auto at = std::upper_bound(table->blocks.begin(), table->blocks.end(), block,
        [](const auto& a, const auto& b) { return std::less<>()(a->GetStart(), b->GetStart()); });
    table->blocks.insert(at, block);

    table->fields = earlier.fields;
    std::uint8_t* place = block->bytes.get();
    const std::string& id = block->Intern(field.GetId());
    // The record names the block's copy of the id.
    auto* record = new (place)
        SnapshotField(SnapshotField::BorrowedId {}, id, field.GetType(), field.GetData(), field.GetSize());
    PlaceBytes(*record, place + sizeof(SnapshotField));
    table->fields[index] = record;
    return table;
}

std::shared_ptr<const SharedFieldTable> Snapshot::MakeDynamicEntryTable(const StateObject& object,
    const DynamicProperty& property, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch)
{
    const std::optional<std::size_t> place = FindDynamicPlace(object, property, previous);
    if (!place) {
        return nullptr;
    }
    const std::size_t index = *place;
    const std::string& name = property.GetFieldId();
    const std::size_t count = object.m_dynamicProperties->size() - 1;
    // Previous stores the other entries from its container on, each as its
    // name and one plain value, and no other dynamic field.
    const auto& fields = previous.m_shared->fields;
    const SnapshotField* container = previous.FindField(DynamicPropertiesFieldId);
    if (container == nullptr || container->GetType() != SnapshotField::FT_CONTAINER || container->GetSize() != count) {
        return nullptr;
    }
    const auto found = std::find(fields.begin(), fields.end(), container);
    HL_ASSERT(found != fields.end());
    const std::size_t first = static_cast<std::size_t>(found - fields.begin());
    const std::size_t last = first + 1 + 3 * count;
    if (last > fields.size()) {
        return nullptr;
    }
    DynamicEntryIds made;
    for (std::size_t j = 0; j < count; ++j) {
        const DynamicEntryIds& ids = GetDynamicEntryIds(j, made);
        const SnapshotField& element = *fields[first + 1 + 3 * j];
        const SnapshotField& storedName = *fields[first + 2 + 3 * j];
        const SnapshotField& value = *fields[first + 3 + 3 * j];
        if (element.GetId() != ids.element || element.GetType() != SnapshotField::FT_CONTAINER
            || element.GetSize() != 2 || storedName.GetId() != ids.name
            || storedName.GetType() != SnapshotField::FT_STRING || value.GetId() != ids.value
            || value.GetType() == SnapshotField::FT_CONTAINER) {
            return nullptr;
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if ((i < first || i >= last) && IsDynamicPropertiesField(fields[i]->GetId())) {
            return nullptr;
        }
    }

    // What a whole store of the dynamic properties writes in place of the
    // earlier ones, made through the scratch pool: the container, the new
    // entry and the entries after it, one place further each.
    const ScratchPoolScope scope(*this, scratch);
    SnapshotObject stored(previous.GetClassId(), previous.GetObjectId(), previous.GetVersion(),
        previous.GetCreationTime(), previous.GetCreationTime());
    stored.m_arena = &GetPool();
    {
        Memento memento(Memento::AccessToken {}, *this, stored, Memento::STORE, nullptr);
        memento.StoreContainer(std::string(DynamicPropertiesFieldId), count + 1);
        memento.Set(GetDynamicEntryIds(index, made).element, std::pair<std::string, std::any>(name, property.GetValue()));
    }
    if (stored.m_fields.size() != 4 || stored.m_fields.back()->GetType() == SnapshotField::FT_CONTAINER) {
        return nullptr;
    }
    for (std::size_t j = index; j < count; ++j) {
        const DynamicEntryIds& ids = GetDynamicEntryIds(j + 1, made);
        if (j + 1 == count) {
            AddField(stored, ids.element, SnapshotField::FT_CONTAINER, 2, nullptr);
        }
        const SnapshotField& storedName = *fields[first + 2 + 3 * j];
        const SnapshotField& value = *fields[first + 3 + 3 * j];
        AddField(stored, ids.name, storedName.GetType(), storedName.GetSize(), storedName.GetData());
        AddField(stored, ids.value, value.GetType(), value.GetSize(), value.GetData());
    }
    // The new fields in the order the store writes them; each keeps the
    // earlier record of its id where that stores the same, as
    // StoreSharedDynamicProperties keeps it.
    std::vector<SnapshotField*> run;
    run.reserve(1 + 3 * (count + 1));
    run.push_back(stored.m_fields[0]);
    std::size_t next = 4;
    for (std::size_t i = 0; i <= count; ++i) {
        if (i < index) {
            run.insert(run.end(), fields.begin() + static_cast<std::ptrdiff_t>(first + 1 + 3 * i),
                fields.begin() + static_cast<std::ptrdiff_t>(first + 4 + 3 * i));
        } else if (i == index) {
            run.insert(run.end(), stored.m_fields.begin() + 1, stored.m_fields.begin() + 4);
        } else {
            if (i == count) {
                run.push_back(stored.m_fields[next++]);
            } else {
                run.push_back(fields[first + 1 + 3 * i]);
            }
            run.push_back(stored.m_fields[next++]);
            run.push_back(stored.m_fields[next++]);
        }
    }
    HL_ASSERT(next == stored.m_fields.size());
    // The whole new table: the earlier records before and after the run
    // kept, and within it the earlier record of each id where that stores
    // the same (the ids of entry i's fields are at i's place).
    std::vector<SnapshotField*> table;
    std::vector<std::uint32_t> kept;
    table.reserve(fields.size() - (last - first) + run.size());
    kept.reserve(table.capacity());
    const auto keep = [&](std::size_t at) {
        table.push_back(fields[at]);
        kept.push_back(static_cast<std::uint32_t>(at));
    };
    for (std::size_t at = 0; at < first; ++at) {
        keep(at);
    }
    for (std::size_t r = 0; r < run.size(); ++r) {
        const std::size_t at = first + r;
        if (at < last && (run[r] == fields[at] || *fields[at] == *run[r])) {
            keep(at);
        } else {
            table.push_back(run[r]);
            kept.push_back(noIndex);
        }
    }
    for (std::size_t at = last; at < fields.size(); ++at) {
        keep(at);
    }
    return MakeSharedTable(previous.m_shared.get(), table, kept);
}

std::shared_ptr<const SharedFieldTable> Snapshot::MakeStaticValueTable(const StateObject& object,
    std::span<Property* const> properties, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch)
{
    HL_ASSERT(previous.m_recordsShared);
    if (properties.empty() || previous.GetClassId() != object.GetClassId()
        || previous.GetVersion() != object.GetClassVersion() || previous.GetCreationTime() != object.GetCreationTime()) {
        return nullptr;
    }
    std::vector<const SnapshotField*> befores;
    befores.reserve(properties.size());
    for (Property* property : properties) {
        const SnapshotField* before = property->IsDynamic() ? nullptr : previous.FindField(property->GetFieldId());
        if (before == nullptr || before->GetType() == SnapshotField::FT_CONTAINER) {
            return nullptr;
        }
        befores.push_back(before);
    }
    if (properties.size() == 1) {
        const std::string& fieldId = properties.front()->GetFieldId();
        return ReplaceStoredField(previous, *befores.front(), scratch, &fieldId,
            [&](Memento& memento) { properties.front()->Store(memento); });
    }
    // The values as the whole store writes them, through the scratch pool.
    const ScratchPoolScope scope(*this, scratch);
    SnapshotObject values(previous.GetClassId(), previous.GetObjectId(), previous.GetVersion(),
        previous.GetCreationTime(), previous.GetCreationTime());
    values.m_arena = &GetPool();
    {
        Memento memento(Memento::AccessToken {}, *this, values, Memento::STORE, nullptr);
        for (Property* property : properties) {
            property->Store(memento);
        }
    }
    if (values.m_fields.size() != properties.size()) {
        return nullptr;
    }
    const auto& earlier = previous.m_shared->fields;
    std::vector<SnapshotField*> fields(earlier.size(), nullptr);
    std::vector<std::uint32_t> kept(earlier.size());
    std::iota(kept.begin(), kept.end(), std::uint32_t {0});
    bool differs = false;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        SnapshotField& now = *values.m_fields[i];
        if (now.GetType() == SnapshotField::FT_CONTAINER || now.GetId() != properties[i]->GetFieldId()) {
            return nullptr;
        }
        if (now == *befores[i]) {
            continue;
        }
        const auto at = std::find(earlier.begin(), earlier.end(), befores[i]);
        HL_ASSERT(at != earlier.end());
        const auto index = static_cast<std::size_t>(at - earlier.begin());
        fields[index] = &now;
        kept[index] = noIndex;
        differs = true;
    }
    if (!differs) {
        return previous.m_shared;
    }
    return MakeSharedTable(previous.m_shared.get(), fields, kept);
}

void Snapshot::AddSharedObject(
    const StateObject& object, std::shared_ptr<const SharedFieldTable> fields, bool wholeStore)
{
    SnapshotObject& stored = AddObject(object.GetClassId(), object.GetObjectId(), object.GetClassVersion(),
        object.GetCreationTime(), GetStoredModificationTime(object));
    stored.TakeSharedFields(std::move(fields));
    stored.m_wholeStore = wholeStore;
}

std::optional<SnapshotObject> Snapshot::ReplaceSharedObject(SnapshotObject& stored, const StateObject& object,
    std::shared_ptr<const SharedFieldTable> fields, bool wholeStore)
{
    HL_ASSERT(stored.GetObjectId() == object.GetObjectId());
    SnapshotObject replacement(object.GetClassId(), object.GetObjectId(), object.GetClassVersion(),
        object.GetCreationTime(), GetStoredModificationTime(object));
    replacement.TakeSharedFields(std::move(fields), stored);
    if (replacement == stored) {
        return std::nullopt;
    }
    std::swap(replacement, stored);
    stored.m_wholeStore = wholeStore;
    // The id keeps its loose state: it stays stored, with the same marks.
    return replacement;
}

bool Snapshot::TakeMergedState(SnapshotObject& stored, const SnapshotObject& changed)
{
    if (!changed.m_recordsShared) {
        return false;
    }
    const SnapshotObject::FieldPointers& theirs = changed.GetRecords();
    std::vector<SnapshotField*> fields(theirs.begin(), theirs.end());
    std::vector<std::uint32_t> kept(fields.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        kept[i] = static_cast<std::uint32_t>(i);
    }
    // Both mostly hold the fields of one class in one order, and kept
    // fields are the same records: only a field out of step is looked up.
    std::size_t next = 0;
    // Whether every field added is an element of a container: a restore
    // reads as many elements as the container counts, and none of those.
    bool onlyElements = true;
    for (SnapshotField* field : stored.GetRecords()) {
        if (next < theirs.size()
            && (theirs[next] == field || &theirs[next]->GetId() == &field->GetId()
                || theirs[next]->GetId() == field->GetId())) {
            ++next;
            continue;
        }
        if (changed.FindField(field->GetId()) == nullptr) {
            fields.push_back(field);
            kept.push_back(noIndex);
            onlyElements = onlyElements && field->GetId().find('[') != std::string::npos;
        }
    }
    std::shared_ptr<SharedFieldTable> table = MakeSharedTable(changed.m_shared.get(), fields, kept);
    if (changed.m_wholeStore && onlyElements) {
        // Restoring this state gives the live object that whole store back.
        table->whole = changed.m_shared;
    }
    // Changed's times and identity, which are stored's but for the time of
    // the change; a merge is no whole store.
    SnapshotObject merged(changed);
    merged.TakeSharedFields(std::move(table), changed);
    merged.m_wholeStore = false;
    stored = std::move(merged);
    return true;
}

} // namespace hl::serialization
