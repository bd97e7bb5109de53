#pragma once

#include <QWidget>

namespace hl::gui {

// The panel of the "Graphics" pane: the drawings of the active view. So far an empty panel that docks, closes and shows
// again like the finished one.
class GraphicsListWidget : public QWidget {
    Q_OBJECT

public:
    explicit GraphicsListWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
