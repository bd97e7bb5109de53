#include "vr2/mfkInterfaceBase.h"

#include "json/JsonRead.h"
#include "vr2/mfkInterfaceData.h"

#include <jovsys/jov_logging.h>

#include <boost/container/small_vector.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

namespace jov::cloud::vr2 {

// One block for the values of all items: a configuration has hundreds of
// thousands of values, and one allocation each made reading it
// allocator-bound. A stored value never moves: values fill the last block,
// and a full one is followed by a new block of twice its size, or of the
// room a reader expects. The first block is part of the store, so that an
// interface of a few values makes one allocation for them all.
struct mfkInterfaceBase::ValueStore
{
    static constexpr std::size_t FirstBlockSize = 8;

    PoolAllocator pool{PoolChunk};
    std::array<json::Value, FirstBlockSize> firstBlock;
    boost::container::small_vector<std::unique_ptr<json::Value[]>, 2> laterBlocks;
    json::Value* lastBlock = firstBlock.data();
    std::size_t lastBlockSize = FirstBlockSize;
    std::size_t lastBlockUsed = 0;
    // The room expected beyond the last block.
    std::size_t expected = 0;

    json::Value& NextValue()
    {
        if (lastBlockUsed == lastBlockSize) {
            const std::size_t size = std::max(expected, 2 * lastBlockSize);
            lastBlock = laterBlocks.emplace_back(std::make_unique<json::Value[]>(size)).get();
            lastBlockSize = size;
            lastBlockUsed = 0;
            expected = 0;
        }
        return lastBlock[lastBlockUsed++];
    }
};

mfkInterfaceBase::mfkInterfaceBase() = default;

mfkInterfaceBase::~mfkInterfaceBase() = default;

mfkInterfaceBase::ValueStore& mfkInterfaceBase::Store()
{
    if (!m_store)
        m_store = boost::allocate_shared<ValueStore>(Memory<ValueStore>());
    return *m_store;
}

void mfkInterfaceBase::UseArena(mfkArenaPtr arena)
{
    m_arena = std::move(arena);
}

mfkInterfaceBase::PoolAllocator& mfkInterfaceBase::Pool()
{
    return Store().pool;
}

boost::shared_ptr<json::Value> mfkInterfaceBase::MakeValue(const json::Value& value)
{
    ValueStore& store = Store();
    json::Value& stored = store.NextValue();
    stored.CopyFrom(value, store.pool);
    // Aliasing: shares the store's ownership, points at the one value.
    return boost::shared_ptr<json::Value>(m_store, &stored);
}

void mfkInterfaceBase::ExpectValues(std::size_t values)
{
    if (values == 0)
        return;
    ValueStore& store = Store();
    const std::size_t room = store.lastBlockSize - store.lastBlockUsed + store.expected;
    if (values > room)
        store.expected += values - room;
}

template <class Self, class F>
void mfkInterfaceBase::ForEachGroup(Self& self, F f)
{
    if (!self.m_hasFirstGroup)
        return;
    f(self.m_firstGroup);
    for (auto& group : self.m_laterGroups)
        f(group);
}

bool mfkInterfaceBase::Read(const json::Value& object)
{
    json::GetOptionalString(u"name", name, object);
    json::GetOptionalString(u"oem", oem, object);
    json::GetOptionalString(u"version", version, object);
    return true;
}

template <class Self>
auto mfkInterfaceBase::FindGroup(Self& self) -> decltype(&self.m_firstGroup)
{
    if (!self.name || !self.oem)
        return nullptr;
    decltype(&self.m_firstGroup) found = nullptr;
    ForEachGroup(self, [&](auto& group) {
        if (!found && group.oem == *self.oem && group.name == *self.name)
            found = &group;
    });
    return found;
}

mfkInterfaceBase::IndexGroup* mfkInterfaceBase::GroupToIndex()
{
    if (!name || !oem)
        return nullptr;
    if (IndexGroup* found = FindGroup(*this))
        return found;
    IndexGroup made{*oem, *name, decltype(IndexGroup::items)(Memory<IndexGroup::Entry>()), true};
    if (!m_hasFirstGroup) {
        m_firstGroup = std::move(made);
        m_hasFirstGroup = true;
        return &m_firstGroup;
    }
    return &m_laterGroups.emplace_back(std::move(made));
}

void mfkInterfaceBase::IndexItem(std::u16string_view id, mfkInterfaceData* item)
{
    IndexGroup* group = GroupToIndex();
    if (!group) {
        JOV_DBGCHK("live-model interface without name or oem");
        return;
    }
    auto& items = group->items;
    // Ids arriving in order keep the list ordered as it grows.
    if (group->sorted && !items.empty() && items.back().first == id) {
        items.back().second = item;
        return;
    }
    if (group->sorted && !items.empty() && id < items.back().first)
        group->sorted = false;
    items.emplace_back(std::u16string(id), item);
}

void mfkInterfaceBase::FinishIndex()
{
    ForEachGroup(*this, [](IndexGroup& group) {
        if (group.sorted)
            return;
        auto& items = group.items;
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Of the entries of one id, the one indexed last stays.
        auto kept = items.begin();
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (std::next(it) != items.end() && std::next(it)->first == it->first)
                continue;
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        items.erase(kept, items.end());
        group.sorted = true;
    });
}

std::size_t mfkInterfaceBase::IndexSize() const
{
    std::size_t size = 0;
    ForEachGroup(*this, [&size](const IndexGroup& group) {
        if (group.sorted) {
            size += group.items.size();
            return;
        }
        std::set<std::u16string_view> ids;
        for (const auto& entry : group.items)
            ids.insert(entry.first);
        size += ids.size();
    });
    return size;
}

mfkInterfaceData* mfkInterfaceBase::FindItem(const std::u16string& id) const
{
    const IndexGroup* group = FindGroup(*this);
    if (!group)
        return nullptr;
    const auto& items = group->items;
    if (!group->sorted) {
        const auto found = std::find_if(items.rbegin(), items.rend(), [&](const auto& entry) { return entry.first == id; });
        return found == items.rend() ? nullptr : found->second;
    }
    const auto found = std::lower_bound(items.begin(), items.end(), id,
                                        [](const auto& entry, const std::u16string& key) { return entry.first < key; });
    return found != items.end() && found->first == id ? found->second : nullptr;
}

const json::Value* mfkInterfaceBase::GetValue(const std::u16string& id, const std::u16string& key) const
{
    const mfkInterfaceData* item = FindItem(id);
    if (!item)
        return nullptr;
    const auto member = item->find(key);
    return member == item->end() ? nullptr : member->second.get();
}

void mfkInterfaceBase::SetValue(const std::u16string& id, const std::u16string& key, const json::Value& value)
{
    mfkInterfaceData* item = FindItem(id);
    if (!item)
        return;
    const auto member = item->find(key);
    if (member == item->end() || !member->second)
        return;
    member->second->CopyFrom(value, Pool());
}

} // namespace jov::cloud::vr2
