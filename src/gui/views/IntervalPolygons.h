#pragma once

// Amount profiles along the stations: interval maps from right-open station
// intervals to amounts per unit of length, turned into maps over the
// positions of a location axis and into polygons stacked on a base.

#include <QPolygonF>
#include <QRectF>

#include <boost/icl/interval_map.hpp>

#include <cstdint>
#include <memory>
#include <span>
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

// The pieces of the whole map, as they are.
AmountPieces ToPieces(const AmountMap& map);
// The pieces of the map over [from, to), cut there, as the map's own
// intersection with that interval gives them.
AmountPieces CopyPieces(const AmountMap& map, double from, double to);
// The first piece that ends after x.
std::span<const AmountPiece>::iterator FindPieceEndingAfter(std::span<const AmountPiece> pieces, double x);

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
// One rectangle of amounts stacked on a base, as the stacking makes it:
// from left to right at the base, up by the height. The rectangle is
// QRectF(QPointF(left, base), QPointF(right, base + height)).
struct StackedRectangle {
    double left = 0.0;
    double right = 0.0;
    double base = 0.0;
    double height = 0.0;
    QRectF ToRect() const { return QRectF(QPointF(left, base), QPointF(right, base + height)); }
};

class PackedPolygons;

// A run of touching rectangles of packed polygons, read as the polygon
// GroupRectangles makes of it: along the base side left to right, back
// along the far side, closed; 4 n + 1 points for n rectangles. It holds
// the run's rectangles while it lives.
class PolygonPoints {
public:
    PolygonPoints() = default;
    PolygonPoints(PolygonPoints&& other) noexcept;
    PolygonPoints(const PolygonPoints&) = delete;
    PolygonPoints& operator=(const PolygonPoints&) = delete;

    const QRectF* begin() const { return m_rectangles; }
    const QRectF* end() const { return m_rectangles + m_count; }
    int count() const { return m_count; }
    int size() const { return m_count == 0 ? 0 : 4 * m_count + 1; }
    // Writes the size() points.
    void WritePoints(QPointF* points) const;
    // As QPolygonF::boundingRect of the points, to the bit.
    QRectF boundingRect() const;
    QPolygonF ToPolygon() const;

private:
    friend class PackedPolygons;
    QRectF* Reserve(int count);

    QRectF* Inline() { return reinterpret_cast<QRectF*>(m_inline); }

    // Runs are mostly of one or two rectangles. Left raw: a frame reads a
    // hundred thousand runs.
    static constexpr int INLINE_COUNT = 8;
    alignas(QRectF) unsigned char m_inline[INLINE_COUNT * sizeof(QRectF)];
    std::vector<QRectF> m_more;
    const QRectF* m_rectangles = Inline();
    int m_count = 0;
};

class PackedPolygonsPool;

// Where packed polygons keep their numbers: in a pool shared by all, which
// holds each once, or of their own, for those made again on every paint.
enum class PolygonNumbers { Pooled, Own };

// Polygons one after another in one block: a diagram holds hundreds of
// thousands of their rectangles. Touching rectangles share their edge and
// rectangles of the same height their height, and the numbers left are
// mostly indices into a pool that holds each once, each kept as its
// difference to the index of the number of its kind before, in a byte or
// a few; each rectangle is read back as the rectangle it was, to the bit.
class PackedPolygons {
    // Where the numbers are read from: the place in the block, and for
    // pooled ones the index read last of each kind.
    struct NumberPlace {
        std::uint32_t at = 0;
        std::uint16_t last[3] = {0, 0, 0};
    };

public:
    // Walks the runs in order: each is read from where the one before ends.
    class Iterator {
    public:
        Iterator(const PackedPolygons& polygons, std::uint32_t rectangle)
            : m_polygons(&polygons)
        {
            m_place.rectangle = rectangle;
        }
        PolygonPoints operator*() const;
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return m_place.rectangle != other.m_place.rectangle; }

