#pragma once

// A tool button whose menu is a colour picker. Its icon carries a bar of the
// current colour along the bottom, or is a square of it when the button has
// no icon of its own.

#include <QColor>
#include <QToolButton>

namespace hl::gui {

class ColorPickerWidget;

class ColorToolButton : public QToolButton {
    Q_OBJECT

public:
    enum Palette : int {
        // The standard colours and "More colors...".
        StandardColors = 1,
        // The same with "No color" above them.
        StandardColorsWithNoColor = 2,
    };

    ColorToolButton(int palette, QWidget* parent = nullptr);

    // Stores the colour and repaints the icon; sends no signal. The colour
    // already shown changes nothing.
    void SetColor(const QColor& color);
    const QColor& GetColor() const { return m_color; }
    ColorPickerWidget* GetPicker() const { return m_picker; }

Q_SIGNALS:
    void CurrentColorChanged(const QColor& color);

private:
    QColor m_color;
    bool m_generatedIcon = false;
    ColorPickerWidget* m_picker = nullptr;
};

} // namespace hl::gui
