#pragma once

#include <QColor>
#include <QIcon>
#include <QToolButton>

namespace hl::gui {

// A tool button with a drop-down colour picker. Its icon carries a strip of
// the current colour along the bottom.
class ColorToolButton : public QToolButton {
    Q_OBJECT

public:
    // Palette 1 offers the standard colours; any other palette offers only
    // the colour dialog.
    ColorToolButton(int palette, QWidget* parent = nullptr);

    // Stores the colour and repaints the strip; sends no signal.
    void SetColor(const QColor& color);
    const QColor& GetColor() const { return m_color; }

Q_SIGNALS:
    void CurrentColorChanged(const QColor& color);

private:
    void Pick(const QColor& color);

    QColor m_color;
    QIcon m_baseIcon;
};

} // namespace hl::gui
