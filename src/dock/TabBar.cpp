/*
 * Gives the tabs of a document-mode bar their own close buttons, of which just the current tab's
 * is visible, and answers the drag manager's questions about tearing a tab off. A click on a
 * button, or a middle click on its tab, ends in tabCloseRequested; the bar itself removes no tab.
 */
#include "dock/TabBar.h"

#include "dock/DragManager.h"

#include "dock/DockWidget.h"
#include "dock/FloatingWindow.h"
#include "dock/Frame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace hl::dock {

TabBar::TabBar(QWidget* parent)
    : QTabBar(parent)
{
    installEventFilter(&DragManager::GetInstance());
    setObjectName(QStringLiteral("tabBar"));
    connect(this, &QTabBar::currentChanged, this, [this](int current) {
        for (int i = 0; i < count(); ++i) {
            if (QToolButton* button = GetCloseButton(i)) {
                button->setVisible(i == current);
            }
        }
    });
}

QTabBar::ButtonPosition TabBar::GetCloseButtonPosition() const
{
    return static_cast<QTabBar::ButtonPosition>(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
}

QToolButton* TabBar::GetCloseButton(int index) const
{
    return qobject_cast<QToolButton*>(tabButton(index, GetCloseButtonPosition()));
}

void TabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    if (!documentMode()) {
        return;
    }
    const QTabBar::ButtonPosition position = GetCloseButtonPosition();
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFixedSize(16, 16);
    button->setIcon(QIcon(QStringLiteral(":/resources/close.png")));
    // Tabs can move or go after the button was made, so its index is looked up at the click
    // instead of being captured.
    connect(button, &QToolButton::clicked, this, [this, button, position] {
        for (int i = 0; i < count(); ++i) {
            if (tabButton(i, position) == button) {
                emit tabCloseRequested(i);
                return;
            }
        }
    });
    // setTabButton hides the button it replaces but does not delete it, so the old one is fetched
    // first and deleted here.
    QWidget* old = tabButton(index, position);
    setTabButton(index, position, button);
    delete old;
    button->setVisible(index == currentIndex());
}

void TabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        const int index = tabAt(event->pos());
        if (index != -1) {
            if (QToolButton* button = GetCloseButton(index)) {
                // click() also works on a hidden button, so a middle click closes a tab that is
                // not current.
                button->click();
            }
        }
    }
    QTabBar::mouseReleaseEvent(event);
}

bool TabBar::CanStartDrag(const QPoint&, const QPoint& cursorPosition) const
{
    // A drag starts when the cursor has left the bar by more than the drag distance; movement
    // inside is left to reordering tabs. With a distance of 10 and a width of 200, x must be below
    // -10 or above 210.
    const int d = QApplication::startDragDistance();
    return cursorPosition.x() < -d || cursorPosition.x() > width() + d || cursorPosition.y() < -d ||
           cursorPosition.y() > height() + d;
}

QWidget* TabBar::MakeFloatingWindow()
{
    Frame* frame = FindFrame(parentWidget());
    if (!frame || frame->GetDockWidgetCount() == 0) {
        return nullptr;
    }
    return frame->GetDockWidget(currentIndex())->MakeFloating();
}

QPoint TabBar::GetDragOffset(const QPoint& globalPressPosition) const
{
    const QPoint position = mapFromGlobal(globalPressPosition);
    const int index = tabAt(position);
    // The offset is measured from the tab's corner, not the bar's: a press at (130, 8) on a tab
    // that starts at (100, 0) gives (30, 8). A press beside the tabs gives (0, 0).
    return index == -1 ? QPoint() : position - tabRect(index).topLeft();
}

} // namespace hl::dock
