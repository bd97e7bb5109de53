#include "vr2/mfkInterfaceBase.h"

#include "json/JsonRead.h"
#include "vr2/mfkInterfaceData.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

namespace {

std::u16string MfkIndexKey(const std::u16string& oem, const std::u16string& name, const std::u16string& id)
{
    std::u16string key;
    key.reserve(oem.size() + name.size() + id.size() + 2);
    key.append(oem).append(1, u'.').append(name).append(1, u'.').append(id);
    return key;
}

} // namespace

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
    m_index.insert_or_assign(MfkIndexKey(*oem, *name, id), item);
}

mfkInterfaceData* mfkInterfaceBase::FindItem(const std::u16string& id) const
{
    if (!name || !oem)
        return nullptr;
    const auto found = m_index.find(MfkIndexKey(*oem, *name, id));
    return found == m_index.end() ? nullptr : found->second;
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
