#pragma once

#include <QWidget>

namespace hl::gui {

// The panel of the "Hauls" pane: the hauls of the selected tasks. So far an empty panel that docks, closes and shows
// again like the finished one.
class HaulWidget : public QWidget {
    Q_OBJECT

public:
    explicit HaulWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
