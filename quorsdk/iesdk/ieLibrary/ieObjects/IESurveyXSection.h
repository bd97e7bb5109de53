#pragma once

// A surveyed cross section: measured points given by station and offset
// along an alignment, with their elevations. The set owns its points; a
// point only refers to its code-library entry.

#include "ieObjects/IEIndexedValues.h"
#include "ieObjects/IEInterfaces.h"

#include <memory>

namespace jov::ie {

class DexCodeDescription;

class DexSurveyXSectionPoint {
public:
    virtual ~DexSurveyXSectionPoint();

    // Metres.
    double GetStation() const { return m_station; }
    void SetStation(double station) { m_station = station; }
    double GetStationOffset() const { return m_stationOffset; }
    void SetStationOffset(double offset) { m_stationOffset = offset; }
    double GetOffset() const { return m_offset; }
    void SetOffset(double offset) { m_offset = offset; }
    double GetElevation() const { return m_elevation; }
    void SetElevation(double elevation) { m_elevation = elevation; }
    DexCodeDescription* GetCodeDescription() const { return m_codeDescription; }
    void SetCodeDescription(DexCodeDescription* description) { m_codeDescription = description; }

private:
    double m_station = 0;
    double m_stationOffset = 0;
    double m_offset = 0;
    double m_elevation = 0;
    DexCodeDescription* m_codeDescription = nullptr;
};

class DexSurveyXSectionSet : public IDexNameInterface {
public:
    DexSurveyXSectionSet() = default;
    DexSurveyXSectionSet(const DexSurveyXSectionSet&) = delete;
    DexSurveyXSectionSet& operator=(const DexSurveyXSectionSet&) = delete;
    ~DexSurveyXSectionSet() override;

    // False for null.
    bool AddPoint(std::unique_ptr<DexSurveyXSectionPoint> point) { return m_points.Add(std::move(point)); }
    int GetPointCount() const { return m_points.GetCount(); }
    DexSurveyXSectionPoint* GetPoint(int index) const { return m_points.Get(index); }

private:
    DexOwnedList<DexSurveyXSectionPoint> m_points;
};

} // namespace jov::ie
