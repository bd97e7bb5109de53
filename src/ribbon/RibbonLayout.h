#pragma once

#include <QLayout>

namespace hl::ribbon {

// The base of the ribbon's layouts: it remembers the rectangle it was last
// given, so that being given the same one again costs nothing, and forgets
// it whenever the layout is invalidated, so that a changed size hint of an
// item is laid out even when the rectangle stays the same.
class RibbonLayout : public QLayout {
public:
    using QLayout::QLayout;

    void invalidate() override;

protected:
    // Applies the base geometry; returns false when `rect` is the remembered
    // rectangle, else remembers it and returns true.
    bool TakeGeometry(const QRect& rect);
    const QRect& GetRememberedGeometry() const { return m_geometry; }
    void ForgetGeometry() { m_geometry = QRect(); }
    // Marks `widget` to keep its place when hidden, as items of the ribbon do.
    static void KeepSizeWhenHidden(QWidget& widget);

private:
    QRect m_geometry;
};

} // namespace hl::ribbon
