#pragma once

#include <QPointF>
#include <QTransform>

namespace hl::gui {

// Maps points as QTransform::map does, to the last bit, with the kinds of
// transform a view has (none, a move, a scale) worked out in place and any
// other handed to the transform: a zoom step places thousands of labels,
// each from every point of its path. The transform must outlive it.
class PointMapping {
public:
    explicit PointMapping(const QTransform& transform)
        : m_transform(transform)
        , m_type(transform.type())
    {
    }

    QPointF Map(const QPointF& point) const
    {
        switch (m_type) {
        case QTransform::TxNone:
            return point;
        case QTransform::TxTranslate:
            return {point.x() + m_transform.dx(), point.y() + m_transform.dy()};
        case QTransform::TxScale:
            return {m_transform.m11() * point.x() + m_transform.dx(), m_transform.m22() * point.y() + m_transform.dy()};
        default:
            return m_transform.map(point);
        }
    }

private:
    const QTransform& m_transform;
    QTransform::TransformationType m_type;
};

} // namespace hl::gui
