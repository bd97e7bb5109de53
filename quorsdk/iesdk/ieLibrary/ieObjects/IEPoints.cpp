#include "ieObjects/IEPoints.h"

namespace jov::ie {

namespace {

constexpr int kUnspecifiedKind = 5;

} // namespace

DexDesignPoint::~DexDesignPoint() = default;

void DexDesignPoint::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    if (const auto* point = dynamic_cast<const DexDesignPoint*>(&source)) {
        SetStation(point->GetStation());
        m_usedInSurface = point->m_usedInSurface;
    }
}

DexPtlPoint::~DexPtlPoint() = default;

void DexPtlPoint::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexDesignPoint::CopyFrom(source, cloner);
    if (const auto* point = dynamic_cast<const DexPtlPoint*>(&source))
        SetPtlData(point->m_firstPointIdRefs, point->m_secondPointIdRefs, point->m_ptlMode);
}

void DexPtlPoint::SetPtlData(const jov_text::CJovStringW& firstRefs, const jov_text::CJovStringW& secondRefs,
                             int mode)
{
    m_firstPointIdRefs = firstRefs;
    m_secondPointIdRefs = secondRefs;
    m_ptlMode = mode;
}

DexMultiCoordPoint::~DexMultiCoordPoint() = default;

void DexMultiCoordPoint::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexDesignPoint::CopyFrom(source, cloner);
    const auto* point = dynamic_cast<const DexMultiCoordPoint*>(&source);
    if (!point || point == this)
        return;
    for (int kind = 0; kind <= kUnspecifiedKind; ++kind) {
        const DexStation* station = point->GetKindStation(kind);
        if (!station)
            continue;
        auto copy = station->Clone();
        const int ownKind = copy->GetCoordinateKind();
        if (ownKind == kUnspecifiedKind || m_kindStations.count(ownKind))
            continue;
        m_kindStations.emplace(ownKind, std::move(copy));
    }
}

void DexMultiCoordPoint::SetKindStation(std::unique_ptr<DexStation> station)
{
    if (!station)
        return;
    const int kind = station->GetCoordinateKind();
    m_kindStations[kind] = std::move(station);
}

DexStation* DexMultiCoordPoint::GetKindStation(int kind) const
{
    const auto it = m_kindStations.find(kind);
    return it == m_kindStations.end() ? nullptr : it->second.get();
}

DexSheetPoint::~DexSheetPoint() = default;

bool DexSheetPoint::VisitPositions(DexPositionVisitor& visitor)
{
    for (const auto& station : m_stations)
        if (station && !visitor.Visit(*station))
            return false;
    return true;
}

void DexSheetPoint::Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                              double rotation)
{
    for (const auto& station : m_stations)
        if (station)
            station->TransformWithHeight(shift, scaleX, scaleY, scaleZ, rotation);
}

void DexSheetPoint::CopyFrom(const DexObject& source, DexDataCloner* cloner)
{
    DexObject::CopyFrom(source, cloner);
    SetName(source.GetName());
    const auto* point = dynamic_cast<const DexSheetPoint*>(&source);
    if (!point)
        return;
    // Counted first: copying from oneself must not walk the appended clones.
    const std::size_t count = point->m_stations.size();
    for (std::size_t i = 0; i < count; ++i)
        if (const DexOffsetStation* station = point->m_stations[i].get())
            m_stations.push_back(station->Clone());
}

void DexSheetPoint::AddOffsetStation(std::unique_ptr<DexOffsetStation> station)
{
    if (station)
        m_stations.push_back(std::move(station));
}

DexOffsetStation* DexSheetPoint::GetOffsetStation(int index) const
{
    return (index >= 0 && index < GetOffsetStationCount()) ? m_stations[std::size_t(index)].get() : nullptr;
}

} // namespace jov::ie
