#pragma once

// A design plane for earthworks: a reference point, a constant elevation or
// a fall given by a direction, a main fall and a cross fall, an optional
// boundary, a grid to draw it with, and the cut/fill ratio and extra volume
// used with it. Datasets share their planes.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEObjects.h"

#include "jovsys/jov_time.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

namespace jov::ie {

class DexDrawAreaProperties;
class DexDrawLineProperties;
class DexLayer;
class DexPolyLine;
class DexSingleStationObject;

class DexPlane : public IDexObjInterface, public IDexNameInterface, public IDexTimeInterface {
public:
    // Plot modes.
    static constexpr std::int32_t Plotted = 0;
    static constexpr std::int32_t NotPlotted = 1;
    static constexpr std::int32_t PlottedByLayer = 2;

    DexPlane();
    DexPlane(const DexPlane&) = delete;
    DexPlane& operator=(const DexPlane&) = delete;
    ~DexPlane() override;

    int GetObjectType() const override { return otPlane; }
    // The creation time.
    void SetTime(const CTime& time) override { m_creationTime = time; }
    CTime GetTime() const override { return m_creationTime; }

    // The plane's own point; a point reference is dropped.
    void SetPoint(const DexStation& point);
    const DexStation& GetPoint() const { return m_point; }
    // A point object of the dataset used instead of the own point.
    void SetPointRef(DexSingleStationObject* point) { m_pointRef = point; }
    DexSingleStationObject* GetPointRef() const { return m_pointRef; }
    bool HasPointRef() const { return m_pointRef != nullptr; }
    const DexStation& GetReferencePoint() const;

    // The properties, when given with a boundary, go to the boundary.
    void SetBoundary(const boost::shared_ptr<DexPolyLine>& boundary,
                     std::unique_ptr<DexDrawLineProperties> properties = nullptr);
    const boost::shared_ptr<DexPolyLine>& GetBoundary() const { return m_boundary; }

    // Degrees.
    void SetFall(double direction, double mainfall, double crossfall);
    void GetFall(double& direction, double& mainfall, double& crossfall) const;

    // Each takes ownership and destroys the record held before.
    void SetGridDrawProperties(std::unique_ptr<DexDrawAreaProperties> properties);
    DexDrawAreaProperties* GetGridDrawProperties() const { return m_gridDrawProperties.get(); }
    void SetMainfallGridLineStyle(std::unique_ptr<DexDrawLineProperties> properties);
    DexDrawLineProperties* GetMainfallGridLineStyle() const { return m_mainfallGridLineStyle.get(); }
    void SetCrossfallGridLineStyle(std::unique_ptr<DexDrawLineProperties> properties);
    DexDrawLineProperties* GetCrossfallGridLineStyle() const { return m_crossfallGridLineStyle.get(); }

    void SetLayer(DexLayer* layer) { m_layer = layer; }
    DexLayer* GetLayer() const { return m_layer; }
    // 0 constant elevation, 1 falling.
    void SetElevationMode(std::int32_t mode) { m_elevationMode = mode; }
    std::int32_t GetElevationMode() const { return m_elevationMode; }
    void SetPlotMode(std::int32_t mode) { m_plotMode = mode; }
    std::int32_t GetPlotMode() const { return m_plotMode; }
    void SetGridInterval(double interval) { m_gridInterval = interval; }
    double GetGridInterval() const { return m_gridInterval; }
    void SetGridIntervalCross(double interval) { m_gridIntervalCross = interval; }
    double GetGridIntervalCross() const { return m_gridIntervalCross; }
    void SetGridVisible(bool visible) { m_gridVisible = visible; }
    bool GetGridVisible() const { return m_gridVisible; }
    void SetCutFillRatio(double ratio) { m_cutFillRatio = ratio; }
    double GetCutFillRatio() const { return m_cutFillRatio; }
    void SetExtraImportVolume(double volume) { m_extraImportVolume = volume; }
    double GetExtraImportVolume() const { return m_extraImportVolume; }
    void SetDescription(const jov_text::CJovStringW& text) { m_description = text; }
    const jov_text::CJovStringW& GetDescription() const { return m_description; }
    void SetActive(bool active) { m_active = active; }
    bool GetActive() const { return m_active; }
    void SetValid(bool valid) { m_valid = valid; }
    bool GetValid() const { return m_valid; }

private:
    DexLayer* m_layer = nullptr;
    std::unique_ptr<DexDrawAreaProperties> m_gridDrawProperties;
    std::unique_ptr<DexDrawLineProperties> m_mainfallGridLineStyle;
    std::unique_ptr<DexDrawLineProperties> m_crossfallGridLineStyle;
    DexStation m_point;
    DexSingleStationObject* m_pointRef = nullptr;
    boost::shared_ptr<DexPolyLine> m_boundary;
    jov_text::CJovStringW m_description;
    CTime m_creationTime;
    double m_direction = 0.0;
    double m_mainfall = 0.0;
    double m_crossfall = 0.0;
    double m_gridInterval = 1.0;
    double m_gridIntervalCross = 1.0;
    double m_cutFillRatio = 1.0;
    double m_extraImportVolume = 0.0;
    std::int32_t m_elevationMode = 0;
    std::int32_t m_plotMode = Plotted;
    bool m_gridVisible = true;
    bool m_active = true;
    bool m_valid = true;
};

} // namespace jov::ie
