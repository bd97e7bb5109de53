#include "ieObjects/IERawData.h"

namespace jov::ie {

DexRawData::~DexRawData() = default;

bool DexRawData::AddRawData(std::unique_ptr<IDexRawDataInterface> record)
{
    if (!record)
        return false;
    m_records.push_back(std::move(record));
    return true;
}

IDexRawDataInterface* DexRawData::GetRawData(int index) const
{
    if (index < 0 || index >= GetRawDataCount())
        return nullptr;
    return m_records[std::size_t(index)].get();
}

} // namespace jov::ie
