#pragma once

// The raw-data list of a dataset: every raw-data record of every kind, in
// the order added, owned by the list.

#include "ieObjects/IETSRawData.h"

#include <memory>
#include <vector>

namespace jov::ie {

class DexRawData {
public:
    DexRawData() = default;
    DexRawData(const DexRawData&) = delete;
    DexRawData& operator=(const DexRawData&) = delete;
    virtual ~DexRawData();

    // Appends and owns the record; false for none. Kinds and duplicates are
    // not checked.
    bool AddRawData(std::unique_ptr<IDexRawDataInterface> record);
    int GetRawDataCount() const { return int(m_records.size()); }
    // Null out of range.
    IDexRawDataInterface* GetRawData(int index) const;

private:
    std::vector<std::unique_ptr<IDexRawDataInterface>> m_records;
};

} // namespace jov::ie
