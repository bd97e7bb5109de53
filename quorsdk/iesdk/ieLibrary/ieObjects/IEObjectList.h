#pragma once

// A named, identified set of references to drawable objects, kept in the
// order of their ids. The list owns none of them.

#include "ieObjects/IEObjects.h"

#include <map>
#include <unordered_set>

namespace jov::ie {

class DexObjectList : public IDexNameInterface, public IDexIdInterface {
public:
    DexObjectList() = default;
    DexObjectList(const DexObjectList&) = delete;
    DexObjectList& operator=(const DexObjectList&) = delete;
    ~DexObjectList() override;

    // The entry under the object's id designates it, replacing the object
    // that id designated before; null is ignored.
    virtual void AddObject(IDexObjInterface* object);
    // Forgets every entry that designates the object (about to be freed).
    void RemoveObject(const IDexObjInterface* object);
    // The same for many objects in one walk over the entries.
    void RemoveObjects(const std::unordered_set<const IDexObjInterface*>& objects);
    // Iteration in ascending id order (code unit by code unit).
    virtual void ResetIteration();
    // The object at the cursor, which then advances; null at the end.
    virtual IDexObjInterface* NextObject();
    virtual bool IsObjectList() const { return true; }
    // Name and id; with a cloner the source's objects are mapped into the
    // target and added to the entries held, without one the entries become
    // the source's.
    virtual void CopyFrom(DexObjectList& source, DexDataCloner* cloner);

    int GetObjectCount() const { return int(m_entries.size()); }

private:
    using Entries = std::map<jov_text::CJovStringW, IDexObjInterface*>;

    template <class Predicate>
    void RemoveEntriesIf(Predicate&& designates);

    Entries m_entries;
    Entries::iterator m_cursor = m_entries.end();
};

} // namespace jov::ie
