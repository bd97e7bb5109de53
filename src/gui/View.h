#pragma once

#include <QWidget>

namespace hl::gui {

// A panel or document view that shows the project and acts on commands. So
// far only the common base through which the main window finds the view
// that holds a widget.
class View : public QWidget {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
