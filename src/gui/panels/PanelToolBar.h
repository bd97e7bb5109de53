#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

namespace hl::gui {

// The tool bar of an object panel: text beside the icons.
QToolBar* MakePanelToolBar(QWidget* parent);

// Adds the action with the named icon resource ("add.png") and runs the
// function when it is triggered.
QAction* AddPanelAction(QToolBar& toolBar, const QString& iconName, const QString& text, std::function<void()> function);

} // namespace hl::gui
