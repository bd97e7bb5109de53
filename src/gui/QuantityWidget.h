#pragma once

#include <QWidget>

namespace hl::gui {

// The panel of the "Quantities" pane: the quantities of the selected tasks. So far an empty panel that docks, closes and shows
// again like the finished one.
class QuantityWidget : public QWidget {
    Q_OBJECT

public:
    explicit QuantityWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
