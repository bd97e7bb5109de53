#pragma once

#include <QWidget>

class QLabel;

namespace hl::gui {

// The status bar's text of the position under the mouse in the active
// graphical view, after a ruler icon.
class PositionIndicatorWidget : public QWidget {
    Q_OBJECT

public:
    explicit PositionIndicatorWidget(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Named like QLabel's: the widget stands where a label stood.
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* m_label = nullptr;
};

} // namespace hl::gui
