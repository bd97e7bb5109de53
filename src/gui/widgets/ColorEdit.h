#pragma once

// An editable combo box that holds a colour as text (an SVG colour name or
// "#" and hexadecimal digits); its drop-down is a colour picker.

#include <QColor>
#include <QComboBox>
#include <QPointer>

namespace hl::gui {

class ColorPickerWidget;

class ColorEdit : public QComboBox {
    Q_OBJECT

public:
    explicit ColorEdit(QWidget* parent = nullptr);

    // Invalid for an unreadable text.
    QColor GetColor() const;
    // Emits ColorChanged when the text changes.
    void SetColor(const QColor& color);

    void showPopup() override;
    void hidePopup() override;
    ColorPickerWidget* GetPopup() const;

Q_SIGNALS:
    void ColorChanged();
    void ColorPicked();

private:
    QPointer<ColorPickerWidget> m_popup;
};

} // namespace hl::gui
