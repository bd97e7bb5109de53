#pragma once

// The base of every survey raw-data record, and the value records that
// describe how a measurement was taken: the weather, the surveyor and the
// observation programme of a survey in sets. Then what a total station
// measures: one measurement record, the prism it sighted, and the base of
// every total-station record (setups, sights, shots, stake-outs).

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>
#include <vector>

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

// Copies a value record into the one held, made first when there is none.
template <class T>
void AssignValueRecord(std::unique_ptr<T>& held, const T& value)
{
    if (!held)
        held = std::make_unique<T>();
    *held = value;
}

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

class DexDataCloner;
class DexTSRawStn;
class IDexObsSessionInterface;

// A prism the document keeps in its prism list; measurements only point at
// it.
class DexPrismInfo {
public:
    DexPrismInfo() = default;
    DexPrismInfo(const DexPrismInfo&) = default;
    DexPrismInfo& operator=(const DexPrismInfo&) = default;
    virtual ~DexPrismInfo();

    std::unique_ptr<DexPrismInfo> Clone() const { return std::make_unique<DexPrismInfo>(*this); }

    void SetName(const jov_text::CJovStringW& name) { m_name = name; }
    const jov_text::CJovStringW& GetName() const { return m_name; }
    void SetConstant(double constant) { m_constant = constant; }
    double GetConstant() const { return m_constant; }

    // Same name (case matters) and same constant.
    bool operator==(const DexPrismInfo& other) const;

private:
    jov_text::CJovStringW m_name;
    double m_constant = 0.0;
};

// One set of values a total station measured or derived. Angles are decimal
// degrees, vertical angles zenith angles (0 up, above 180 on the second
// face), lengths metres.
class DexTSRawData {
public:
    // What the four values are.
    static constexpr int ContentSlopeDistance = 0;   // HA, zenith, slope distance
    static constexpr int ContentHorizDistance = 1;   // HA, horizontal and vertical distance
    static constexpr int ContentAngles = 2;          // HA, zenith
    static constexpr int ContentOffset = 3;          // vertical, along-line, perpendicular offset
    static constexpr int ContentNorthEastHeight = 4; // north, east, height
    static constexpr int ContentBearing = 5;         // bearing, angle
    static constexpr int ContentHorizAngleOnly = 6;
    static constexpr int ContentVertAngleOnly = 7;   // zenith
    static constexpr int ContentDeltas = 8;          // horizontal, vertical, slope deltas
    static constexpr int ContentSlopeDistanceOnly = 9;
    static constexpr int ContentHorizVertDistance = 10;
    static constexpr int ContentHorizDistanceOnly = 11;
    static constexpr int ContentVertDistanceOnly = 12;
    static constexpr int ContentUndefined = 13;

    static constexpr int TargetPrism = 0;
    static constexpr int TargetReflectorless = 1;
    static constexpr int TargetSheeting = 2;
    static constexpr int TargetUnknown = 3;

    // Face as stored: 0 not recorded, 1 first, 2 second.
    static constexpr int FaceNotRecorded = 0;
    static constexpr int FaceFirst = 1;
    static constexpr int FaceSecond = 2;

    static constexpr int ValueCount = 4;

    explicit DexTSRawData(int contentType) : m_contentType(contentType) {}
    // Everything but the two text lists, which start empty.
    DexTSRawData(const DexTSRawData& other);
    // Everything, the text lists too.
    DexTSRawData& operator=(const DexTSRawData& other);
    virtual ~DexTSRawData();

    // An index outside 0..3 is ignored, and reads -1.
    virtual void SetValue(int index, double value);
    virtual double GetValue(int index) const;
    virtual void SetContentType(int type) { m_contentType = type; }
    virtual int GetContentType() const { return m_contentType; }
    // 0 single, 1 two faces, 2 radial, 3 repeat.
    virtual void SetMethod(int method) { m_method = method; }
    virtual int GetMethod() const { return m_method; }
    virtual void SetOffsetMode(int mode) { m_offsetMode = mode; }
    virtual int GetOffsetMode() const { return m_offsetMode; }
    virtual void SetSetNum(int number) { m_setNum = number; }
    virtual int GetSetNum() const { return m_setNum; }
    virtual void SetRemeasured(bool remeasured) { SetFlag(RemeasuredBit, remeasured); }
    virtual bool IsRemeasured() const { return HasFlag(RemeasuredBit); }
    virtual void SetSecondFlag(bool flag) { SetFlag(SecondBit, flag); }
    virtual bool GetSecondFlag() const { return HasFlag(SecondBit); }
    virtual void SetThirdFlag(bool flag) { SetFlag(ThirdBit, flag); }
    virtual bool GetThirdFlag() const { return HasFlag(ThirdBit); }
    // 0 first face, 1 second face.
    virtual void SetFace(std::uint8_t face) { m_face = face + 1; }
    // The recorded face, else the one the zenith lies on (content types 0,
    // 1 and 7 only; an unset zenith is reported and gives false).
    virtual bool IsSecondFace() const;

