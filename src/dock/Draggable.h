#pragma once

#include <QPoint>

class QWidget;

namespace hl::dock {

// What the user can grab to move dock content: a title bar, a tab bar or a
// floating window.
class Draggable {
public:
    virtual ~Draggable() = default;
    // Whether a press at `pressPosition` followed by the cursor at
    // `cursorPosition` (both local) turns into a drag.
    virtual bool CanStartDrag(const QPoint& pressPosition, const QPoint& cursorPosition) const = 0;
    // Makes (or finds) the top-level window that is dragged.
    virtual QWidget* MakeFloatingWindow() = 0;
    // The offset kept between the cursor and the dragged window's corner.
    virtual QPoint GetDragOffset(const QPoint& globalPressPosition) const = 0;
};

} // namespace hl::dock
