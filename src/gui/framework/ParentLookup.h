#pragma once

class QObject;

namespace hl::dock {
class DockWidget;
}

namespace hl::gui {

class View;

// The object itself when it is a dock widget (a view), else its nearest
// ancestor that is one, else null.
dock::DockWidget* GetParentDockWidget(QObject* object);
View* GetParentView(QObject* object);

} // namespace hl::gui
