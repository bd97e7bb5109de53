#pragma once

// The field orientation of images taken with a camera-equipped total
// station for stereo work: orientation sessions (a set-up with its
// calibrated camera and its oriented points) and stereo pairs naming two
// points of two sessions. Plain containers; a dataset owns the jobs.

#include "ieObjects/IEScanningSession.h"

#include "jovsys/jov_time.h"

#include <memory>
#include <vector>

namespace jov::ie {

// Position (metres) and attitude (degrees) of an image.
class DexExternalOrientation {
public:
    static constexpr int X = 0;
    static constexpr int Y = 1;
    static constexpr int Z = 2;
    static constexpr int Omega = 3;
    static constexpr int Phi = 4;
    static constexpr int Kappa = 5;
    static constexpr int ValueCount = 6;

    DexExternalOrientation() = default;
    DexExternalOrientation(const DexExternalOrientation&) = default;
    DexExternalOrientation& operator=(const DexExternalOrientation&) = default;
    virtual ~DexExternalOrientation();

    // The six values; answers 0.
    virtual int CopyFrom(const DexExternalOrientation& other);
    // An index outside 0..5 is reported and reads 0; it stores nothing.
    double GetValue(int index) const;
    void SetValue(int index, double value);

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

class DexOrientationPoint : public DexScanningPoint {
public:
    static constexpr int HorizAngle = 0;
    static constexpr int VertAngle = 1;

    DexOrientationPoint() = default;
    ~DexOrientationPoint() override;

    // The scanning point, time and angles; the other's exterior orientation
    // as a copy of its own, or this point's kept when the other has none.
    void CopyFrom(const DexScanningPoint& other) override;

    // Takes ownership; the record held before is destroyed.
    void SetExternalOrientation(std::unique_ptr<DexExternalOrientation> orientation)
    {
        m_externalOrientation = std::move(orientation);
    }
    DexExternalOrientation* GetExternalOrientation() const { return m_externalOrientation.get(); }
    void SetTime(const CTime& time) { m_time = time; }
    const CTime& GetTime() const { return m_time; }
    // Index 0 horizontal, 1 vertical; others reported, read 0, not stored.
    double GetAngle(int index) const;
    void SetAngle(int index, double degrees);

private:
    std::unique_ptr<DexExternalOrientation> m_externalOrientation;
    CTime m_time;
    double m_angles[2] = {0.0, 0.0};
};

class DexTSCameraCalibration : public DexCameraCalibration, public DexExternalOrientation {
public:
    static constexpr int CCD1X = 0;
    static constexpr int CCD1Y = 1;
    static constexpr int CCD2X = 2;
    static constexpr int CCD2Y = 3;
    static constexpr int CCDCount = 4;

    DexTSCameraCalibration() = default;
    ~DexTSCameraCalibration() override;

    // The calibration, the exterior orientation and the sensor values of
    // another total-station calibration.
    void CopyFrom(const DexCameraCalibration& other) override;
    using DexExternalOrientation::CopyFrom;

    // An index outside 0..3 is reported and reads 0; it stores nothing.
    double GetCCDValue(int index) const;
    void SetCCDValue(int index, double value);

private:
    double m_ccd[CCDCount] = {0.0, 0.0, 0.0, 0.0};
};

// Two oriented points of two sessions, by name.
class DexStereoPair {
public:
    static constexpr int Session1 = 0;
    static constexpr int Point1 = 1;
    static constexpr int Session2 = 2;
    static constexpr int Point2 = 3;
    static constexpr int TextCount = 4;

    virtual ~DexStereoPair();

    // An index outside 0..3 is reported and reads an empty text; it stores
    // nothing.
    jov_text::CJovStringW GetText(int index) const;
    void SetText(int index, const jov_text::CJovStringW& text);

private:
    jov_text::CJovStringW m_texts[TextCount];
};

class DexOrientationSession : public IDexNameInterface {
public:
    DexOrientationSession() = default;
    DexOrientationSession(const DexOrientationSession&) = delete;
    DexOrientationSession& operator=(const DexOrientationSession&) = delete;
    ~DexOrientationSession() override;

    // Each setter takes ownership and destroys the record held before.
    void SetCameraCalibration(std::unique_ptr<DexTSCameraCalibration> record) { m_calibration = std::move(record); }
    DexTSCameraCalibration* GetCameraCalibration() const { return m_calibration.get(); }
    void SetTSSettingInfo(std::unique_ptr<DexTSSettingInformation> record) { m_settings = std::move(record); }
    DexTSSettingInformation* GetTSSettingInfo() const { return m_settings.get(); }

    // Takes ownership; null is ignored.
    void AddOriPoint(std::unique_ptr<DexOrientationPoint> point);
    int GetOriPointCount() const { return int(m_points.size()); }
    // Reported and null past the end; a negative index throws
    // std::out_of_range.
    DexOrientationPoint* GetOriPoint(int index) const;

private:
    std::unique_ptr<DexTSCameraCalibration> m_calibration;
    std::unique_ptr<DexTSSettingInformation> m_settings;
    std::vector<std::unique_ptr<DexOrientationPoint>> m_points;
};

class DexOrientationJob : public IDexNameInterface, public IDexIdInterface {
public:
    DexOrientationJob() = default;
    DexOrientationJob(const DexOrientationJob&) = delete;
    DexOrientationJob& operator=(const DexOrientationJob&) = delete;
    ~DexOrientationJob() override;

    // Take ownership; null is ignored.
    void AddOriSession(std::unique_ptr<DexOrientationSession> session);
    void AddStereoPair(std::unique_ptr<DexStereoPair> pair);
    int GetOriSessionCount() const { return int(m_sessions.size()); }
    int GetStereoPairCount() const { return int(m_pairs.size()); }
    // Reported and null past the end; a negative index throws
    // std::out_of_range.
    DexOrientationSession* GetOriSession(int index) const;
    DexStereoPair* GetStereoPair(int index) const;

private:
    std::vector<std::unique_ptr<DexOrientationSession>> m_sessions;
    std::vector<std::unique_ptr<DexStereoPair>> m_pairs;
};

} // namespace jov::ie
