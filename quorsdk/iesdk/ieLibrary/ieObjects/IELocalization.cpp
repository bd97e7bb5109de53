#include "ieObjects/IELocalization.h"

#include "ieObjects/IEGpsRawData.h"

#include <boost/make_shared.hpp>

#include <cmath>

namespace jov::ie {

DexLocalizationPoint::DexLocalizationPoint() = default;
DexLocalizationPoint::~DexLocalizationPoint() = default;

std::unique_ptr<DexGpsPosition> DexLocalizationPoint::SetPositionData(std::unique_ptr<DexGpsPosition> position)
{
    if (m_positionData || !position)
        return position;
    m_positionData = std::move(position);
    return nullptr;
}

std::unique_ptr<DexPosition3D> DexLocalizationPoint::SetResiduals(std::unique_ptr<DexPosition3D> residuals)
{
    if (m_residuals || !residuals)
        return residuals;
    m_residuals = std::move(residuals);
    return nullptr;
}

void DexLocalizationPoint::GetFlags(bool& useHorizontal, bool& useVertical, bool& rotationOnly) const
{
    useHorizontal = m_useHorizontal;
    useVertical = m_useVertical;
    rotationOnly = m_rotationOnly;
}

void DexLocalizationPoint::SetFlags(bool rotationOnly, bool useHorizontal, bool useVertical)
{
    m_rotationOnly = rotationOnly;
    m_useHorizontal = useHorizontal;
    m_useVertical = useVertical;
}

DexLocalization::DexLocalization() : m_datum(boost::make_shared<cs_utils::DexDatum>())
{
    m_datum->SetName(u"WGS84");
}

DexLocalization::~DexLocalization() = default;

void DexLocalization::SetParameter(int index, double value)
{
    if (index >= 0 && index < lpCount)
        m_parameters[static_cast<std::size_t>(index)] = value;
}

double DexLocalization::GetParameter(int index) const
{
    if (index < 0 || index >= lpCount)
        return 0.0;
    return m_parameters[static_cast<std::size_t>(index)];
}

double DexLocalization::GetScaleAndRotation(double& rotation, double& scale) const
{
    const double p = m_parameters[lpP];
    const double q = m_parameters[lpQ];
    scale = m_keepScale1 ? m_fixedScale : std::sqrt(p * p + q * q);
    rotation = std::atan2(q, p);
    if (rotation < 0.0)
        rotation += 6.283185307179586;
    return rotation;
}

std::unique_ptr<DexLocalizationPoint> DexLocalization::AddPoint(std::unique_ptr<DexLocalizationPoint> point)
{
    if (!point)
        return point;
    m_points.push_back(std::move(point));
    return nullptr;
}

DexLocalizationPoint* DexLocalization::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return nullptr;
    return m_points[static_cast<std::size_t>(index)].get();
}

void DexLocalization::SetDatum(const cs_utils::DexDatum& datum)
{
    m_datum = datum.GetName().IsEmpty() ? nullptr : boost::make_shared<cs_utils::DexDatum>(datum);
}

void DexLocalization::SetGrid(const cs_utils::DexGrid& grid)
{
    m_grid = grid.GetName().IsEmpty() ? nullptr : boost::make_shared<cs_utils::DexGrid>(grid);
}

void DexLocalization::SetGeoid(const cs_utils::DexGeoid& geoid)
{
    m_geoid = geoid.GetName().IsEmpty() ? nullptr : boost::make_shared<cs_utils::DexGeoid>(geoid);
}

void DexLocalization::CopyFrom(const DexLocalization& other, DexDataCloner* cloner)
{
    SetName(other.GetName());
    m_geoidName = other.m_geoidName;
    m_keepScale1 = other.m_keepScale1;
    m_fixedScale = other.m_fixedScale;
    m_parameters = other.m_parameters;
    // Counted first: copying into itself must not walk the points it appends.
    const std::size_t count = other.m_points.size();
    m_points.reserve(m_points.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        const DexLocalizationPoint& source = *other.m_points[i];
        auto point = std::make_unique<DexLocalizationPoint>();
        point->SetName(source.GetName());
        bool useHorizontal = false, useVertical = false, rotationOnly = false;
        source.GetFlags(useHorizontal, useVertical, rotationOnly);
        point->SetFlags(rotationOnly, useHorizontal, useVertical);
        if (source.GetResiduals())
            point->SetResiduals(std::make_unique<DexPosition3D>(*source.GetResiduals()));
        if (source.GetPositionData()) {
            auto position = std::make_unique<DexGpsPosition>();
            position->CopyFrom(*source.GetPositionData(), cloner);
            point->SetPositionData(std::move(position));
        }
        m_points.push_back(std::move(point));
    }
    m_grid = other.m_grid;
    m_datum = other.m_datum;
    m_geoid = other.m_geoid;
}

boost::shared_ptr<DexLocalization> DexLocalization::Clone(DexDataCloner* cloner) const
{
    auto copy = boost::make_shared<DexLocalization>();
    copy->CopyFrom(*this, cloner);
    return copy;
}

} // namespace jov::ie
