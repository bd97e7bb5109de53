#pragma once

#include <QWidget>

namespace hl::gui {

// The panel of the "Report" pane: the report of the selected objects. So far an empty panel that docks, closes and shows
// again like the finished one.
class ReportWidget : public QWidget {
    Q_OBJECT

public:
    explicit ReportWidget(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace hl::gui
