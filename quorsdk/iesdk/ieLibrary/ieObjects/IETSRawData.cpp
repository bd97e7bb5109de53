#include "ieObjects/IETSRawData.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IETSRawStn.h"

#include "jovsys/jov_logging.h"

#include <cmath>
#include <numbers>

namespace jov::ie {

namespace {

constexpr const char* IETSRawDataSource = "IETSRawData";

// The fields a total-station record takes from a weather record; the fifth
// value belongs to the sessions.
void CopyWeather(const DexTSWeatherInfo& from, DexTSWeatherInfo& to)
{
    to.TypeSun = from.TypeSun;
    to.TypeWind = from.TypeWind;
    to.Temperature = from.Temperature;
    to.Pressure = from.Pressure;
    to.PPM = from.PPM;
}

} // namespace

IDexRawDataInterface::~IDexRawDataInterface() = default;

DexPrismInfo::~DexPrismInfo() = default;

bool DexPrismInfo::operator==(const DexPrismInfo& other) const
{
    return m_name == other.m_name && m_constant == other.m_constant;
}

DexTSRawData::DexTSRawData(const DexTSRawData& other) : m_contentType(other.m_contentType)
{
    CopyValuesFrom(other);
    m_prism = other.m_prism;
}

DexTSRawData& DexTSRawData::operator=(const DexTSRawData& other)
{
    if (this == &other)
        return *this;
    m_texts1 = other.m_texts1;
    m_texts2 = other.m_texts2;
    CopyValuesFrom(other);
    m_prism = other.m_prism;
    return *this;
}

DexTSRawData::~DexTSRawData() = default;

void DexTSRawData::CopyValuesFrom(const DexTSRawData& other)
{
    std::copy(std::begin(other.m_values), std::end(other.m_values), std::begin(m_values));
    m_contentType = other.m_contentType;
    m_method = other.m_method;
    m_offsetMode = other.m_offsetMode;
    m_setNum = other.m_setNum;
    m_targetType = other.m_targetType;
    m_face = other.m_face;
    m_flags = other.m_flags;
}

void DexTSRawData::SetValue(int index, double value)
{
    if (index >= 0 && index < ValueCount)
        m_values[index] = value;
}

double DexTSRawData::GetValue(int index) const
{
    return (index >= 0 && index < ValueCount) ? m_values[index] : -1.0;
}

bool DexTSRawData::IsSecondFace() const
{
    if (m_face != FaceNotRecorded)
        return m_face == FaceSecond;

    double zenith = 0.0;
    switch (m_contentType) {
    case ContentSlopeDistance:
        zenith = m_values[1];
        break;
    case ContentVertAngleOnly:
        zenith = m_values[0];
        break;
    case ContentHorizDistance: {
        const double elevation = std::atan2(m_values[2], m_values[1]) * 180.0 / std::numbers::pi;
        zenith = 90.0 - elevation + (elevation > 90.0 ? 360.0 : 0.0);
        break;
    }
    default:
        return false;
    }
    if (zenith == kUnsetValue) {
        jov_logging::DbgChk(IETSRawDataSource, __LINE__);
        return false;
    }
    return zenith > 180.0;
}

void DexTSRawData::SetPrism(DexPrismInfo* prism)
{
    m_prism = prism;
    if (prism)
        m_targetType = TargetPrism;
}

void DexTSRawData::CopyFrom(const DexTSRawData& other, DexDataCloner* cloner)
{
    if (this != &other) {
        m_texts1 = other.m_texts1;
        m_texts2 = other.m_texts2;
        CopyValuesFrom(other);
    }
    if (!other.m_prism)
        return;
    if (cloner) {
        m_prism = cloner->ClonePrismInfo(other.m_prism);
        if (!m_prism)
            return;
    } else {
        m_prism = other.m_prism;
    }
    m_targetType = TargetPrism;
}

double VerticalAngleToExchange(double zenith, bool residual)
{
    if (residual)
        return -zenith;
    return 90.0 - zenith + (zenith > 90.0 ? 360.0 : 0.0);
}

double VerticalAngleFromExchange(double value, bool residual)
{
    if (residual)
        return -value;
    const double zenith = 90.0 - value;
    return zenith < 0.0 ? zenith + 360.0 : zenith;
}

IDexTSRawDataInterface::~IDexTSRawDataInterface() = default;

void IDexTSRawDataInterface::Assign(std::unique_ptr<DexTSRawData>& held, const DexTSRawData& data)
{
    if (held)
        *held = data;
    else
        held = std::make_unique<DexTSRawData>(data);
}

std::unique_ptr<DexTSRawData> IDexTSRawDataInterface::CloneMeasurement(const DexTSRawData* data,
                                                                       DexDataCloner* cloner)
{
    if (!data)
        return nullptr;
    if (cloner)
        return std::unique_ptr<DexTSRawData>(cloner->CloneTSRawData(const_cast<DexTSRawData*>(data)));
    auto copy = std::make_unique<DexTSRawData>(data->GetContentType());
    copy->CopyFrom(*data, nullptr);
    return copy;
}

void IDexTSRawDataInterface::SetCoordinatesXYZ(const DexPosition3D& position)
{
    m_coordinates.X = position.X;
    m_coordinates.Y = position.Y;
    m_coordinates.Z = position.Z;
}

bool IDexTSRawDataInterface::SetStation(IDexTSRawDataInterface* station)
{
    if (!station) {
        m_station = nullptr;
        return true;
    }
    auto* setup = station->GetTSKind() == KindStation ? dynamic_cast<DexTSRawStn*>(station) : nullptr;
    if (!setup) {
        jov_logging::DbgChk(IETSRawDataSource, __LINE__);
        return false;
    }
    m_station = setup;
    return true;
}

void IDexTSRawDataInterface::SetWeatherInfo(const DexTSWeatherInfo& info)
{
    if (!m_weatherInfo)
        m_weatherInfo = std::make_unique<DexTSWeatherInfo>();
    CopyWeather(info, *m_weatherInfo);
}

bool IDexTSRawDataInterface::GetWeatherInfo(DexTSWeatherInfo& out) const
{
    if (m_weatherInfo) {
        CopyWeather(*m_weatherInfo, out);
        return true;
    }
    if (m_session && m_session->GetWeatherInfo(out))
        return true;
    return m_station && m_station->GetWeatherInfo(out);
}

void IDexTSRawDataInterface::SetSurveyorInfo(const DexTSSurveyorInfo& info)
{
    AssignValueRecord(m_surveyorInfo, info);
}

bool IDexTSRawDataInterface::GetSurveyorInfo(DexTSSurveyorInfo& out) const
{
    if (m_surveyorInfo) {
        out = *m_surveyorInfo;
        return true;
    }
    if (m_session && m_session->GetSurveyorInfo(out))
        return true;
    return m_station && m_station->GetSurveyorInfo(out);
}

void IDexTSRawDataInterface::SetSessionPattern(const DexTSSessionPattern& pattern)
{
    AssignValueRecord(m_sessionPattern, pattern);
}

bool IDexTSRawDataInterface::GetSessionPattern(DexTSSessionPattern& out) const
{
    if (m_sessionPattern) {
        out = *m_sessionPattern;
        return true;
    }
    return m_station && m_station->GetSessionPattern(out);
}

jov_text::CJovStringW IDexTSRawDataInterface::GetModelName() const
{
    if (m_session)
        if (const auto* equipment = m_session->GetFirstEquipment())
            return equipment->GetModelName();
    return m_modelName;
}

void IDexTSRawDataInterface::CopyFrom(const IDexTSRawDataInterface& other, DexDataCloner* cloner)
{
    SetName(other.GetName());
    SetId(other.GetId());
    m_targetHeight = other.m_targetHeight;
    m_depth = other.m_depth;
    m_nameSource = other.m_nameSource;
    m_time = other.m_time;
    m_extraFlag = other.m_extraFlag;
    m_modelName = other.m_modelName;
    if (this != &other) {
        SetCoordinatesXYZ(other.m_coordinates);
        m_secondPosition.X = other.m_secondPosition.X;
        m_secondPosition.Y = other.m_secondPosition.Y;
        m_secondPosition.Z = other.m_secondPosition.Z;
    }
    // Copied first: setting a record from itself must not drop it.
    if (other.m_weatherInfo)
        SetWeatherInfo(DexTSWeatherInfo(*other.m_weatherInfo));
    else
        ClearWeatherInfo();
    if (other.m_surveyorInfo)
        SetSurveyorInfo(DexTSSurveyorInfo(*other.m_surveyorInfo));
    else
        ClearSurveyorInfo();
    if (other.m_sessionPattern)
        SetSessionPattern(DexTSSessionPattern(*other.m_sessionPattern));
    else
        ClearSessionPattern();

    if (!cloner) {
        // A setup has no setup of its own, and would only report the call.
        if (GetTSKind() != KindStation)
            SetStation(other.m_station);
        SetSession(other.m_session);
        return;
    }
    if (this == &other)
        return;
    m_tsData = CloneMeasurement(other.m_tsData.get(), cloner);
    m_tsAveragedData = CloneMeasurement(other.m_tsAveragedData.get(), cloner);
    if (other.m_station && GetTSKind() != KindStation)
        SetStation(dynamic_cast<IDexTSRawDataInterface*>(
            cloner->CloneRawDataRecord(other.m_station, cloner->GetSourceDataset())));
    if (other.m_session)
        SetSession(cloner->CloneObsSession(other.m_session));
}

} // namespace jov::ie
