#pragma once

// A panel of colour buttons, optionally with "No color" above them, and a
// "More colors..." button that opens the colour dialog.

#include <QColor>
#include <QFrame>
#include <QSize>

#include <vector>

class QGridLayout;

namespace hl::gui {

class ColorPickerWidget : public QFrame {
    Q_OBJECT

public:
    // No colours stands for the 16 default colours. "No color" picks
    // Qt::transparent.
    ColorPickerWidget(const std::vector<QColor>& colors, int columns, bool showNoColor, QWidget* parent = nullptr);
    // The default colours in 4 columns.
    explicit ColorPickerWidget(bool showNoColor, QWidget* parent = nullptr);

    // White, silver, gray, black, red, maroon, yellow, olive, lime, green,
    // aqua, teal, blue, navy, fuchsia and purple.
    static const std::vector<QColor>& GetDefaultColors();

    const std::vector<QColor>& GetColors() const { return m_colors; }
    int GetColumns() const { return m_columns; }
    QGridLayout* GetGrid() const { return m_grid; }

Q_SIGNALS:
    void Picked(const QColor& color);

private:
    void PickMoreColors();

    std::vector<QColor> m_colors;
    int m_columns = 4;
    QSize m_buttonSize {13, 13};
    QGridLayout* m_grid = nullptr;
};

} // namespace hl::gui
