#pragma once

// Amount profiles along the stations: interval maps from right-open station
// intervals to amounts per unit of length, turned into maps over the
// positions of a location axis and into polygons stacked on a base.

#include <QPolygonF>
#include <QRectF>

#include <boost/icl/interval_map.hpp>

#include <unordered_set>
#include <vector>

class QWidget;

namespace hl::domain {
class Location;
class Task;
}

namespace hl::gui {

class LocationAxis;

// Overlapping values add up; pieces of value 0 are kept.
using AmountMap = boost::icl::interval_map<double, double, boost::icl::partial_enricher>;

// The pieces of a part of an amount map in order, each [lower, upper) at
// its value: made and read faster than a map where many are kept.
struct AmountPiece {
    double lower = 0.0;
    double upper = 0.0;
    double value = 0.0;
};
using AmountPieces = std::vector<AmountPiece>;

// The pieces of the map over [from, to), cut there, as the map's own
// intersection with that interval gives them.
AmountPieces CopyPieces(const AmountMap& map, double from, double to);
// The first piece that ends after x.
AmountPieces::const_iterator FindPieceEndingAfter(const AmountPieces& pieces, double x);

// An amount spread over a station range [startStation, endStation).
struct StationAmount {
    double startStation = 0.0;
    double endStation = 0.0;
    double amount = 0.0;
};

// The task's planned amounts from its intervals, or its actual ones from its
// recorded progress.
std::vector<StationAmount> GetTaskAmounts(const domain::Task& task, bool actual);
// Densities of the amounts over their station ranges; empty ranges add nothing.
AmountMap MakeAmountMap(const std::vector<StationAmount>& segments);
// Each station piece spread evenly over the axis length that shows it,
// multiplied by the scale; pieces the axis does not show are left out.
AmountMap ToAxisMap(const LocationAxis& axis, const domain::Location& location, const AmountMap& stations,
    double scale);
// The largest value, and 0 for an empty map or negative values only.
double GetMaximumValue(const AmountMap& map);
// The amounts stacked on the base, as outlines of runs of touching and
// overlapping rectangles. The base must cover the amounts.
std::vector<QPolygonF> MakePolygons(const AmountMap& amounts, const AmountPieces& base);
std::vector<QPolygonF> MakePolygons(const AmountMap& amounts, const AmountMap& base);
// Rectangles ordered left to right, joined into runs.
std::vector<QPolygonF> GroupRectangles(const std::vector<QRectF>& rectangles);
// A run of touching rectangles in a block that holds others, read as the
// polygon GroupRectangles makes of it: along the base side left to right,
// back along the far side, closed; 4 n + 1 points for n rectangles.
struct PolygonPoints {
    const QRectF* rectangles = nullptr;
    int count = 0;
    const QRectF* begin() const { return rectangles; }
    const QRectF* end() const { return rectangles + count; }
    int size() const { return count == 0 ? 0 : 4 * count + 1; }
    // Writes the size() points.
    void WritePoints(QPointF* points) const;
    // As QPolygonF::boundingRect of the points, to the bit.
    QRectF boundingRect() const;
    QPolygonF ToPolygon() const;
};

// Polygons one after another in one block of their rectangles: a diagram
// holds tens of thousands, and a rectangle takes half the memory of its
// four points.
class PackedPolygons {
public:
    class Iterator {
    public:
        Iterator(const PackedPolygons& polygons, std::size_t index)
            : m_polygons(&polygons)
            , m_index(index)
        {
        }
        PolygonPoints operator*() const { return (*m_polygons)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        const PackedPolygons* m_polygons;
        std::size_t m_index;
    };

    PackedPolygons() = default;
    // The runs of the rectangles, as GroupRectangles makes them.
    explicit PackedPolygons(const std::vector<QRectF>& rectangles);

    bool empty() const { return m_ends.empty(); }
    std::size_t size() const { return m_ends.size(); }
    PolygonPoints operator[](std::size_t index) const;
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, m_ends.size()); }

private:
    std::vector<QRectF> m_rectangles;
    // Where each run's rectangles end in the block.
    std::vector<int> m_ends;
};

// MakePolygons, packed, without a polygon of its own for each.
PackedPolygons MakePackedPolygons(const AmountMap& amounts, const AmountPieces& base);

// The location chosen among the candidates in the object selection dialog;
// null when cancelled or nothing chosen.
domain::Location* SelectLocation(
    QWidget* parent, const std::unordered_set<const domain::Location*>& candidates, int flags);

} // namespace hl::gui
