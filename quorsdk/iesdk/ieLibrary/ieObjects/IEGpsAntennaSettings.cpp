#include "ieObjects/IEGpsAntennaSettings.h"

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

const jov_text::CJovStringW& DexGpsAntennaSettings::GetExtraText(int index) const
{
    static const jov_text::CJovStringW empty;
    return (index >= 0 && index < ExtraTextCount) ? m_extraTexts[index] : empty;
}

void DexGpsAntennaSettings::SetExtraText(int index, const jov_text::CJovStringW& text)
{
    if (index >= 0 && index < ExtraTextCount)
        m_extraTexts[index] = text;
}

} // namespace jov::ie
