#include "ieObjects/IEOrientationJob.h"

#include "ieObjects/IEIndexedValues.h"

#include "jovsys/jov_logging.h"

#include <stdexcept>

namespace jov::ie {

namespace {

constexpr const char* IEOrientationJobSource = "IEOrientationJob";

template <class T, std::size_t N>
T GroupValue(const T (&values)[N], int index, int line)
{
    if (index >= 0 && std::size_t(index) < N)
        return values[index];
    jov_logging::DbgChk(IEOrientationJobSource, line);
    return T();
}

template <class T>
T* OwnedEntry(const std::vector<std::unique_ptr<T>>& list, int index, int line)
{
    if (index < 0)
        throw std::out_of_range("orientation job list index");
    if (std::size_t(index) < list.size())
        return list[std::size_t(index)].get();
    jov_logging::DbgChk(IEOrientationJobSource, line);
    return nullptr;
}

} // namespace

DexExternalOrientation::~DexExternalOrientation() = default;

int DexExternalOrientation::CopyFrom(const DexExternalOrientation& other)
{
    for (int i = 0; i < ValueCount; ++i)
        m_values[i] = other.m_values[i];
    return 0;
}

double DexExternalOrientation::GetValue(int index) const
{
    return GroupValue(m_values, index, __LINE__);
}

void DexExternalOrientation::SetValue(int index, double value)
{
    SetInGroup(m_values, index, value);
}

DexOrientationPoint::~DexOrientationPoint() = default;

void DexOrientationPoint::CopyFrom(const DexScanningPoint& other)
{
    if (&other == this)
        return;
    DexScanningPoint::CopyFrom(other);
    const auto* point = dynamic_cast<const DexOrientationPoint*>(&other);
    if (!point)
        return;
    m_time = point->m_time;
    m_angles[0] = point->m_angles[0];
    m_angles[1] = point->m_angles[1];
    if (point->m_externalOrientation)
        m_externalOrientation = std::make_unique<DexExternalOrientation>(*point->m_externalOrientation);
}

double DexOrientationPoint::GetAngle(int index) const
{
    return GroupValue(m_angles, index, __LINE__);
}

void DexOrientationPoint::SetAngle(int index, double degrees)
{
    SetInGroup(m_angles, index, degrees);
}

DexTSCameraCalibration::~DexTSCameraCalibration() = default;

void DexTSCameraCalibration::CopyFrom(const DexCameraCalibration& other)
{
    if (&other == this)
        return;
    DexCameraCalibration::CopyFrom(other);
    if (const auto* calibration = dynamic_cast<const DexTSCameraCalibration*>(&other)) {
        DexExternalOrientation::CopyFrom(*calibration);
        for (int i = 0; i < CCDCount; ++i)
            m_ccd[i] = calibration->m_ccd[i];
    }
}

double DexTSCameraCalibration::GetCCDValue(int index) const
{
    return GroupValue(m_ccd, index, __LINE__);
}

void DexTSCameraCalibration::SetCCDValue(int index, double value)
{
    SetInGroup(m_ccd, index, value);
}

DexStereoPair::~DexStereoPair() = default;

jov_text::CJovStringW DexStereoPair::GetText(int index) const
{
    return GroupValue(m_texts, index, __LINE__);
}

void DexStereoPair::SetText(int index, const jov_text::CJovStringW& text)
{
    SetInGroup(m_texts, index, text);
}

DexOrientationSession::~DexOrientationSession() = default;

void DexOrientationSession::AddOriPoint(std::unique_ptr<DexOrientationPoint> point)
{
    if (point)
        m_points.push_back(std::move(point));
}

DexOrientationPoint* DexOrientationSession::GetOriPoint(int index) const
{
    return OwnedEntry(m_points, index, __LINE__);
}

DexOrientationJob::~DexOrientationJob() = default;

void DexOrientationJob::AddOriSession(std::unique_ptr<DexOrientationSession> session)
{
    if (session)
        m_sessions.push_back(std::move(session));
}

void DexOrientationJob::AddStereoPair(std::unique_ptr<DexStereoPair> pair)
{
    if (pair)
        m_pairs.push_back(std::move(pair));
}

DexOrientationSession* DexOrientationJob::GetOriSession(int index) const
{
    return OwnedEntry(m_sessions, index, __LINE__);
}

DexStereoPair* DexOrientationJob::GetStereoPair(int index) const
{
    return OwnedEntry(m_pairs, index, __LINE__);
}

} // namespace jov::ie
