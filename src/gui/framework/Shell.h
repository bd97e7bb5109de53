#pragma once

#include <QString>

#include <boost/uuid/uuid.hpp>

class QMainWindow;

namespace hl::dock {
class DockWidget;
}

namespace hl::gui {

class DocumentView;
class PositionIndicatorWidget;
class View;

// What the views, panels and dialogs ask of the program's main window. The
// main window lies in the application library above them all; they reach it
// through this interface (GetShell), never through its class.
class Shell {
public:
    virtual ~Shell() = default;

    // The window itself: parent of dialogs and boxes, owner of the status bar.
    virtual QMainWindow* GetWindow() = 0;
    virtual const QString& GetWorkingDirectory() const = 0;

    virtual void SetMessageCounts(int warnings, int informations) = 0;
    virtual void SetProgressText(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;

    // The view that last had the keyboard focus, and the active document view.
    virtual View* GetActiveView() const = 0;
    virtual DocumentView* GetActiveDocumentView() const = 0;
    virtual PositionIndicatorWidget* GetPositionIndicator() const = 0;
    // The dock of the view opened or raised for the id, or null when the id
    // names nothing that can be shown.
    virtual dock::DockWidget* OpenView(const boost::uuids::uuid& id) = 0;
    virtual View* FindView(const boost::uuids::uuid& id) const = 0;
};

} // namespace hl::gui
