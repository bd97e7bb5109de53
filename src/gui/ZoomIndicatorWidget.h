#pragma once

#include <QLabel>

namespace hl::gui {

// The status bar's zoom factor of the active graphical view, as a percentage.
class ZoomIndicatorWidget : public QLabel {
    Q_OBJECT

public:
    explicit ZoomIndicatorWidget(QWidget* parent = nullptr)
        : QLabel(parent)
    {
        SetZoom(1.0);
    }

    void SetZoom(double zoom) { setText(QStringLiteral("%1 %").arg(qRound(zoom * 100.0))); }
};

} // namespace hl::gui
