#pragma once

#include "base/Point2D.h"

// An axis-parallel box that starts empty and grows by points.
class CBoundingBox2D
{
public:
    CBoundingBox2D() = default;
    // The box of two points.
    CBoundingBox2D(const CPoint2D& p, const CPoint2D& q);

    // An empty box becomes the point; otherwise the box grows to include it.
    void AddPoint(double x, double y);
    void AddPoint(const CPoint2D& p) { AddPoint(p.x, p.y); }

    bool HasContent() const { return m_hasContent; }
    double GetMinX() const { return m_minX; }
    double GetMinY() const { return m_minY; }
    double GetMaxX() const { return m_maxX; }
    double GetMaxY() const { return m_maxY; }
    CPoint2D GetMin() const { return {m_minX, m_minY}; }
    CPoint2D GetMax() const { return {m_maxX, m_maxY}; }

private:
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    bool m_hasContent = false;
};
