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
    if (fits && (RunsInTurn(points, true) || RunsInTurn(points, false))) {
        m_firstAlongY = RunsInTurn(points, true);
        m_start = points.front();
        for (std::size_t index = 0; index + 1 < points.size(); ++index) {
            const bool alongY = m_firstAlongY == (index % 2 == 0);
            m_turns[index] = alongY ? points[index + 1].y() : points[index + 1].x();
        }
        return;
    }
    m_whole = std::make_unique<QPointF[]>(points.size());
    std::copy(points.begin(), points.end(), m_whole.get());
}

HaulArrowRoute::HaulArrowRoute(const HaulArrowRoute& other)
    : m_start(other.m_start)
    , m_turns(other.m_turns)
    , m_count(other.m_count)
    , m_firstAlongY(other.m_firstAlongY)
{
    if (other.m_whole) {
        m_whole = std::make_unique<QPointF[]>(m_count);
        std::copy(other.m_whole.get(), other.m_whole.get() + m_count, m_whole.get());
    }
}

HaulArrowRoute& HaulArrowRoute::operator=(const HaulArrowRoute& other)
{
    if (this != &other) {
        *this = HaulArrowRoute(other);
    }
    return *this;
}

QPointF HaulArrowRoute::operator[](std::size_t index) const
{
    if (m_whole) {
        return m_whole[index];
    }
    double x = m_start.x();
    double y = m_start.y();
    for (std::size_t leg = 0; leg < index; ++leg) {
        if (m_firstAlongY == (leg % 2 == 0)) {
            y = m_turns[leg];
        } else {
            x = m_turns[leg];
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
