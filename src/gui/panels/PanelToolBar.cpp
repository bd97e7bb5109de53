/*
 * Builds the tool bars of the panels and their actions, which go through PropertyWidget's helper
 * with the icon resolved from its resource name; the parent given to the bar owns it.
 */
#include "gui/panels/PanelToolBar.h"

#include "gui/framework/IconHelpers.h"
#include "gui/properties/PropertyWidget.h"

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
