#pragma once

#include <QLabel>

namespace hl::gui {

// The status bar's text of the position under the mouse in a graphical view.
class PositionIndicatorWidget : public QLabel {
    Q_OBJECT

public:
    explicit PositionIndicatorWidget(QWidget* parent = nullptr)
        : QLabel(parent)
    {
        setMinimumWidth(120);
    }
};

} // namespace hl::gui
