#pragma once

// The raw-data list of a dataset: every raw-data record of every kind, in
// the order added, owned by the list.

#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IETSRawData.h"

#include <memory>

namespace jov::ie {

class DexRawData {
public:
    DexRawData() = default;
    DexRawData(const DexRawData&) = delete;
    DexRawData& operator=(const DexRawData&) = delete;
    virtual ~DexRawData();

    // Appends and owns the record; false for none. Kinds and duplicates are
    // not checked.
    bool AddRawData(std::unique_ptr<IDexRawDataInterface> record) { return m_records.Add(std::move(record)); }
    int GetRawDataCount() const { return m_records.GetCount(); }
    // Null out of range.
    IDexRawDataInterface* GetRawData(int index) const { return m_records.Get(index); }

private:
    DexOwnedList<IDexRawDataInterface> m_records;
};

} // namespace jov::ie