    void SetTargetType(int type) { m_targetType = type; }
    int GetTargetType() const { return m_targetType; }
    // Not owned. A prism makes the target a prism; none leaves the type.
    void SetPrism(DexPrismInfo* prism);
    DexPrismInfo* GetPrism() const { return m_prism; }
    int GetFace() const { return m_face; }

    // Stored and copied; nothing reads them.
    std::vector<jov_text::CJovStringW>& GetTexts1() { return m_texts1; }
    const std::vector<jov_text::CJovStringW>& GetTexts1() const { return m_texts1; }
    std::vector<jov_text::CJovStringW>& GetTexts2() { return m_texts2; }
    const std::vector<jov_text::CJovStringW>& GetTexts2() const { return m_texts2; }

    // Everything, the text lists too. The prism is shared without a cloner
    // and is the target document's equal prism with one; a source without
    // a prism leaves this record's.
    void CopyFrom(const DexTSRawData& other, DexDataCloner* cloner);

private:
    static constexpr std::uint8_t RemeasuredBit = 1;
    static constexpr std::uint8_t SecondBit = 2;
    static constexpr std::uint8_t ThirdBit = 4;

    void SetFlag(std::uint8_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    bool HasFlag(std::uint8_t bit) const { return (m_flags & bit) != 0; }
    void CopyValuesFrom(const DexTSRawData& other);

    std::vector<jov_text::CJovStringW> m_texts1;
    std::vector<jov_text::CJovStringW> m_texts2;
    double m_values[ValueCount] = {0.0, 0.0, 0.0, 0.0};
    std::int32_t m_contentType;
    std::int32_t m_method = 0;
    std::int32_t m_offsetMode = 0;
    std::int32_t m_setNum = 0;
    std::int32_t m_targetType = TargetUnknown;
    DexPrismInfo* m_prism = nullptr;
    std::int32_t m_face = FaceNotRecorded;
    std::uint8_t m_flags = 0;
};

// Vertical angles of the exchange format: 90 - zenith taken into 0..360; a
// residual is only negated.
double VerticalAngleToExchange(double zenith, bool residual);
double VerticalAngleFromExchange(double value, bool residual);

// The base of every total-station record. A record owns its measurements
// and its weather, surveyor and session-pattern records; it points at its
// station setup and its session. A record without one of the value records
// borrows it from its session or its setup.
class IDexTSRawDataInterface : public IDexRawDataInterface, public IDexIdInterface {
public:
    // Record kinds.
    static constexpr int KindBackSightCheck = 0;
    static constexpr int KindBackSight = 1;
    static constexpr int KindForeSight = 2;
    static constexpr int KindSideShot = 3;
    static constexpr int KindMissingLine = 4;
    static constexpr int KindResectionShot = 5;
    static constexpr int KindRefLineShot = 6;
    static constexpr int KindRefDirectionShot = 7;
    static constexpr int KindStation = 8;
    static constexpr int KindStakeout = 9;

    static constexpr int NameFromDatabase = 0;
    static constexpr int NameGenerated = 1;

    IDexTSRawDataInterface(const IDexTSRawDataInterface&) = delete;
    IDexTSRawDataInterface& operator=(const IDexTSRawDataInterface&) = delete;
    ~IDexTSRawDataInterface() override;

    int GetRawDataKind() const final { return KindTotalStation; }
    void SetTime(const CTime& time) override { m_time = time; }
    CTime GetTime() const override { return m_time; }

