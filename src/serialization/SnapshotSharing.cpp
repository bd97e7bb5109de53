// The members of Snapshot that let stored objects of several snapshots share
// their fields: the full state and the history nodes name the same fields
// rather than copies, and a state after a small change shares the fields it
// kept with the state before.

#include "serialization/Snapshot.h"

#include "serialization/ByteArena.h"
#include "serialization/StateObject.h"
#include "utils/Exception.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace hl::serialization {

// The records and bytes of the fields a table made anew, and the ids that
// only they name (the program keeps the ids of properties).
struct SharedFieldBlock {
    explicit SharedFieldBlock(std::uint64_t size)
        : bytes(new std::uint8_t[static_cast<std::size_t>(size)])
        , end(bytes.get() + size)
    {
    }

    const std::string& Intern(const std::string& id)
    {
        if (const std::string* shared = ByteArena::FindProgramId(id)) {
            return *shared;
        }
        if (!ids) {
            ids = std::make_unique<std::unordered_set<std::string>>();
        }
        return *ids->insert(id).first;
    }

    bool Holds(const void* record) const noexcept
    {
        const auto* place = static_cast<const std::uint8_t*>(record);
        return std::less_equal<>()(bytes.get(), place) && std::less<>()(place, end);
    }

    std::unique_ptr<std::uint8_t[]> bytes;
    const std::uint8_t* end;
    std::unique_ptr<std::unordered_set<std::string>> ids;
};

namespace {

constexpr std::uint32_t noIndex = std::numeric_limits<std::uint32_t>::max();

// Finds the fields of one stored state in the table of an earlier one:
// mostly at the same place, as one class stores its fields in one order.
class EarlierFields {
public:
    explicit EarlierFields(const SharedFieldTable* table)
        : m_table(table)
    {
    }

    // The index of the earlier field of that id, or noIndex.
    std::uint32_t Find(std::size_t place, const std::string& id)
    {
        if (m_table == nullptr) {
            return noIndex;
        }
        const auto& fields = m_table->fields;
        if (place < fields.size() && fields[place]->GetId() == id) {
            return static_cast<std::uint32_t>(place);
        }
        if (m_index.empty()) {
            m_index.reserve(fields.size());
            for (std::size_t i = 0; i < fields.size(); ++i) {
                m_index.emplace(fields[i]->GetId(), static_cast<std::uint32_t>(i));
            }
        }
        const auto it = m_index.find(id);
        return it != m_index.end() ? it->second : noIndex;
    }

private:
    const SharedFieldTable* m_table;
    std::unordered_map<std::string_view, std::uint32_t> m_index;
};

// The index of the block of a table that holds the record.
std::size_t FindBlock(const SharedFieldTable& table, const SnapshotField* record)
{
    const auto& blocks = table.blocks;
    const auto it = std::upper_bound(blocks.begin(), blocks.end(), static_cast<const void*>(record),
        [](const void* place, const auto& block) {
            return std::less<>()(place, static_cast<const void*>(block->bytes.get()));
        });
    HL_ASSERT(it != blocks.begin() && (*std::prev(it))->Holds(record));
    return static_cast<std::size_t>(std::prev(it) - blocks.begin());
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
    EarlierFields finder(earlier);
    const std::size_t count = object.m_fields.size();

    // The earlier field each field keeps, and the bytes of the new ones.
    std::vector<std::uint32_t> kept(count, noIndex);
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SnapshotField& field = *object.m_fields[i];
        const std::uint32_t j = finder.Find(i, field.GetId());
        if (j != noIndex && *earlier->fields[j] == field) {
            kept[i] = j;
            continue;
        }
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
            [](const auto& a, const auto& b) { return std::less<>()(a->bytes.get(), b->bytes.get()); });
        table->blocks.insert(at, block);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (kept[i] != noIndex) {
            table->fields.push_back(earlier->fields[kept[i]]);
            continue;
        }
        const SnapshotField& field = *object.m_fields[i];
        const std::string& id = block->Intern(field.GetId());
        // The record names the block's copy of the id.
        auto* record = new (place) SnapshotField(SnapshotField::BorrowedId {}, id, field.GetType(), field.GetData(),
            field.GetSize());
        place = PlaceBytes(*record, place + sizeof(SnapshotField));
        table->fields.push_back(record);
    }
    object.TakeSharedFields(std::move(table));
}

void Snapshot::ShareObjects()
{
    for (auto& entry : m_objects) {
        if (!entry.second.m_recordsShared) {
            ShareObject(entry.first, nullptr);
        }
    }
}

void Snapshot::StoreSharedObject(
    StateObject& object, const SnapshotObject* previous, std::unique_ptr<ByteArena>& scratch)
{
    const boost::uuids::uuid& id = object.GetObjectId();
    if (HasObject(id)) {
        return;
    }
    // The fields are written into the scratch pool for as long as it takes
    // to share them; this snapshot's own pool stays as it was.
    struct PoolSwap {
        Snapshot& snapshot;
        std::unique_ptr<ByteArena>& scratch;
        std::unique_ptr<ByteArena> own;
        ~PoolSwap()
        {
            // Nothing names the scratch bytes any more.
            scratch = std::move(snapshot.m_pool);
            snapshot.m_pool = std::move(own);
            if (scratch) {
                scratch->Rewind();
            }
        }
    } swap {*this, scratch, std::move(m_pool)};
    m_pool = scratch ? std::move(scratch) : std::make_unique<ByteArena>();
    StoreObject(object);
    try {
        ShareObject(id, previous);
    } catch (...) {
        // Its fields name the scratch pool: no half-stored object stays.
        RemoveObject(id);
        throw;
    }
}

} // namespace hl::serialization
