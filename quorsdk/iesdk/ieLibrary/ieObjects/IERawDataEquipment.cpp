/*
 * Creates and copies instrument records. A kind number picks the concrete class in
 * CreateRawDataEquipment, and the base Clone relies on that factory: it feeds its own GetKind back
 * in and then fills the shared fields through CopyFrom. The optical class has state beyond those
 * fields, so it overrides Clone.
 */
#include "ieObjects/IERawDataEquipment.h"

#include "ieObjects/IEIndexedValues.h"

namespace jov::ie {

DexRawDataEquipment::~DexRawDataEquipment() = default;
DexGnssRawDataEquipment::~DexGnssRawDataEquipment() = default;
DexOpticalRawDataEquipment::~DexOpticalRawDataEquipment() = default;
DexControllerRawDataEquipment::~DexControllerRawDataEquipment() = default;

std::unique_ptr<DexRawDataEquipment> DexRawDataEquipment::Clone() const
{
    // For optical equipment the kind also carries the level flag: 2 yields an optical record with
    // the flag set, 1 one without it.
    auto copy = CreateRawDataEquipment(GetKind());
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void DexRawDataEquipment::CopyFrom(const DexRawDataEquipment& other)
{
    m_modelName = other.m_modelName;
    m_deviceId = other.m_deviceId;
    m_serialNumber = other.m_serialNumber;
    m_firmwareVersion = other.m_firmwareVersion;
    m_hardwareRevision = other.m_hardwareRevision;
    m_manufacturer = other.m_manufacturer;
    m_integrated = other.m_integrated;
}

std::unique_ptr<DexRawDataEquipment> DexOpticalRawDataEquipment::Clone() const
{
    auto copy = std::make_unique<DexOpticalRawDataEquipment>(m_level);
    copy->CopyFrom(*this);
    // CopyFrom knows only the base fields, so the four values are copied here; a field added to
    // this class must be copied here too.
    for (int i = 0; i < ValueCount; ++i)
        copy->m_values[i] = m_values[i];
    return copy;
}

std::int64_t DexOpticalRawDataEquipment::GetValue(int index) const
{
    return GetInGroup(m_values, index);
}

void DexOpticalRawDataEquipment::SetValue(int index, std::int64_t value)
{
    SetInGroup(m_values, index, value);
}

std::unique_ptr<DexRawDataEquipment> CreateRawDataEquipment(int kind)
{
    switch (kind) {
    case DexRawDataEquipment::KindGnss:
        return std::make_unique<DexGnssRawDataEquipment>();
    case DexRawDataEquipment::KindOptical:
        return std::make_unique<DexOpticalRawDataEquipment>(false);
    case DexRawDataEquipment::KindLevel:
        return std::make_unique<DexOpticalRawDataEquipment>(true);
    case DexRawDataEquipment::KindController:
        return std::make_unique<DexControllerRawDataEquipment>();
    default:
        return nullptr;
    }
}

} // namespace jov::ie