    virtual int GetTSKind() const = 0;
    virtual void SetTargetHeight(double height) { m_targetHeight = height; }
    virtual double GetTargetHeight() const { return m_targetHeight; }
    virtual void SetDepth(double depth) { m_depth = depth; }
    virtual double GetDepth() const { return m_depth; }
    virtual void ClearTSData() { m_tsData.reset(); }
    // Assigned to the measurement held, else copied into a new one.
    virtual void SetTSData(const DexTSRawData& data) { Assign(m_tsData, data); }
    virtual DexTSRawData* GetTSData() const { return m_tsData.get(); }
    virtual void ClearTSAveragedData() { m_tsAveragedData.reset(); }
    virtual void SetTSAveragedData(const DexTSRawData& data) { Assign(m_tsAveragedData, data); }
    virtual DexTSRawData* GetTSAveragedData() const { return m_tsAveragedData.get(); }
    virtual void SetNameSource(int source) { m_nameSource = source; }
    virtual int GetNameSource() const { return m_nameSource; }
    // Only a station setup (or none) is taken: a record pointing at any
    // other record could make the borrowing of value records run in a
    // circle. Anything else is reported and refused.
    virtual bool SetStation(IDexTSRawDataInterface* station);
    virtual DexTSRawStn* GetStation() const { return m_station; }
    // Made on first use; the fifth weather value is not taken.
    virtual void SetWeatherInfo(const DexTSWeatherInfo& info);
    virtual void ClearWeatherInfo() { m_weatherInfo.reset(); }
    // The record's own, else its session's, else its setup's; false and
    // `out` untouched when none has one.
    virtual bool GetWeatherInfo(DexTSWeatherInfo& out) const;
    virtual void SetSurveyorInfo(const DexTSSurveyorInfo& info);
    virtual void ClearSurveyorInfo() { m_surveyorInfo.reset(); }
    virtual bool GetSurveyorInfo(DexTSSurveyorInfo& out) const;
    virtual void SetSessionPattern(const DexTSSessionPattern& pattern);
    virtual void ClearSessionPattern() { m_sessionPattern.reset(); }
    // The record's own, else its setup's; the session is not asked.
    virtual bool GetSessionPattern(DexTSSessionPattern& out) const;
    // Not owned.
    virtual void SetSession(IDexObsSessionInterface* session) { m_session = session; }
    virtual IDexObsSessionInterface* GetSession() const { return m_session; }
    virtual void SetExtraFlag(bool flag) { m_extraFlag = flag; }
    virtual bool GetExtraFlag() const { return m_extraFlag; }
    virtual void SetModelName(const jov_text::CJovStringW& name) { m_modelName = name; }
    // The model of the session's first equipment when there is one, else
    // the record's own.
    virtual jov_text::CJovStringW GetModelName() const;
    // The common part. Without a cloner the station and session are shared
    // and the measurements stay; with one the measurements are copied and
    // the references point into the cloner's target document.
    virtual void CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner);

    // Computed coordinates of the observed point; unset by default.
    DexPosition3D& GetCoordinatesPosition() { return m_coordinates; }
    const DexPosition3D& GetCoordinatesPosition() const { return m_coordinates; }
    // Stored and copied; nothing reads it.
    DexPosition3D& GetSecondPosition() { return m_secondPosition; }
    const DexPosition3D& GetSecondPosition() const { return m_secondPosition; }

protected:
    IDexTSRawDataInterface() = default;

    // Coordinates as the foresights and shots hand them out: null unless
    // all three are set.
    const DexPosition3D* GetValidCoordinates() const { return m_coordinates.IsValid() ? &m_coordinates : nullptr; }
    void SetCoordinatesXYZ(const DexPosition3D& position);

    static void Assign(std::unique_ptr<DexTSRawData>& held, const DexTSRawData& data);
    // The cloner's copy of the measurement; without a cloner a plain copy
    // that shares the prism. None for none.
    static std::unique_ptr<DexTSRawData> CloneMeasurement(const DexTSRawData* data, DexDataCloner* cloner);

private:
    double m_targetHeight = 0.0;
    double m_depth = 0.0;
    std::unique_ptr<DexTSRawData> m_tsData;
    std::unique_ptr<DexTSRawData> m_tsAveragedData;
    std::int32_t m_nameSource = NameFromDatabase;
    CTime m_time;
    bool m_extraFlag = false;
    jov_text::CJovStringW m_modelName;
    DexTSRawStn* m_station = nullptr;
    DexPosition3D m_coordinates;
    DexPosition3D m_secondPosition;
    IDexObsSessionInterface* m_session = nullptr;
    std::unique_ptr<DexTSWeatherInfo> m_weatherInfo;
    std::unique_ptr<DexTSSurveyorInfo> m_surveyorInfo;
    std::unique_ptr<DexTSSessionPattern> m_sessionPattern;
};

} // namespace jov::ie
