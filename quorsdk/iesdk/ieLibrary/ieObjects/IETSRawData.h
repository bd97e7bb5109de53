#pragma once

// The base of every survey raw-data record, and the value records that
// describe how a measurement was taken: the weather, the surveyor and the
// observation programme of a survey in sets.

#include "ieObjects/IEInterfaces.h"

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

#include <cstdint>

namespace jov::ie {

class IDexRawDataInterface : public IDexNameInterface, public IDexTimeInterface {
public:
    // Raw-data families.
    static constexpr int KindTotalStation = 0;
    static constexpr int KindGnss = 1;
    static constexpr int KindLevel = 2;
    static constexpr int KindNote = 3;

    ~IDexRawDataInterface() override;
    virtual int GetRawDataKind() const = 0;

protected:
    IDexRawDataInterface() = default;
    IDexRawDataInterface(const IDexRawDataInterface&) = default;
    IDexRawDataInterface& operator=(const IDexRawDataInterface&) = default;
};

// No temperature measured.
inline constexpr double kNoTemperature = -273.0;

struct DexTSWeatherInfo
{
    std::int32_t TypeSun = 0;
    std::int32_t TypeWind = 0;
    double Temperature = kNoTemperature;
    double Pressure = 0.0;
    // Kept by observation sessions only; total-station records neither copy
    // nor write it.
    double Humidity = 0.0;
    double PPM = 0.0;
};

struct DexTSSurveyorInfo
{
    jov_text::CJovStringW Session;
    CTime Date;
    std::int32_t TypeSurveyor = 0;
    jov_text::CJovStringW SerialNumber;
    jov_text::CJovStringW Name;
};

struct DexTSSessionPattern
{
    jov_text::CJovStringW Name;
    std::int32_t MeasureDirection = 0;
    double HorizSet = 0.0;
    double VertSet = 0.0;
    double SlopeDistanceSet = 0.0;
    double SlopeDistanceShots = 0.0;
    std::int32_t HorizAngleDiffLimit = 0;
    std::int32_t VertAngleDiffLimit = 0;
    std::int32_t InSetDiffLimit = 0;
    std::int32_t BetweenSetsDiffLimit = 0;
    bool ManualObservation = false;
};

} // namespace jov::ie
