#pragma once

#include "gui/View.h"

namespace hl::gui {

// The "Project Explorer" pane: the tree of the project's objects. So far an
// empty view with the signals the main window listens to.
class ProjectView : public View {
    Q_OBJECT

public:
    explicit ProjectView(QWidget* parent = nullptr)
        : View(parent)
    {
    }

Q_SIGNALS:
    void SelectionChanged();
    void Closed();
};

} // namespace hl::gui
