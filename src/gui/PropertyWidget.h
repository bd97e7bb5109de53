#pragma once

#include <QWidget>

namespace hl::gui {

// The panel of the "Properties" pane: the properties of the selected objects. So far an empty panel that docks, closes and shows
// again like the finished one.
class PropertyWidget : public QWidget {
    Q_OBJECT

public:
    explicit PropertyWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
