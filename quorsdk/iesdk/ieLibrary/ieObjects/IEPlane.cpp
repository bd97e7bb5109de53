#include "ieObjects/IEPlane.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEOwnedRecord.h"
#include "ieObjects/IEPolyLine.h"

namespace jov::ie {

DexPlane::DexPlane() : m_point(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind) {}

DexPlane::~DexPlane() = default;

void DexPlane::SetPoint(const DexStation& point)
{
    m_point = point;
    m_pointRef = nullptr;
}

const DexStation& DexPlane::GetReferencePoint() const
{
    return m_pointRef ? m_pointRef->GetStation() : m_point;
}

void DexPlane::SetBoundary(const boost::shared_ptr<DexPolyLine>& boundary,
                           std::unique_ptr<DexDrawLineProperties> properties)
{
    m_boundary = boundary;
    if (m_boundary && properties)
        m_boundary->SetDrawProperties(std::move(properties));
}

void DexPlane::SetFall(double direction, double mainfall, double crossfall)
{
    m_direction = direction;
    m_mainfall = mainfall;
    m_crossfall = crossfall;
}

void DexPlane::GetFall(double& direction, double& mainfall, double& crossfall) const
{
    direction = m_direction;
    mainfall = m_mainfall;
    crossfall = m_crossfall;
}

void DexPlane::SetGridDrawProperties(std::unique_ptr<DexDrawAreaProperties> properties)
{
    ReplaceOwned(m_gridDrawProperties, std::move(properties));
}

void DexPlane::SetMainfallGridLineStyle(std::unique_ptr<DexDrawLineProperties> properties)
{
    ReplaceOwned(m_mainfallGridLineStyle, std::move(properties));
}

void DexPlane::SetCrossfallGridLineStyle(std::unique_ptr<DexDrawLineProperties> properties)
{
    ReplaceOwned(m_crossfallGridLineStyle, std::move(properties));
}

} // namespace jov::ie