    private:
        struct Place;
        // Reads the rectangles of the run from the place into points, when
        // given, and moves the place to the next run.
        void Read(PolygonPoints* points, Place& place) const;
        template <typename Numbers>
        void ReadFrom(Numbers& numbers, PolygonPoints* points, Place& place) const;

        // Where a run starts: its first rectangle and number, and the right
        // edge and the height of the rectangle before.
        struct Place {
            std::uint32_t rectangle = 0;
            NumberPlace number;
            double right = 0.0;
            double height = 0.0;
        };

        const PackedPolygons* m_polygons;
        Place m_place;
        // Where the next run starts, once the run here is read.
        mutable Place m_next;
        mutable bool m_nextKnown = false;
    };

    PackedPolygons() = default;
    // The runs of the rectangles, as GroupRectangles makes them of theirs.
    explicit PackedPolygons(
        const std::vector<StackedRectangle>& rectangles, PolygonNumbers numbers = PolygonNumbers::Pooled);
    PackedPolygons(const PackedPolygons& other);
    PackedPolygons& operator=(const PackedPolygons& other);
    PackedPolygons(PackedPolygons&& other) noexcept;
    PackedPolygons& operator=(PackedPolygons&& other) noexcept;
    ~PackedPolygons();

    bool empty() const { return m_runCount == 0; }
    std::size_t size() const { return m_runCount; }
    // Whether the numbers lie in the shared pool.
    bool IsPooled() const { return m_pool != nullptr; }
    // Walks the runs before it: for tests and the few polygons of a few items.
    PolygonPoints operator[](std::size_t index) const;
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, m_rectangleCount); }
    // The base under each rectangle: its left and right edges at its base,
    // into base, emptied first.
    void ReadBase(AmountPieces& base) const;
    // Whether both hold the same rectangles in the same runs, to the bit,
    // wherever they keep their numbers.
    bool IsSameAs(const PackedPolygons& other) const;

private:
    // What each rectangle's mark tells of it.
    static constexpr std::uint8_t STARTS_RUN = 1;
    static constexpr std::uint8_t OWN_LEFT = 2;
    static constexpr std::uint8_t OWN_HEIGHT = 4;

    // In 8-byte words: the numbers and then the marks.
    std::size_t BlockWords() const;
    // Two marks in a byte, the first in the low half.
    static std::size_t MarkBytes(std::size_t rectangles) { return (rectangles + 1) / 2; }
    const std::uint8_t* Marks() const;
    static std::uint8_t MarkAt(const std::uint8_t* marks, std::uint32_t rectangle)
    {
        return static_cast<std::uint8_t>((marks[rectangle >> 1] >> ((rectangle & 1U) * 4U)) & 0xfU);
    }
    // Calls read with a reader of the numbers as they are kept from the
    // place on, each read in turn by Next with its kind; Place tells where
    // the reader is.
    template <typename Read>
    decltype(auto) WithNumbers(const NumberPlace& place, Read&& read) const;

    // The numbers in rectangle order, for each its left edge (marked own
    // only), its right edge, its base and its height (marked own only), as
    // indices into the pool or of their own; then one mark for each
    // rectangle, in half a byte.
    std::unique_ptr<std::uint64_t[]> m_block;
    const PackedPolygonsPool* m_pool = nullptr;
    // The bytes of the pooled numbers' indices.
    std::uint32_t m_indexBytes = 0;
    std::uint32_t m_numberCount = 0;
    std::uint32_t m_rectangleCount = 0;
    std::uint32_t m_runCount = 0;
};

// MakePolygons, packed, without a polygon of its own for each.
PackedPolygons MakePackedPolygons(
    const AmountMap& amounts, const AmountPieces& base, PolygonNumbers numbers = PolygonNumbers::Pooled);
PackedPolygons MakePackedPolygons(std::span<const AmountPiece> amounts, const AmountPieces& base,
    PolygonNumbers numbers = PolygonNumbers::Pooled);

// The location chosen among the candidates in the object selection dialog;
// null when cancelled or nothing chosen.
domain::Location* SelectLocation(
    QWidget* parent, const std::unordered_set<const domain::Location*>& candidates, int flags);

} // namespace hl::gui
