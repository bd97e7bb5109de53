/*
 * Builds the tab widget's pages and its two corner buttons. AddTab() appends a page, while
 * AddMenuButton() and SetCornerAction() each fill one corner. What they create is owned through Qt
 * parents, so the returned pointers are not the caller's to delete.
 */
#include "ribbon/Ribbon.h"

#include "ribbon/RibbonTab.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace hl::ribbon {

Ribbon::Ribbon(QWidget* parent)
    : QTabWidget(parent)
{
    // Style sheets write "::" in a class name as "--", and the name comes from the meta-object.
    // Renaming the class or its namespace would silently drop this style.
    setStyleSheet(QStringLiteral(
        "hl--ribbon--Ribbon > QTabBar::tab { border: 1px solid transparent; padding: 4px 14px 5px 14px; margin: 0px; } "
        "hl--ribbon--Ribbon > QTabBar::tab:selected { border: 1px solid #FFA26F; border-bottom: 1px solid transparent; "
        "background-color: palette(base); }"));
}

RibbonTab* Ribbon::AddTab(const QString& objectName, const QString& title)
{
    auto* tab = new RibbonTab(this);
    tab->setObjectName(objectName);
    tab->setWindowTitle(title);
    addTab(tab, title);
    return tab;
}

QMenu* Ribbon::AddMenuButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setStyleSheet(QStringLiteral(
        "hl--ribbon--Ribbon > QPushButton { border: 1px solid transparent; padding: 4px 5px 5px 19px; margin: 0px; "
        "background-color: #1979CA; color: palette(bright-text); } "
        "hl--ribbon--Ribbon > QPushButton::menu-indicator { image: none; }"));
    // setMenu() takes no ownership, so the button is made the menu's parent.
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    setCornerWidget(button, Qt::TopLeftCorner);
    return menu;
}

void Ribbon::SetCornerAction(QAction* action)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    setCornerWidget(button, Qt::TopRightCorner);
}

} // namespace hl::ribbon
