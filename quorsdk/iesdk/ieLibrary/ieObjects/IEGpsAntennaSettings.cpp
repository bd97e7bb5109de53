#include "ieObjects/IEGpsAntennaSettings.h"

#include "ieObjects/IEIndexedValues.h"

namespace jov::ie {

DexGpsAntennaSettings::~DexGpsAntennaSettings() = default;

std::unique_ptr<DexGpsAntennaSettings> DexGpsAntennaSettings::Clone() const
{
    auto copy = std::make_unique<DexGpsAntennaSettings>();
    copy->m_manufacturer = m_manufacturer;
    copy->m_model = m_model;
    copy->m_serialNumber = m_serialNumber;
    for (int i = 0; i < ExtraTextCount; ++i)
        copy->m_extraTexts[i] = m_extraTexts[i];
    return copy;
}

jov_text::CJovStringW DexGpsAntennaSettings::GetExtraText(int index) const
{
    return GetInGroup(m_extraTexts, index);
}

void DexGpsAntennaSettings::SetExtraText(int index, const jov_text::CJovStringW& text)
{
    SetInGroup(m_extraTexts, index, text);
}

} // namespace jov::ie
