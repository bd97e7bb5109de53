#pragma once

#include <QTransform>

#include <array>
#include <limits>
#include <memory>

namespace hl::gui {

// A transform kept by thousands of items to tell what their geometry was
// made at: the scales and the move of one that neither turns nor shears, as
// views have, in less than half a QTransform's room; any other is kept
// whole. Compares exactly and gives back the very transform it was given.
class KeptTransform {
public:
    KeptTransform() = default;
    explicit KeptTransform(const QTransform& transform) { *this = transform; }
    KeptTransform(const KeptTransform& other) { *this = other; }
    KeptTransform& operator=(const KeptTransform& other)
    {
        m_parts = other.m_parts;
        m_other = other.m_other ? std::make_unique<QTransform>(*other.m_other) : nullptr;
        return *this;
    }
    KeptTransform& operator=(const QTransform& transform)
    {
        if (IsScaleAndMove(transform)) {
            m_parts = {transform.m11(), transform.m22(), transform.dx(), transform.dy()};
            m_other.reset();
        } else {
            m_other = std::make_unique<QTransform>(transform);
        }
        return *this;
    }

    // Equal to no transform until given one again.
    void Forget()
    {
        m_parts[0] = std::numeric_limits<double>::quiet_NaN();
        m_other.reset();
    }

    QTransform Get() const
    {
        return m_other ? *m_other : QTransform(m_parts[0], 0.0, 0.0, m_parts[1], m_parts[2], m_parts[3]);
    }

    template <class T>
    T map(const T& value) const
    {
        return Get().map(value);
    }
    QTransform inverted() const { return Get().inverted(); }

    friend bool operator==(const KeptTransform& kept, const QTransform& transform)
    {
        if (kept.m_other) {
            return *kept.m_other == transform;
        }
        return IsScaleAndMove(transform) && transform.m11() == kept.m_parts[0] && transform.m22() == kept.m_parts[1]
            && transform.dx() == kept.m_parts[2] && transform.dy() == kept.m_parts[3];
    }
    friend bool operator!=(const KeptTransform& kept, const QTransform& transform) { return !(kept == transform); }

private:
    // Exactly, not as QTransform::isAffine or type() tell it.
    static bool IsScaleAndMove(const QTransform& transform)
    {
        return transform.m12() == 0.0 && transform.m21() == 0.0 && transform.m13() == 0.0 && transform.m23() == 0.0
            && transform.m33() == 1.0;
    }

    // m11, m22, dx, dy.
    std::array<double, 4> m_parts {1.0, 1.0, 0.0, 0.0};
    std::unique_ptr<QTransform> m_other;
};

} // namespace hl::gui
