/*
 * Makes tool bars whose buttons show their text beside the icon, and adds actions to them by
 * turning an icon name into an icon for PropertyWidget::AddToolBarAction.
 */
#include "gui/PanelToolBar.h"

#include "gui/IconHelpers.h"
#include "gui/PropertyWidget.h"

#include <QToolBar>

namespace hl::gui {

QToolBar* MakePanelToolBar(QWidget* parent)
{
    auto* toolBar = new QToolBar(parent);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return toolBar;
}

QAction* AddPanelAction(QToolBar& toolBar, const QString& iconName, const QString& text, std::function<void()> function)
{
    return PropertyWidget::AddToolBarAction(&toolBar, MakeIcon(iconName), text, &toolBar, std::move(function));
}

} // namespace hl::gui
