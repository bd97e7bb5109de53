#pragma once

// Point objects: the design point (one named station), its PTL variant
// (refers to two other points by id), the multi-coordinate point (the same
// point kept in further coordinate kinds) and the sheet point (a named list
// of offset stations).

#include "ieObjects/IEObjects.h"

#include <map>
#include <memory>
#include <vector>

namespace jov::ie {

class DexDesignPoint : public DexSingleStationObject {
public:
    DexDesignPoint() = default;
    ~DexDesignPoint() override;

    int GetObjectType() const override { return otDesignPoint; }
    int GetGeometryType() const override { return gtSinglePosition; }
    // Base, then the station with the name rule, then the surface flag.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    virtual void SetNotes(const jov_text::CJovStringW& notes) { GetStation().SetNotes(notes); }

    void SetUsedInSurface(bool used) { m_usedInSurface = used; }
    bool IsUsedInSurface() const { return m_usedInSurface; }

private:
    bool m_usedInSurface = true;
};

class DexPtlPoint : public DexDesignPoint {
public:
    DexPtlPoint() = default;
    ~DexPtlPoint() override;

    int GetObjectType() const override { return otPtlPoint; }
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    void SetPtlData(const jov_text::CJovStringW& firstRefs, const jov_text::CJovStringW& secondRefs, int mode);
    const jov_text::CJovStringW& GetFirstPointIdRefs() const { return m_firstPointIdRefs; }
    const jov_text::CJovStringW& GetSecondPointIdRefs() const { return m_secondPointIdRefs; }
    int GetPtlMode() const { return m_ptlMode; }

private:
    jov_text::CJovStringW m_firstPointIdRefs;
    jov_text::CJovStringW m_secondPointIdRefs;
    int m_ptlMode = 1;
};

// Only the main station is visited and transformed; the stations kept per
// coordinate kind are carried along.
class DexMultiCoordPoint : public DexDesignPoint {
public:
    DexMultiCoordPoint() = default;
    ~DexMultiCoordPoint() override;

    int GetObjectType() const override { return otMultiCoordPoint; }
    int GetGeometryType() const override { return gtMultiPosition; }
    // The design point's copy, then a clone of each of the source's stations
    // of kinds 0 to 5, entered under the clone's own kind unless that is 5
    // (not specified) or already held here.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Kept under the station's own coordinate kind, replacing the one held;
    // null is ignored.
    void SetKindStation(std::unique_ptr<DexStation> station);
    // Null when the kind is not held.
    DexStation* GetKindStation(int kind) const;
    int GetKindStationCount() const { return int(m_kindStations.size()); }

private:
    std::map<int, std::unique_ptr<DexStation>> m_kindStations;
};

class DexSheetPoint : public DexObject {
public:
    DexSheetPoint() = default;
    ~DexSheetPoint() override;

    int GetObjectType() const override { return otSheetPoint; }
    int GetGeometryType() const override { return gtMultiPosition; }
    bool VisitPositions(DexPositionVisitor& visitor) override;
    // Moves every offset station; their offset and set-up data stay.
    void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation) override;
    // Base, the name, then clones of the source's stations after those held.
    void CopyFrom(const DexObject& source, DexDataCloner* cloner) override;

    // Appends and owns the station; null is ignored.
    void AddOffsetStation(std::unique_ptr<DexOffsetStation> station);
    int GetOffsetStationCount() const { return int(m_stations.size()); }
    // Null when the index is out of range.
    DexOffsetStation* GetOffsetStation(int index) const;

private:
    std::vector<std::unique_ptr<DexOffsetStation>> m_stations;
};

} // namespace jov::ie
