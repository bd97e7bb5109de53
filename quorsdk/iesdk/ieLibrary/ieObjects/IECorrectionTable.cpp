/*
 * Keeps correction values next to the passport that describes their grid, derives the row length
 * from that passport and compares tables by content. The shared array does not know its own
 * length, so SetValues stores array and count together and the comparison loop relies on that
 * count.
 */
#include "ieObjects/IECorrectionTable.h"

#include <cmath>

namespace jov::ie::cs_utils {

namespace {

bool SameBounds(const Bounds& a, const Bounds& b)
{
    return ValuesMatch(a.MinLatNorthing, b.MinLatNorthing) && ValuesMatch(a.MinLonEasting, b.MinLonEasting)
        && ValuesMatch(a.MaxLatNorthing, b.MaxLatNorthing) && ValuesMatch(a.MaxLonEasting, b.MaxLonEasting)
        && a.CoordinateKind == b.CoordinateKind;
}

} // namespace

CorrectionTable::CorrectionTable(int coordinateKind)
{
    Passport.Area.CoordinateKind = coordinateKind;
}

void CorrectionTable::SetValues(boost::shared_array<double> values, int count)
{
    // The count must not exceed the doubles in the array, since comparison reads that many. A null
    // array forces it to 0, tested on the member because the parameter is empty after the move.
    m_values = std::move(values);
    m_valueCount = m_values ? count : 0;
}

int CorrectionTable::GetNodesPerRow() const
{
    const int order = Passport.TraversalOrder;
    // For these orders a row runs along longitude or easting, for all others along latitude or
    // northing.
    const bool alongLongitude = order == 1 || order == 3 || order == 4 || order == 5;
    const Bounds& area = Passport.Area;
    const double span = alongLongitude ? area.MaxLonEasting - area.MinLonEasting : area.MaxLatNorthing - area.MinLatNorthing;
    const double step = alongLongitude ? Passport.LonEastingStep : Passport.LatNorthingStep;
    // The added half rounds to the nearest whole step, so an inexact quotient does not lose a
    // node. A span of 2 with step 0.5 gives 4.5, cut to 4 steps, hence 5 nodes.
    const double steps = span / step + 0.5;
    // A zero step gives infinity or NaN and ends here as 0 nodes. The upper limit leaves room for
    // the added 1 within an int.
    if (!std::isfinite(steps) || steps < 0.0 || steps > 2147483646.0)
        return 0;
    return static_cast<int>(steps) + 1;
}

bool CorrectionTable::operator==(const CorrectionTable& other) const
{
    if (!ValuesMatch(MeanLatNorthing, other.MeanLatNorthing) || !ValuesMatch(MeanLonEasting, other.MeanLonEasting)
        || !ValuesMatch(MeanHeight, other.MeanHeight) || HorizontalInterpolation != other.HorizontalInterpolation
        || VerticalInterpolation != other.VerticalInterpolation || HeightProcessMethod != other.HeightProcessMethod
        || !ValuesMatch(HorizontalTableQuality, other.HorizontalTableQuality)
        || !ValuesMatch(VerticalTableQuality, other.VerticalTableQuality) || ModifiedJulianDay != other.ModifiedJulianDay)
        return false;
    if (!SameBounds(Passport.Area, other.Passport.Area) || !ValuesMatch(Passport.LatNorthingStep, other.Passport.LatNorthingStep)
        || !ValuesMatch(Passport.LonEastingStep, other.Passport.LonEastingStep)
        || Passport.DataDimension != other.Passport.DataDimension
        || Passport.TraversalOrder != other.Passport.TraversalOrder)
        return false;
    if (m_valueCount != other.m_valueCount)
        return false;
    // One shared buffer, or none on both sides, needs no walk through the values.
    if (m_values == other.m_values)
        return true;
    // The counts are equal by now, so a missing array matches an existing one only if both tables
    // hold no values.
    if (!m_values || !other.m_values)
        return m_valueCount == 0;
    const double* a = m_values.get();
    const double* b = other.m_values.get();
    for (int i = 0; i < m_valueCount; ++i)
        if (!ValuesMatch(a[i], b[i]))
            return false;
    return true;
}

const CorrectionTable* TableAt(const std::vector<CorrectionTable>& tables, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= tables.size())
        return nullptr;
    // Points into the caller's vector, so it is valid only until that vector reallocates or is
    // destroyed.
    return &tables[static_cast<std::size_t>(index)];
}

} // namespace jov::ie::cs_utils
