/*
 * Stores the readings, runs and sights of a levelling job and copies them within a document or
 * into another. A sight owns its reading but merely points at its target point, run and session,
 * so CopyFrom copies the reading by value and either shares those pointers or swaps them for the
 * cloner's.
 */
#include "ieObjects/IEDLRawData.h"

#include "ieObjects/IEDataCloner.h"

namespace jov::ie {

DexDLRawData::~DexDLRawData() = default;

void DexDLRawData::SetValue(int index, double value)
{
    if (index >= 0 && index < ValueCount)
        m_values[index] = value;
}

double DexDLRawData::GetValue(int index) const
{
    return (index >= 0 && index < ValueCount) ? m_values[index] : -1.0;
}

DexDLRun::~DexDLRun() = default;

void DexDLRun::CopyFrom(const DexDLRun& other)
{
    SetId(other.GetId());
    m_name = other.m_name;
    m_notes = other.m_notes;
}

DexDLRawDataSight::~DexDLRawDataSight() = default;

void DexDLRawDataSight::SetMeasureData(const DexDLRawData& data)
{
    if (&data == m_measureData.get())
        return;
    // An existing reading is overwritten in place, so pointers from GetMeasureData stay good.
    if (m_measureData)
        *m_measureData = data;
    else
        m_measureData = std::make_unique<DexDLRawData>(data);
}

void DexDLRawDataSight::CopyFrom(const DexDLRawDataSight& other, DexDataCloner* cloner)
{
    if (this == &other)
        return;
    m_time = other.m_time;
    SetName(other.GetName());
    SetId(other.GetId());
    m_bpName = other.m_bpName;
    m_vertOffset = other.m_vertOffset;
    m_distance = other.m_distance;
    m_hi = other.m_hi;
    m_elevation = other.m_elevation;
    if (other.m_measureData)
        SetMeasureData(*other.m_measureData);

    // Here null pointers are copied too, so a source without a run clears this sight's run.
    if (!cloner) {
        m_targetPoint = other.m_targetPoint;
        m_run = other.m_run;
        SetSession(other.m_session);
        return;
    }
    if (other.m_targetPoint)
        m_targetPoint = cloner->CloneObjectInDataset(other.m_targetPoint, cloner->GetSourceDataset());
    if (other.m_run)
        m_run = cloner->CloneDlRun(other.m_run);
    if (other.m_session)
        SetSession(cloner->CloneObsSession(other.m_session));
}

} // namespace jov::ie
