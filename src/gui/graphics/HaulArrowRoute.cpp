/*
 * Packs a route whose legs alternate between the axes into its start and one coordinate per leg,
 * and keeps other routes as an array on the heap. The constructor picks the form, and m_heldWhole
 * then tells indexing, copying and freeing which member of the union is live. Both assignments go
 * through Free and then Take, so that an array has one owner at a time and the old one is not
 * leaked.
 */
#include "gui/graphics/HaulArrowRoute.h"

#include <algorithm>
#include <cstring>

namespace hl::gui {

namespace {

// To the bit: a zero of the other sign, or a NaN, is another coordinate.
bool IsSameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// Whether each leg keeps the coordinate it should not move, starting with
// x where the first leg runs along y.
bool RunsInTurn(const std::vector<QPointF>& points, bool firstAlongY)
{
    // A leg of no length passes in either direction, and so does a route of one point, which has
    // no legs to check.
    for (std::size_t index = 0; index + 1 < points.size(); ++index) {
        const bool alongY = firstAlongY == (index % 2 == 0);
        const bool kept = alongY ? IsSameBits(points[index].x(), points[index + 1].x())
                                 : IsSameBits(points[index].y(), points[index + 1].y());
        if (!kept) {
            return false;
        }
    }
    return true;
}

} // namespace

HaulArrowRoute::HaulArrowRoute(const std::vector<QPointF>& points)
    : m_count(static_cast<std::uint32_t>(points.size()))
{
    if (points.empty()) {
        return;
    }
    const bool fits = points.size() <= MOST_TURNS + 1;
    // The match must be to the bit because indexing repeats the unmoved coordinate from an earlier
    // point. The points (0, 0), (0, 30), (50, 30) run along y first and leave the turns 30 and 50.
    if (fits && (RunsInTurn(points, true) || RunsInTurn(points, false))) {
        m_firstAlongY = RunsInTurn(points, true);
        m_turned.start = points.front();
        for (std::size_t index = 0; index + 1 < points.size(); ++index) {
            const bool alongY = m_firstAlongY == (index % 2 == 0);
            m_turned.turns[index] = alongY ? points[index + 1].y() : points[index + 1].x();
        }
        return;
    }
    m_whole = new QPointF[points.size()];
    m_heldWhole = true;
    std::copy(points.begin(), points.end(), m_whole);
}

HaulArrowRoute::HaulArrowRoute(const HaulArrowRoute& other)
    : m_count(other.m_count)
    , m_firstAlongY(other.m_firstAlongY)
    , m_heldWhole(other.m_heldWhole)
{
    if (m_heldWhole) {
        m_whole = new QPointF[m_count];
        std::copy(other.m_whole, other.m_whole + m_count, m_whole);
    } else {
        m_turned = other.m_turned;
    }
}

HaulArrowRoute::HaulArrowRoute(HaulArrowRoute&& other) noexcept
{
    Take(other);
}

HaulArrowRoute& HaulArrowRoute::operator=(const HaulArrowRoute& other)
{
    if (this != &other) {
        // Copied before anything is freed, so an allocation that throws leaves this route as it
        // was.
        HaulArrowRoute copy(other);
        Free();
        Take(copy);
    }
    return *this;
}

HaulArrowRoute& HaulArrowRoute::operator=(HaulArrowRoute&& other) noexcept
{
    if (this != &other) {
        Free();
        Take(other);
    }
    return *this;
}

// This route must own no array when called, or that array would leak. Taking an array leaves the
// other route empty; a turned route is merely copied, and the other keeps its points.
void HaulArrowRoute::Take(HaulArrowRoute& other)
{
    m_count = other.m_count;
    m_firstAlongY = other.m_firstAlongY;
    m_heldWhole = other.m_heldWhole;
    if (m_heldWhole) {
        m_whole = other.m_whole;
        other.m_heldWhole = false;
        other.m_turned = Turned();
        other.m_count = 0;
    } else {
        m_turned = other.m_turned;
    }
}

HaulArrowRoute::~HaulArrowRoute()
{
    Free();
}

// Leaves m_count alone, so Take must follow unless the route is being destroyed.
void HaulArrowRoute::Free()
{
    if (m_heldWhole) {
        delete[] m_whole;
        m_heldWhole = false;
        m_turned = Turned();
    }
}

QPointF HaulArrowRoute::operator[](std::size_t index) const
{
    if (m_heldWhole) {
        return m_whole[index];
    }
    double x = m_turned.start.x();
    double y = m_turned.start.y();
    // Replays the legs before the point: from (0, 0) with turns 30 and 50 along y first, index 2
    // sets y to 30, then x to 50. The index is not checked and must be below size().
    for (std::size_t leg = 0; leg < index; ++leg) {
        if (m_firstAlongY == (leg % 2 == 0)) {
            y = m_turned.turns[leg];
        } else {
            x = m_turned.turns[leg];
        }
    }
    return QPointF(x, y);
}

std::vector<QPointF> HaulArrowRoute::ToVector() const
{
    std::vector<QPointF> points;
    points.reserve(m_count);
    for (std::size_t index = 0; index < m_count; ++index) {
        points.push_back((*this)[index]);
    }
    return points;
}

bool operator==(const HaulArrowRoute& route, const std::vector<QPointF>& points)
{
    if (route.size() != points.size()) {
        return false;
    }
    for (std::size_t index = 0; index < points.size(); ++index) {
        if (route[index] != points[index]) {
            return false;
        }
    }
    return true;
}

} // namespace hl::gui
