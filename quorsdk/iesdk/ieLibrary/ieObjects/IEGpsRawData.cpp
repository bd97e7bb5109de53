/*
 * Implements copying, range-checked access and creation for GNSS records. A copy runs from the
 * base class outwards: first the design point, then the common record fields, then those of the
 * concrete class, with each level here casting the source to its own type and stopping when the
 * cast fails. Owned parts are duplicated, while references to other objects are shared when no
 * cloner is given and go through the cloner otherwise. CreateEmptyGpsRawData picks the class for a
 * blank record from the kinds a model reports.
 */
#include "ieObjects/IEGpsRawData.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEGpsOffset.h"

namespace jov::ie {

namespace {

// Gives the target its own copy, so the two records do not share the object. A null source leaves
// the target untouched: a record that already holds coordinates keeps them when the source has
// none.
template <class T>
void CopyOptional(std::unique_ptr<T>& target, const T* source)
{
    if (source)
        target = std::make_unique<T>(*source);
}

} // namespace

DexGpsCoordCovMatrix::~DexGpsCoordCovMatrix() = default;
DexGpsDop::~DexGpsDop() = default;
DexGpsTilt::~DexGpsTilt() = default;

IDexGpsRawDataInterface::~IDexGpsRawDataInterface() = default;

void IDexGpsRawDataInterface::SetTime(const CTime& time)
{
    m_timeRecord.Time = time;
    m_timeRecord.TimeQualifier = 0;
}

void IDexGpsRawDataInterface::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexDesignPoint::CopyFrom(source, cloner);
    const auto* record = dynamic_cast<const IDexGpsRawDataInterface*>(&source);
    if (!record || record == this)
        return;
    // Unlike the parts handled by CopyOptional, a plane station missing in the source clears the
    // one held here. It is duplicated by its own Clone, with or without a cloner.
    m_planeStation = record->m_planeStation ? record->m_planeStation->Clone() : nullptr;
    // The time record is set as a whole, because SetTime would reset the qualifier to 0 and lose
    // the source's.
    SetTimeRecord(record->GetTimeRecord());
    m_antennaHeight = record->m_antennaHeight;
    m_depth = record->m_depth;
}

DexGpsBaseStation::~DexGpsBaseStation() = default;

void DexGpsBaseStation::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    IDexGpsRawDataInterface::CopyFrom(source, cloner);
    const auto* base = dynamic_cast<const DexGpsBaseStation*>(&source);
    // The self test is needed for the loop at the end: it would otherwise append to the very
    // vector it iterates, which can invalidate its iterators.
    if (!base || base == this)
        return;
    SetId(base->GetId());
    SetStationIds(base->m_virtualStationId, base->m_physicalStationId);
    CopyOptional(m_coordinates, base->m_coordinates.get());
    // Without a cloner both records point at the same objects, and null references are taken over
    // too. With one, a null reference in the source leaves the target's in place.
    if (!cloner) {
        m_antennaSettings = base->m_antennaSettings;
        m_session = base->m_session;
        m_equipment = base->m_equipment;
        m_linkedRawData = base->m_linkedRawData;
        return;
    }
    if (base->m_antennaSettings)
        m_antennaSettings = cloner->CloneGpsAntennaSettings(base->m_antennaSettings);
    if (base->m_session)
        m_session = cloner->CloneObsSession(base->m_session);
    if (base->m_equipment)
        m_equipment = cloner->CloneRawDataEquipment(base->m_equipment);
    // Records for which the cloner returns null are skipped. With two links held and three mapped
    // the count becomes five, whereas the plain assignment above would leave three.
    for (IDexRawDataInterface* linked : base->m_linkedRawData)
        if (IDexRawDataInterface* copy = cloner->CloneRawDataRecord(linked, cloner->GetSourceDataset()))
            m_linkedRawData.push_back(copy);
}

void DexGpsBaseStation::SetStationIds(std::int32_t virtualId, std::int32_t physicalId)
{
    m_virtualStationId = virtualId;
    m_physicalStationId = physicalId;
}

void DexGpsBaseStation::SetNtripMountpointInfo(const jov_text::CJovStringW& address, std::int32_t port,
                                               const jov_text::CJovStringW& name)
{
    // The struct is built first because make_unique initialises with parentheses, which an
    // aggregate does not accept before C++20. A pointer obtained earlier from
    // GetNtripMountpointInfo dangles after this call.
    m_mountpoint = std::make_unique<DexNtripMountpointInfo>(DexNtripMountpointInfo{address, port, name});
}

IDexRawDataInterface* DexGpsBaseStation::GetLinkedRawData(int index) const
{
    return (index >= 0 && index < GetLinkedRawDataCount()) ? m_linkedRawData[std::size_t(index)] : nullptr;
}

DexGpsPosition::DexGpsPosition() : DexJobHistoryInterface(4) {}

DexGpsPosition::~DexGpsPosition() = default;

void DexGpsPosition::SetTilt(const DexGpsTilt& tilt)
{
    m_tilt = tilt;
    m_hasTilt = true;
}

