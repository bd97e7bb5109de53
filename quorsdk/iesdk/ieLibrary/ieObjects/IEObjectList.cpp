/*
 * Maps object ids to borrowed pointers and holds one cursor into that map, moved by ResetIteration
 * and NextObject. Both removal methods share a template that steps the cursor off an erased entry,
 * so objects can be removed between two NextObject calls.
 */
#include "ieObjects/IEObjectList.h"

#include "ieObjects/IEDataCloner.h"

namespace jov::ie {

DexObjectList::~DexObjectList() = default;

void DexObjectList::AddObject(IDexObjInterface* object)
{
    // The key is the id at this moment; a later change of the object's id does not move its entry.
    if (object)
        m_entries.insert_or_assign(object->GetId(), object);
}

template <class Predicate>
void DexObjectList::RemoveEntriesIf(Predicate&& designates)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (!designates(entry->second)) {
            ++entry;
            continue;
        }
        // A walk in progress goes on with the entry after.
        const bool atCursor = entry == m_cursor;
        entry = m_entries.erase(entry);
        if (atCursor)
            m_cursor = entry;
    }
}

void DexObjectList::RemoveObject(const IDexObjInterface* object)
{
    // Compares addresses only, over all entries, so the object is found even if its id has changed
    // since it was added.
    RemoveEntriesIf([object](const IDexObjInterface* entry) { return entry == object; });
}

void DexObjectList::RemoveObjects(const std::unordered_set<const IDexObjInterface*>& objects)
{
    if (!objects.empty())
        RemoveEntriesIf([&objects](const IDexObjInterface* entry) { return objects.count(entry) != 0; });
}

void DexObjectList::ResetIteration()
{
    m_cursor = m_entries.begin();
}

IDexObjInterface* DexObjectList::NextObject()
{
    if (m_cursor == m_entries.end())
        return nullptr;
    return (m_cursor++)->second;
}

void DexObjectList::CopyFrom(DexObjectList& source, DexDataCloner* cloner)
{
    SetName(source.GetName());
    SetId(source.GetId());
    if (cloner) {
        // Uses the source's own cursor and leaves it at the end, so a walk in progress on the
        // source is lost.
        source.ResetIteration();
        while (IDexObjInterface* object = source.NextObject()) {
            auto* planObject = dynamic_cast<DexObject*>(object);
            AddObject(planObject ? cloner->CloneObjectInDataset(planObject, cloner->GetSourceDataset()) : nullptr);
        }
    } else if (&source != this) {
        m_entries = source.m_entries;
        // The old cursor pointed into the replaced entries.
        m_cursor = m_entries.end();
    }
}

} // namespace jov::ie
