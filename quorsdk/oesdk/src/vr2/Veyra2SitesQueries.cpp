// The object cache of the current site: storing records with the children
// index of folders and design object sets, and finding them again.
#include "vr2/Veyra2Sites.h"

#include "vr2/DesignObjectSet.h"

#include <cwctype>
#include <set>

namespace jov::cloud::vr2 {

void CVeyra2Sites::CacheRecordLocked(const RecordPtr& record)
{
    m_objects[record->GetDataType(true)][record->id] = record;
    if (record->IsFile()) {
        m_children[record->GetParentId()].insert(record->id);
        return;
    }
    if (record->GetDataType(false) != u"vr::designObjectSet")
        return;
    const auto* set = dynamic_cast<const DesignObjectSet*>(record.get());
    std::set<std::u16string>& members = m_children[record->id];
    members.clear();
    if (!set)
        return;
    const auto cached = m_objects.find(record->GetChildDataType());
    if (cached == m_objects.end())
        return;
    for (const std::u16string& member : set->designObjects)
        if (cached->second.count(member))
            members.insert(member);
}

bool CVeyra2Sites::StoreObject(const RecordPtr& record)
{
    if (!record)
        return false;
    std::lock_guard lock(m_sitesLock);
    CacheRecordLocked(record);
    return true;
}

std::vector<std::u16string> CVeyra2Sites::GetChildIds(const std::u16string& parentId)
{
    std::lock_guard lock(m_sitesLock);
    const auto found = m_children.find(parentId);
    if (found == m_children.end())
        return {};
    return {found->second.begin(), found->second.end()};
}

std::int64_t CVeyra2Sites::FindObjects(const std::u16string& dataType, RecordList& records,
                                       const std::u16string& pattern, bool listedOnly)
{
    records.clear();
    std::lock_guard lock(m_sitesLock);
    const auto type = m_objects.find(dataType);
    if (type == m_objects.end())
        return 0;
    std::set<const VrRdmBase*> taken;
    for (const auto& [id, record] : type->second) {
        if (!MatchesPattern(*this, record, pattern) || (listedOnly && !record->IsListed()))
            continue;
        if (taken.insert(record.get()).second)
            records.push_back(record);
    }
    return static_cast<std::int64_t>(records.size());
}

namespace {

bool DisplayNameHolds(const VrRdmBase& record, std::u16string_view pattern)
{
    std::u16string name = record.GetDisplayName();
    for (char16_t& c : name)
        c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    return name.find(pattern) != std::u16string::npos;
}

} // namespace

bool MatchesPattern(CVeyra2Sites& sites, const RecordPtr& record, std::u16string_view pattern)
{
    if (pattern.empty())
        return static_cast<bool>(record);
    if (!record)
        return false;
    // Walk the children index depth first, looking at each record once.
    std::set<std::u16string> visited{record->id};
    std::vector<RecordPtr> pending{record};
    while (!pending.empty()) {
        const RecordPtr current = pending.back();
        pending.pop_back();
        if (DisplayNameHolds(*current, pattern))
            return true;
        const std::vector<std::u16string> children = sites.GetChildIds(current->id);
        const std::u16string childType = current->GetChildDataType();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (!visited.insert(*child).second)
                continue;
            if (RecordPtr found = sites.GetObject(childType, *child))
                pending.push_back(std::move(found));
        }
    }
    return false;
}

} // namespace jov::cloud::vr2