void DexGpsPosition::SetSatelliteCount(int system, std::int32_t count)
{
    if (system >= 0 && system < SystemCount)
        m_satellites[system] = count;
}

// Valid indexes are 0 to 5. Index 6 reads -1, and so does a valid system whose count was not set,
// so the result does not tell the two apart.
std::int32_t DexGpsPosition::GetSatelliteCount(int system) const
{
    return (system >= 0 && system < SystemCount) ? m_satellites[system] : Unrecognised;
}

void DexGpsPosition::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    IDexGpsRawDataInterface::CopyFrom(source, cloner);
    const auto* position = dynamic_cast<const DexGpsPosition*>(&source);
    if (!position || position == this)
        return;
    SetId(position->GetId());
    m_typeRawData = position->m_typeRawData;
    SetCV(position->m_cv);
    SetCVNeu(position->m_cvNeu);
    SetDop(position->m_dop);
    // Assigned directly, since SetTilt would mark the position as tilted even if the source is
    // not. The flag is copied separately below and can turn false again that way.
    m_tilt = position->m_tilt;
    m_typeSolution = position->m_typeSolution;
    for (int i = 0; i < SystemCount; ++i)
        m_satellites[i] = position->m_satellites[i];
    m_observationDuration = position->m_observationDuration;
    m_numberOfEpochs = position->m_numberOfEpochs;
    m_rtkReset = position->m_rtkReset;
    m_isPPVector = position->m_isPPVector;
    m_hasTilt = position->m_hasTilt;
    CopyOptional(m_xyzCoords, position->m_xyzCoords.get());
    CopyOptional(m_wacCoords, position->m_wacCoords.get());
    CopyOptional(m_dxyzCoords, position->m_dxyzCoords.get());
    CopyOptional(m_ephemeris, position->m_ephemeris.get());
    if (!cloner) {
        m_antennaSettings = position->m_antennaSettings;
        m_baseStation = position->m_baseStation;
        m_session = position->m_session;
        SetFirstEquipment(position->m_firstEquipment);
        SetSecondEquipment(position->m_secondEquipment);
        return;
    }
    if (position->m_antennaSettings)
        m_antennaSettings = cloner->CloneGpsAntennaSettings(position->m_antennaSettings);
    if (position->m_baseStation)
        m_baseStation = cloner->CloneRawDataRecord(position->m_baseStation, cloner->GetSourceDataset());
    if (position->m_session)
        m_session = cloner->CloneObsSession(position->m_session);
    if (position->m_firstEquipment)
        SetFirstEquipment(cloner->CloneRawDataEquipment(position->m_firstEquipment));
    if (position->m_secondEquipment)
        SetSecondEquipment(cloner->CloneRawDataEquipment(position->m_secondEquipment));
}

std::unique_ptr<IDexGpsRawDataInterface> CreateEmptyGpsRawData(const IDexGpsRawDataInterface& model)
{
    switch (model.GetGpsRecordKind()) {
    case IDexGpsRawDataInterface::KindOffset:
        // The offset kind is known only to DexGpsOffset, so a record that reports KindOffset
        // without deriving from it yields null.
        if (const auto* offset = dynamic_cast<const DexGpsOffset*>(&model)) {
            switch (offset->GetOffsetKind()) {
            case DexGpsOffset::KindAzimuthDistance:
                return std::make_unique<DexAzimuthDistanceGpsOffset>();
            case DexGpsOffset::KindPtl:
                return std::make_unique<DexPtlGpsOffset>();
            case DexGpsOffset::KindTwoDistances:
                return std::make_unique<DexTwoDistGpsOffset>();
            default:
                return nullptr;
            }
        }
        return nullptr;
    case IDexGpsRawDataInterface::KindBaseStation:
        return std::make_unique<DexGpsBaseStation>();
    case IDexGpsRawDataInterface::KindPosition:
        return std::make_unique<DexGpsPosition>();
    default:
        return nullptr;
    }
}

jov_text::CJovStringW GetSolutionTypeText(std::int32_t type)
{
    static const struct {
        std::int32_t code;
        const char16_t* text;
    } texts[] = {
        {0, u"no_solution"},          {1, u"standalone"},
        {2, u"code_diff"},            {3, u"phase_diff_float"},
        {4, u"phase_diff_fixed"},     {6, u"swing_fixed"},
        {15, u"ppp_convergence"},     {16, u"ppp_float"},
        {17, u"ppp_fixed"},           {65, u"standalone_hp"},
        {66, u"code_diff_hp"},        {67, u"phase_diff_float_hp"},
        {131, u"phase_diff_float_zelvio"}, {132, u"phase_diff_fixed_zelvio"},
        {133, u"user_input"},
    };
    // Code 67 is 64 + 3, the float solution with bit 6 set, and gives phase_diff_float_hp. The
    // texts cannot be assembled from the bits, though: 133 is 128 + 5 and stands for user_input.
    // Code 5 has no entry and falls through to the last return.
    for (const auto& entry : texts)
        if (entry.code == type)
            return jov_text::CJovStringW(entry.text);
    return {};
}

} // namespace jov::ie
