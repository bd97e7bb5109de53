#include "ieObjects/IEGpsOffset.h"

#include "ieObjects/IEDataCloner.h"

namespace jov::ie {

DexGpsOffset::~DexGpsOffset() = default;

void DexGpsOffset::SetTSData(const DexTSRawData& data)
{
    if (m_tsData) {
        if (&data != m_tsData.get())
            *m_tsData = data;
        return;
    }
    m_tsData = std::make_unique<DexTSRawData>(data);
}

void DexGpsOffset::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    IDexGpsRawDataInterface::CopyFrom(source, cloner);
    const auto* offset = dynamic_cast<const DexGpsOffset*>(&source);
    if (!offset || offset == this)
        return;
    if (!offset->m_tsData) {
        m_tsData.reset();
    } else if (cloner) {
        m_tsData.reset(cloner->CloneTSRawData(offset->m_tsData.get()));
    } else {
        auto copy = std::make_unique<DexTSRawData>(offset->m_tsData->GetContentType());
        copy->CopyFrom(*offset->m_tsData, nullptr);
        m_tsData = std::move(copy);
    }
}

DexAzimuthDistanceGpsOffset::~DexAzimuthDistanceGpsOffset() = default;

void DexAzimuthDistanceGpsOffset::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexGpsOffset::CopyFrom(source, cloner);
    if (const auto* offset = dynamic_cast<const DexAzimuthDistanceGpsOffset*>(&source))
        m_referencePoint = offset->m_referencePoint;
}

DexPtlGpsOffset::~DexPtlGpsOffset() = default;

void DexPtlGpsOffset::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexGpsOffset::CopyFrom(source, cloner);
    if (const auto* offset = dynamic_cast<const DexPtlGpsOffset*>(&source))
        m_line = offset->m_line;
}

DexTwoDistGpsOffset::~DexTwoDistGpsOffset() = default;

void DexTwoDistGpsOffset::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexGpsOffset::CopyFrom(source, cloner);
    if (const auto* offset = dynamic_cast<const DexTwoDistGpsOffset*>(&source)) {
        m_line = offset->m_line;
        m_isRight = offset->m_isRight;
    }
}

} // namespace jov::ie
