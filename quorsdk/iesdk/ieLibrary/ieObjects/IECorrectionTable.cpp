#include "ieObjects/IECorrectionTable.h"

#include <cmath>

namespace jov::ie::cs_utils {

namespace {

// Values match unless one is less or greater than the other, so a NaN
// matches anything.
bool Same(double a, double b)
{
    return !(a < b) && !(a > b);
}

bool SameBounds(const Bounds& a, const Bounds& b)
{
    return Same(a.MinLatNorthing, b.MinLatNorthing) && Same(a.MinLonEasting, b.MinLonEasting)
        && Same(a.MaxLatNorthing, b.MaxLatNorthing) && Same(a.MaxLonEasting, b.MaxLonEasting)
        && a.CoordinateKind == b.CoordinateKind;
}

} // namespace

CorrectionTable::CorrectionTable(int coordinateKind)
{
    Passport.Area.CoordinateKind = coordinateKind;
}

void CorrectionTable::SetValues(boost::shared_array<double> values, int count)
{
    m_values = std::move(values);
    m_valueCount = m_values ? count : 0;
}

int CorrectionTable::GetNodesPerRow() const
{
    const int order = Passport.TraversalOrder;
    const bool alongLongitude = order == 1 || order == 3 || order == 4 || order == 5;
    const Bounds& area = Passport.Area;
    const double span = alongLongitude ? area.MaxLonEasting - area.MinLonEasting : area.MaxLatNorthing - area.MinLatNorthing;
    const double step = alongLongitude ? Passport.LonEastingStep : Passport.LatNorthingStep;
    const double steps = span / step + 0.5;
    if (!std::isfinite(steps) || steps < 0.0 || steps > 2147483646.0)
        return 0;
    return static_cast<int>(steps) + 1;
}

bool CorrectionTable::operator==(const CorrectionTable& other) const
{
    if (!Same(MeanLatNorthing, other.MeanLatNorthing) || !Same(MeanLonEasting, other.MeanLonEasting)
        || !Same(MeanHeight, other.MeanHeight) || HorizontalInterpolation != other.HorizontalInterpolation
        || VerticalInterpolation != other.VerticalInterpolation || HeightProcessMethod != other.HeightProcessMethod
        || !Same(HorizontalTableQuality, other.HorizontalTableQuality)
        || !Same(VerticalTableQuality, other.VerticalTableQuality) || ModifiedJulianDay != other.ModifiedJulianDay)
        return false;
    if (!SameBounds(Passport.Area, other.Passport.Area) || !Same(Passport.LatNorthingStep, other.Passport.LatNorthingStep)
        || !Same(Passport.LonEastingStep, other.Passport.LonEastingStep)
        || Passport.DataDimension != other.Passport.DataDimension
        || Passport.TraversalOrder != other.Passport.TraversalOrder)
        return false;
    if (m_valueCount != other.m_valueCount)
        return false;
    if (m_values == other.m_values)
        return true;
    if (!m_values || !other.m_values)
        return m_valueCount == 0;
    const double* a = m_values.get();
    const double* b = other.m_values.get();
    for (int i = 0; i < m_valueCount; ++i)
        if (!Same(a[i], b[i]))
            return false;
    return true;
}

} // namespace jov::ie::cs_utils
