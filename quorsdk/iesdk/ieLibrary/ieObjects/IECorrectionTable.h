#pragma once

// Gridded corrections of a datum transformation, projection or geoid: a
// regular grid of nodes over an area (the passport) with one to three values
// per node. Tables are plain values; a copy shares the node values.

#include <boost/shared_array.hpp>

#include <vector>

namespace jov::ie::cs_utils {

// Values match unless one is less or greater than the other, so a NaN
// matches anything.
inline bool ValuesMatch(double a, double b)
{
    return !(a < b) && !(a > b);
}

// How limits and mean positions are read.
enum CoordinateKind { ckGeographic = 1, ckGrid = 2 };

struct Bounds {
    double MinLatNorthing = 0.0;
    double MinLonEasting = 0.0;
    double MaxLatNorthing = 0.0;
    double MaxLonEasting = 0.0;
    int CoordinateKind = 0;
};

struct TablePassport {
    Bounds Area;
    double LatNorthingStep = 0.0;
    double LonEastingStep = 0.0;
    int DataDimension = 3;
    // 0 "NE", 1 "ES", 2 "SE", 3 "EN", 4 "WN", 5 "WS", 6 "SW", 7 "NW".
    int TraversalOrder = 3;
};

class CorrectionTable {
public:
    explicit CorrectionTable(int coordinateKind = ckGeographic);

    bool operator==(const CorrectionTable& other) const;
    bool operator!=(const CorrectionTable& other) const { return !(*this == other); }

    double MeanLatNorthing = 0.0;
    double MeanLonEasting = 0.0;
    double MeanHeight = 0.0;
    // 0 bilinear, 1 biquadratic, 2 bispline, 3 kriging.
    int HorizontalInterpolation = 0;
    int VerticalInterpolation = 0;
    // 0 geometric, 1 physical target, 2 physical source, 3 undefined.
    int HeightProcessMethod = 3;
    float HorizontalTableQuality = 0.0f;
    float VerticalTableQuality = 0.0f;
    int ModifiedJulianDay = 0;
    TablePassport Passport;

    // The values, node after node in the traversal order.
    void SetValues(boost::shared_array<double> values, int count);
    const boost::shared_array<double>& GetValues() const { return m_values; }
    int GetValueCount() const { return m_valueCount; }

    // Nodes in one row of the traversal order.
    int GetNodesPerRow() const;
    int GetValuesPerRow() const { return GetNodesPerRow() * Passport.DataDimension; }

private:
    boost::shared_array<double> m_values;
    int m_valueCount = 0;
};

// The table at index of an owner's list; null for an index out of range.
const CorrectionTable* TableAt(const std::vector<CorrectionTable>& tables, int index);

} // namespace jov::ie::cs_utils
