#pragma once

#include <QWidget>

namespace hl::gui {

// The panel of the "Analysis" pane: the messages of the project analysis. So far an empty panel that docks, closes and shows
// again like the finished one.
class MessageWidget : public QWidget {
    Q_OBJECT

public:
    explicit MessageWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
