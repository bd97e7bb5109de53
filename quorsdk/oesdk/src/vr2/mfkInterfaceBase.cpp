#include "vr2/mfkInterfaceBase.h"

#include "json/JsonRead.h"
#include "vr2/mfkInterfaceData.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

namespace jov::cloud::vr2 {

mfkInterfaceBase::mfkInterfaceBase() : m_store(boost::make_shared<ValueStore>()) {}

mfkInterfaceBase::~mfkInterfaceBase() = default;

boost::shared_ptr<json::Value> mfkInterfaceBase::MakeValue(const json::Value& value)
{
    ValueStore& store = *m_store;
    // Block k holds 4 << k values.
    const auto blockSize = [](std::size_t k) { return std::size_t(4) << k; };
    if (store.blocks.empty())
        store.blocks.reserve(8); // up to 1020 values before the list moves
    if (store.blocks.empty() || store.lastBlockUsed == blockSize(store.blocks.size() - 1)) {
        store.blocks.push_back(std::make_unique<json::Value[]>(blockSize(store.blocks.size())));
        store.lastBlockUsed = 0;
    }
    json::Value& stored = store.blocks.back()[store.lastBlockUsed++];
    stored.CopyFrom(value, store.pool);
    // Aliasing: shares the store's ownership, points at the one value.
    return boost::shared_ptr<json::Value>(m_store, &stored);
}

bool mfkInterfaceBase::Read(const json::Value& object)
{
    json::GetOptionalString(u"name", name, object);
    json::GetOptionalString(u"oem", oem, object);
    json::GetOptionalString(u"version", version, object);
    return true;
}

void mfkInterfaceBase::IndexItem(const std::u16string& id, mfkInterfaceData* item)
{
    if (!name || !oem) {
        JOV_DBGCHK("live-model interface without name or oem");
        return;
    }
    IndexGroup* group = nullptr;
    for (IndexGroup& candidate : m_index) {
        if (candidate.oem == *oem && candidate.name == *name) {
            group = &candidate;
            break;
        }
    }
    if (!group)
        group = &m_index.emplace_back(IndexGroup{*oem, *name, {}, true});
    auto& items = group->items;
    // Ids arriving in order keep the list ordered as it grows.
    if (group->sorted && !items.empty() && items.back().first == id) {
        items.back().second = item;
        return;
    }
    if (group->sorted && !items.empty() && id < items.back().first)
        group->sorted = false;
    items.emplace_back(id, item);
}

void mfkInterfaceBase::FinishIndex()
{
    for (IndexGroup& group : m_index) {
        if (group.sorted)
            continue;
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
    }
}

std::size_t mfkInterfaceBase::IndexSize() const
{
    std::size_t size = 0;
    for (const IndexGroup& group : m_index) {
        if (group.sorted) {
            size += group.items.size();
            continue;
        }
        std::set<std::u16string_view> ids;
        for (const auto& entry : group.items)
            ids.insert(entry.first);
        size += ids.size();
    }
    return size;
}

const mfkInterfaceBase::IndexGroup* mfkInterfaceBase::FindGroup() const
{
    if (!name || !oem)
        return nullptr;
    for (const IndexGroup& group : m_index)
        if (group.oem == *oem && group.name == *name)
            return &group;
    return nullptr;
}

mfkInterfaceData* mfkInterfaceBase::FindItem(const std::u16string& id) const
{
    const IndexGroup* group = FindGroup();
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
