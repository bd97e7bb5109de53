#include "vr2/mfkInterfaceBase.h"

#include "json/JsonRead.h"
#include "vr2/mfkInterfaceData.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

mfkInterfaceBase::mfkInterfaceBase() : m_store(boost::make_shared<ValueStore>()) {}

mfkInterfaceBase::~mfkInterfaceBase() = default;

boost::shared_ptr<json::Value> mfkInterfaceBase::MakeValue(const json::Value& value)
{
    ValueStore& store = *m_store;
    // Block k holds 4 << k values.
    const auto blockSize = [](std::size_t k) { return std::size_t(4) << k; };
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
    for (IndexGroup& group : m_index) {
        if (group.oem == *oem && group.name == *name) {
            group.items.insert_or_assign(id, item);
            return;
        }
    }
    m_index.push_back(IndexGroup{*oem, *name, {{id, item}}});
}

std::size_t mfkInterfaceBase::IndexSize() const
{
    std::size_t size = 0;
    for (const IndexGroup& group : m_index)
        size += group.items.size();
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
    const auto found = group->items.find(id);
    return found == group->items.end() ? nullptr : found->second;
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
