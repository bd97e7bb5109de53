/*
 * Sets up a tab widget around the custom tab bar and passes the focus it receives on to the
 * current page. A close request from the bar closes the page, which can refuse in its close event.
 */
#include "dock/TabWidget.h"

#include "dock/TabBar.h"

#include <QPaintEvent>
#include <QPainter>

namespace hl::dock {

TabWidget::TabWidget(bool documentMode, QWidget* parent)
    : QTabWidget(parent)
    , m_documentMode(documentMode)
{
    // The bar must be in place before the first tab is added and before the settings below, which
    // QTabWidget passes on to it. GetTabBar's cast relies on it too.
    setTabBar(new TabBar(this));
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (QWidget* page = widget(index)) {
            page->close();
        }
    });
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget* page = widget(index)) {
            page->setFocus(Qt::OtherFocusReason);
        }
    });
    setMovable(true);
    setDocumentMode(documentMode);
    setTabsClosable(documentMode);
    setTabPosition(documentMode ? QTabWidget::North : QTabWidget::South);
    setTabBarAutoHide(!documentMode);
    setFocusPolicy(Qt::ClickFocus);
    // setTabBar made the bar the focus proxy; with that left in place, focusInEvent would not get
    // the focus to hand on.
    setFocusProxy(nullptr);
}

TabBar* TabWidget::GetTabBar() const
{
    return static_cast<TabBar*>(tabBar());
}

void TabWidget::focusInEvent(QFocusEvent* event)
{
    QTabWidget::focusInEvent(event);
    if (QWidget* page = currentWidget()) {
        page->setFocus(Qt::OtherFocusReason);
    }
}

void TabWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const bool dark = m_documentMode && count() == 0;
    painter.fillRect(event->rect(), palette().color(dark ? QPalette::Dark : QPalette::Window));
}

} // namespace hl::dock
