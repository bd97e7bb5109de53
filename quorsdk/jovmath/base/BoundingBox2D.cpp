#include "base/BoundingBox2D.h"

#include <algorithm>

CBoundingBox2D::CBoundingBox2D(const CPoint2D& p, const CPoint2D& q)
    : m_minX(std::min(p.x, q.x))
    , m_minY(std::min(p.y, q.y))
    , m_maxX(std::max(p.x, q.x))
    , m_maxY(std::max(p.y, q.y))
    , m_hasContent(true)
{
}

void CBoundingBox2D::AddPoint(double x, double y)
{
    if (!m_hasContent) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_hasContent = true;
        return;
    }
    // Written so that a NaN coordinate lands in the minimum, as the box always did.
    if (!(x >= m_minX))
        m_minX = x;
    if (!(y >= m_minY))
        m_minY = y;
    if (x > m_maxX)
        m_maxX = x;
    if (y > m_maxY)
        m_maxY = y;
}
