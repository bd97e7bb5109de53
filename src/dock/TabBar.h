#pragma once

#include "dock/Draggable.h"

#include <QTabBar>

class QToolButton;

namespace hl::dock {

// The tab bar of a frame; a tab dragged out of it floats its dock widget.
class TabBar : public QTabBar, public Draggable {
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

    QToolButton* GetCloseButton(int index) const;

    bool CanStartDrag(const QPoint& pressPosition, const QPoint& cursorPosition) const override;
    QWidget* MakeFloatingWindow() override;
    QPoint GetDragOffset(const QPoint& globalPressPosition) const override;

protected:
    void tabInserted(int index) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTabBar::ButtonPosition GetCloseButtonPosition() const;
};

} // namespace hl::dock
