#pragma once

#include <QToolButton>

namespace hl::dock {

// A pin-bar button, drawn rotated on the vertical bars.
class ToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolButton(Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
};

} // namespace hl::dock
