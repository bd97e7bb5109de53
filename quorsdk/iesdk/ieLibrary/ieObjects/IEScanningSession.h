#pragma once

// An image-assisted scan with a camera-equipped total station: the image's
// orientation with its control points and result, the camera calibration,
// the instrument set-up and the scanned points with the images each was
// seen in. Plain containers; a dataset owns the sessions.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace jov::ie {

class DexScanningPoint : public IDexNameInterface {
public:
    // Texts by index.
    static constexpr int WideImageName = 0;
    static constexpr int TeleImageName = 1;
    static constexpr int LayerName = 2;
    static constexpr int CodeName = 3;
    static constexpr int TextCount = 4;

    DexScanningPoint() = default;
    DexScanningPoint(const DexScanningPoint&) = delete;
    DexScanningPoint& operator=(const DexScanningPoint&) = delete;
    ~DexScanningPoint() override;

    // Name, position and the four texts.
    virtual void CopyFrom(const DexScanningPoint& other);

    void SetPosition(const DexPosition3D& position);
    const DexPosition3D& GetPosition() const { return m_position; }
    // An index outside 0..3 is reported and reads text 0; it stores nothing.
    const jov_text::CJovStringW& GetText(int index) const;
    void SetText(int index, const jov_text::CJovStringW& text);

private:
    DexPosition3D m_position;
    jov_text::CJovStringW m_texts[TextCount];
};

class DexCameraCalibration : public IDexNameInterface {
public:
    // Plane positions by index.
    static constexpr int PrincipalPosition = 0;
    static constexpr int ResolutionPosition = 1;
    static constexpr int PositionCount = 2;

    DexCameraCalibration() = default;
    DexCameraCalibration(const DexCameraCalibration&) = delete;
    DexCameraCalibration& operator=(const DexCameraCalibration&) = delete;
    ~DexCameraCalibration() override;

    // Name, values, positions; the lists are replaced as a whole.
    virtual void CopyFrom(const DexCameraCalibration& other);

    void SetFocalLength(double length) { m_focalLength = length; }
    double GetFocalLength() const { return m_focalLength; }
    void SetDistortionModel(std::int32_t model) { m_distortionModel = model; }
    std::int32_t GetDistortionModel() const { return m_distortionModel; }

    void AddDistortionParam(double value) { m_distortionParams.push_back(value); }
    int GetDistortionParamCount() const { return int(m_distortionParams.size()); }
    // Reported and 0 past the end.
    double GetDistortionParam(int index) const;
    void AddFiducialMark(const DexNamedPosition2D& mark) { m_fiducialMarks.push_back(mark); }
    int GetFiducialMarkCount() const { return int(m_fiducialMarks.size()); }
    // Reported, then std::out_of_range past the end.
    const DexNamedPosition2D& GetFiducialMark(int index) const;
    void AddRadialDistortion(const DexPosition2D& value) { m_radialDistortions.push_back(value); }
    int GetRadialDistortionCount() const { return int(m_radialDistortions.size()); }
    const DexPosition2D& GetRadialDistortion(int index) const;

    // An index outside 0..1 is reported and reads position 0; it stores
    // nothing.
    const DexPosition2D& GetPlanePosition(int index) const;
    void SetPlanePosition(int index, const DexPosition2D& position);

private:
    std::vector<double> m_distortionParams;
    std::vector<DexNamedPosition2D> m_fiducialMarks;
    std::vector<DexPosition2D> m_radialDistortions;
    DexPosition2D m_positions[PositionCount];
    double m_focalLength = 0.0;
    std::int32_t m_distortionModel = 0;
};

class DexImageOrientation : public IDexNameInterface {
public:
    DexImageOrientation() = default;
    ~DexImageOrientation() override;

