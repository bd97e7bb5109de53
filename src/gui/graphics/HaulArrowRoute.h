#pragma once

#include <QPointF>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::gui {

// The points of a haul arrow's route, kept by thousands of arrows: a route
// of up to five points whose legs run along the axes in turn, as the
// arrows' routes do, is held in the room of its start and the coordinate
// each leg moves to; any other is held whole. Gives back the very points
// it was given, to the bit.
class HaulArrowRoute {
public:
    HaulArrowRoute() = default;
    HaulArrowRoute(const std::vector<QPointF>& points);
    HaulArrowRoute(const HaulArrowRoute& other);
    HaulArrowRoute(HaulArrowRoute&& other) noexcept;
    HaulArrowRoute& operator=(const HaulArrowRoute& other);
    HaulArrowRoute& operator=(HaulArrowRoute&& other) noexcept;
    ~HaulArrowRoute();

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    QPointF operator[](std::size_t index) const;
    QPointF front() const { return (*this)[0]; }
    QPointF back() const { return (*this)[m_count - 1]; }
    std::vector<QPointF> ToVector() const;
    // Whether it was given outside the turns, as a route of other legs.
    bool IsHeldWhole() const { return m_heldWhole; }

    // As the points' own comparison, which allows for rounding.
    friend bool operator==(const HaulArrowRoute& route, const std::vector<QPointF>& points);
    friend bool operator==(const std::vector<QPointF>& points, const HaulArrowRoute& route) { return route == points; }

private:
    static constexpr std::size_t MOST_TURNS = 4;

    void Free();

    struct Turned {
        QPointF start;
        // Leg i moves y to turns[i] where the first leg runs along y and i
        // is even or it does not and i is odd; x otherwise.
        std::array<double, MOST_TURNS> turns {};
    };
    void Take(HaulArrowRoute& other);

    // The start and the turns, or in their room the points held whole.
    union {
        Turned m_turned {};
        QPointF* m_whole;
    };
    std::uint32_t m_count = 0;
    bool m_firstAlongY = false;
    bool m_heldWhole = false;
};

} // namespace hl::gui
