#include "ieObjects/IEDatum.h"

#include <boost/make_shared.hpp>

#include <cfloat>
#include <cmath>

namespace jov::ie::cs_utils {

namespace {

const char16_t kTransformationFolder[] = u"CSRefID\\DatumTransformation";

// Semi-minor axis from the inverse flattening; 0 when it gives none.
double MinorFromInverseFlattening(double a, double invF)
{
    if (invF == 0.0 || std::isnan(invF))
        return 0.0;
    return a - a / invF;
}

double MinorFromEccentricity(double a, double e)
{
    if (std::fabs(e) >= 1.0)
        return 0.0;
    return a * std::sqrt(1.0 - e * e);
}

double EccentricityFromAxes(double a, double b)
{
    if (a == 0.0)
        return DBL_MAX;
    return std::sqrt(a * a - b * b) / a;
}

double InverseFlatteningFromAxes(double a, double b)
{
    if (a == b)
        return DBL_MAX;
    return a / (a - b);
}

} // namespace

double DexEllipsoidDefinition::GetInverseFlattening() const
{
    switch (ParamType) {
    case ptInvF:
        return InvF;
    case ptE:
        return InverseFlatteningFromAxes(A, MinorFromEccentricity(A, E));
    case ptB:
        return InverseFlatteningFromAxes(A, B);
    default:
        return InvF;
    }
}

double DexEllipsoidDefinition::GetEccentricity() const
{
    switch (ParamType) {
    case ptInvF:
        return EccentricityFromAxes(A, MinorFromInverseFlattening(A, InvF));
    case ptB:
        return EccentricityFromAxes(A, B);
    default:
        return E;
    }
}

double DexEllipsoidDefinition::GetSemiMinorAxis() const
{
    switch (ParamType) {
    case ptInvF:
        return MinorFromInverseFlattening(A, InvF);
    case ptE:
        return MinorFromEccentricity(A, E);
    default:
        return B;
    }
}

CustomTransformation::CustomTransformation()
    : DataFile(jov_text::CJovStringW(kTransformationFolder)),
      ParameterDataFile(jov_text::CJovStringW(kTransformationFolder))
{
}

DexDatumTransformation::DexDatumTransformation() : m_datumToFrom(u"WGS84")
{
    m_boundaries.CoordinateKind = ckGeographic;
}

void DexDatumTransformation::SetBoundaries(const Bounds& bounds)
{
    m_boundaries = bounds;
    m_hasBoundaries = true;
}

const CorrectionTable* DexDatumTransformation::GetCorrectionTable(int index) const
{
    return TableAt(m_tables, index);
}

DexDatum::DexDatum() : m_ellipsoid(boost::make_shared<DexEllipsoidDefinition>()) {}

void DexDatum::CopyFrom(const DexDatum& other, DexDataCloner* cloner)
{
    if (&other == this)
        return;
    SetId(other.GetId());
    SetName(other.GetName());
    m_displayName = other.m_displayName;
    m_comment = other.m_comment;
    m_source = other.m_source;
    m_aliasDatum = other.m_aliasDatum;
    m_epsgCode = other.m_epsgCode;
    m_activeIndex = other.m_activeIndex;
    if (other.m_ellipsoid)
        m_ellipsoid = cloner ? boost::make_shared<DexEllipsoidDefinition>(*other.m_ellipsoid) : other.m_ellipsoid;
    m_transformations.clear();
    m_transformations.reserve(other.m_transformations.size());
    for (const auto& transformation : other.m_transformations) {
        if (cloner && transformation)
            m_transformations.push_back(boost::make_shared<DexDatumTransformation>(*transformation));
        else
            m_transformations.push_back(transformation);
    }
}

boost::shared_ptr<DexDatum> DexDatum::ShareOrCopy(const boost::shared_ptr<DexDatum>& datum, DexDataCloner* cloner)
{
    if (!datum || !cloner)
        return datum;
    auto copy = boost::make_shared<DexDatum>();
    copy->CopyFrom(*datum, cloner);
    return copy;
}

void DexDatum::SetEllipsoidName(const jov_text::CJovStringW& name)
{
    if (!m_ellipsoid)
        m_ellipsoid = boost::make_shared<DexEllipsoidDefinition>();
    m_ellipsoid->Name = name;
}

DexDatum::TransformationPtr DexDatum::GetTransformation(int index) const
{
    if (index < 0 || index >= GetTransformationCount())
        return TransformationPtr();
    return m_transformations[static_cast<std::size_t>(index)];
}

DexDatum::TransformationPtr DexDatum::GetActiveTransformation() const
{
    if (!HasActiveTransformation())
        return TransformationPtr();
    return m_transformations[m_activeIndex];
}

void DexDatum::SetActiveTransformation(const TransformationPtr& transformation)
{
    for (std::size_t i = 0; i < m_transformations.size(); ++i) {
        if (m_transformations[i] == transformation) {
            m_activeIndex = i;
            return;
        }
    }
    m_transformations.push_back(transformation);
    m_activeIndex = m_transformations.size() - 1;
}

} // namespace jov::ie::cs_utils