    void SetSize(std::int32_t width, std::int32_t height);
    void GetSize(std::int32_t& width, std::int32_t& height) const;
    void SetSourcePath(const jov_text::CJovStringW& path) { m_sourcePath = path; }
    const jov_text::CJovStringW& GetSourcePath() const { return m_sourcePath; }
    void AddCoordinate(const DexNamedPosition2D& coordinate) { m_coordinates.push_back(coordinate); }
    int GetCoordinateCount() const { return int(m_coordinates.size()); }
    // Reported, then std::out_of_range past the end.
    const DexNamedPosition2D& GetCoordinate(int index) const;

private:
    std::vector<DexNamedPosition2D> m_coordinates;
    jov_text::CJovStringW m_sourcePath;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

class DexOrientationCalculationResults {
public:
    static constexpr int MaxError = 0;
    static constexpr int StandardDeviation = 1;
    static constexpr int ValueCount = 2;

    virtual ~DexOrientationCalculationResults();

    // An index outside 0..1 is reported and reads value 0; it stores nothing.
    const DexPosition2D& GetValue(int index) const;
    void SetValue(int index, const DexPosition2D& value);
    void AddDiscrepancy(const DexNamedPosition2D& value) { m_discrepancies.push_back(value); }
    int GetDiscrepancyCount() const { return int(m_discrepancies.size()); }
    // Reported, then std::out_of_range past the end.
    const DexNamedPosition2D& GetDiscrepancy(int index) const;

private:
    DexPosition2D m_values[ValueCount];
    std::vector<DexNamedPosition2D> m_discrepancies;
};

class DexTSSettingInformation {
public:
    static constexpr int Instrument = 0;
    static constexpr int BackSight = 1;
    static constexpr int MH = 2;
    static constexpr int StationCount = 3;

    DexTSSettingInformation();
    virtual ~DexTSSettingInformation();

    // An index outside 0..2 is reported and reads station 0; it stores
    // nothing.
    const DexStation& GetStation(int index) const;
    void SetStation(int index, const DexStation& station);

private:
    DexStation m_stations[StationCount];
};

class DexScanningSession : public IDexNameInterface, public IDexIdInterface {
public:
    DexScanningSession() = default;
    DexScanningSession(const DexScanningSession&) = delete;
    DexScanningSession& operator=(const DexScanningSession&) = delete;
    ~DexScanningSession() override;

    // Each setter takes ownership and destroys the record held before.
    void SetImageOrientation(std::unique_ptr<DexImageOrientation> record) { m_imageOrientation = std::move(record); }
    DexImageOrientation* GetImageOrientation() const { return m_imageOrientation.get(); }
    void SetOrientationResults(std::unique_ptr<DexOrientationCalculationResults> record)
    {
        m_orientationResults = std::move(record);
    }
    DexOrientationCalculationResults* GetOrientationResults() const { return m_orientationResults.get(); }
    void SetCameraCalibration(std::unique_ptr<DexCameraCalibration> record) { m_cameraCalibration = std::move(record); }
    DexCameraCalibration* GetCameraCalibration() const { return m_cameraCalibration.get(); }
    void SetTSSettings(std::unique_ptr<DexTSSettingInformation> record) { m_tsSettings = std::move(record); }
    DexTSSettingInformation* GetTSSettings() const { return m_tsSettings.get(); }

    void AddOrientationControlPoint(const DexStation& point) { m_controlPoints.push_back(point); }
    int GetOrientationControlPointCount() const { return int(m_controlPoints.size()); }
    // Reported, then std::out_of_range past the end.
    const DexStation& GetOrientationControlPoint(int index) const;
    // Takes ownership; null is ignored.
    void AddScanningPoint(std::unique_ptr<DexScanningPoint> point);
    int GetScanningPointCount() const { return int(m_scanningPoints.size()); }
    // Reported and null past the end.
    DexScanningPoint* GetScanningPoint(int index) const;

private:
    std::unique_ptr<DexImageOrientation> m_imageOrientation;
    std::vector<DexStation> m_controlPoints;
    std::unique_ptr<DexOrientationCalculationResults> m_orientationResults;
    std::unique_ptr<DexCameraCalibration> m_cameraCalibration;
    std::unique_ptr<DexTSSettingInformation> m_tsSettings;
    std::vector<std::unique_ptr<DexScanningPoint>> m_scanningPoints;
};

} // namespace jov::ie
