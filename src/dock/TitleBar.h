/*
 * Declares a title bar that holds only display state and leaves the actions to its owner, which
 * listens to the signals and sets title, menu and pin state in return. The Draggable overrides let
 * it be dragged to float the whole frame.
 */
#pragma once

#include "dock/Draggable.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace hl::dock {

// The row above a frame's tabs: icon, title, menu, pin and close buttons.
class TitleBar : public QWidget, public Draggable {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon);
    void SetTitle(const QString& title);
    // The button does not take ownership of the menu, so the caller keeps it alive.
    void SetMenu(QMenu* menu);
    void SetPinButtonVisible(bool visible);
    void SetPinned(bool pinned);
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    QLabel* GetIconLabel() const { return m_iconLabel; }
    QLabel* GetTitleLabel() const { return m_titleLabel; }
    QToolButton* GetMenuButton() const { return m_menuButton; }
    QToolButton* GetPinButton() const { return m_pinButton; }
    QToolButton* GetCloseButton() const { return m_closeButton; }

    bool CanStartDrag(const QPoint& pressPosition, const QPoint& cursorPosition) const override;
    QWidget* MakeFloatingWindow() override;
    QPoint GetDragOffset(const QPoint& globalPressPosition) const override;

signals:
    // Clicking changes nothing in the bar itself; the receiver closes or pins.
    void CloseClicked();
    void AutoHideClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The labels and buttons are children of the bar and are deleted with it.
    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_menuButton = nullptr;
    QToolButton* m_pinButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    // Also tells whether the button icons are inverted at present, so it changes only together
    // with them.
    bool m_active = false;
};

// The icon with red, green and blue inverted and alpha kept.
QIcon InvertIcon(const QIcon& icon);

} // namespace hl::dock
