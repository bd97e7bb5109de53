#pragma once

// A site calibration: point pairs tying measured positions to the site's
// local coordinates, and the parameters of the fitted horizontal and
// vertical transformation with the datum, grid and geoid they were computed
// on. Localizations are shared by the coordinate systems that use them.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEGeoid.h"
#include "ieObjects/IEGrid.h"
#include "ieObjects/IEInterfaces.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <array>
#include <memory>
#include <vector>

namespace jov::ie {

class DexDataCloner;
class DexGpsPosition;

// One point pair: the measured GNSS position and its residuals after the
// fit.
class DexLocalizationPoint : public IDexNameInterface {
public:
    DexLocalizationPoint();
    ~DexLocalizationPoint() override;

    DexGpsPosition* GetPositionData() const { return m_positionData.get(); }
    // Set once, on a point without position; a refused record is handed back.
    std::unique_ptr<DexGpsPosition> SetPositionData(std::unique_ptr<DexGpsPosition> position);

    const DexPosition3D* GetResiduals() const { return m_residuals.get(); }
    // Set once, on a point without residuals; a refused record is handed back.
    std::unique_ptr<DexPosition3D> SetResiduals(std::unique_ptr<DexPosition3D> residuals);

    void GetFlags(bool& useHorizontal, bool& useVertical, bool& rotationOnly) const;
    void SetFlags(bool rotationOnly, bool useHorizontal, bool useVertical);

private:
    std::unique_ptr<DexGpsPosition> m_positionData;
    std::unique_ptr<DexPosition3D> m_residuals;
    bool m_useHorizontal = false;
    bool m_useVertical = false;
    bool m_rotationOnly = false;
};

class DexLocalization : public IDexNameInterface, public boost::enable_shared_from_this<DexLocalization> {
public:
    // Parameter positions.
    enum Parameter {
        lpEastOffset = 0, lpNorthOffset, lpP, lpQ, lpA0, lpAX, lpAY, lpLon0, lpLat0,
        lpEll0, lpN0, lpE0, lpH0, lpPlacementIndex, lpCalculationMode, lpCount
    };

    DexLocalization();
    DexLocalization(const DexLocalization&) = delete;
    DexLocalization& operator=(const DexLocalization&) = delete;
    ~DexLocalization() override;

    // Indices outside the parameter list are ignored and read as 0.
    virtual void SetParameter(int index, double value);
    virtual double GetParameter(int index) const;

    void SetKeepScale1(bool keep, double scale) { m_keepScale1 = keep; m_fixedScale = scale; }
    bool IsKeepScale1() const { return m_keepScale1; }
    double GetFixedScale() const { return m_fixedScale; }
    // Rotation in radians within [0, 2 pi), also returned; the scale is the
    // fixed one when kept.
    double GetScaleAndRotation(double& rotation, double& scale) const;

    // A null point is handed back.
    std::unique_ptr<DexLocalizationPoint> AddPoint(std::unique_ptr<DexLocalizationPoint> point);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // Null for an index out of range.
    DexLocalizationPoint* GetPoint(int index) const;

    bool HasDatum() const { return static_cast<bool>(m_datum); }
    bool HasGrid() const { return static_cast<bool>(m_grid); }
    bool HasGeoid() const { return static_cast<bool>(m_geoid); }
    boost::shared_ptr<cs_utils::DexDatum> GetDatum() const { return m_datum; }
    boost::shared_ptr<cs_utils::DexGrid> GetGrid() const { return m_grid; }
    boost::shared_ptr<cs_utils::DexGeoid> GetGeoid() const { return m_geoid; }
    // A named model is copied into a new shared record; an unnamed one clears.
    void SetDatum(const cs_utils::DexDatum& datum);
    void SetGrid(const cs_utils::DexGrid& grid);
    void SetGeoid(const cs_utils::DexGeoid& geoid);

    const jov_text::CJovStringW& GetGeoidName() const { return m_geoidName; }
    void SetGeoidName(const jov_text::CJovStringW& name) { m_geoidName = name; }

    // Appends copies of the other's points (their positions copied with the
    // cloner); the datum, grid and geoid are shared, also with a cloner.
    void CopyFrom(const DexLocalization& other, DexDataCloner* cloner);
    boost::shared_ptr<DexLocalization> Clone(DexDataCloner* cloner) const;

private:
    std::array<double, lpCount> m_parameters{};
    bool m_keepScale1 = false;
    double m_fixedScale = 1.0;
    std::vector<std::unique_ptr<DexLocalizationPoint>> m_points;
    boost::shared_ptr<cs_utils::DexGrid> m_grid;
    boost::shared_ptr<cs_utils::DexDatum> m_datum;
    boost::shared_ptr<cs_utils::DexGeoid> m_geoid;
    jov_text::CJovStringW m_geoidName;
};

} // namespace jov::ie
