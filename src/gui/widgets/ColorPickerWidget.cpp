/*
 * Stacks an optional "No color" button, a grid of swatches and a button for the colour dialog.
 * Whichever way a colour is chosen, it leaves through Picked; the widget remembers no current
 * colour, so the receiver has to store it.
 */
#include "gui/widgets/ColorPickerWidget.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

const std::vector<QColor>& ColorPickerWidget::GetDefaultColors()
{
    // Built on the first call and shared by reference from then on.
    static const std::vector<QColor> colors = [] {
        std::vector<QColor> result;
        for (const char* name : {"white", "silver", "gray", "black", "red", "maroon", "yellow", "olive", "lime",
                 "green", "aqua", "teal", "blue", "navy", "fuchsia", "purple"}) {
            result.emplace_back(QLatin1String(name));
        }
        return result;
    }();
    return colors;
}

// The empty list makes the other constructor take the default colours: 16 in 4 columns give 4
// rows.
ColorPickerWidget::ColorPickerWidget(bool showNoColor, QWidget* parent)
    : ColorPickerWidget({}, 4, showNoColor, parent)
{
}

// The column count is raised to at least 1 because the grid positions are divided by it.
ColorPickerWidget::ColorPickerWidget(
    const std::vector<QColor>& colors, int columns, bool showNoColor, QWidget* parent)
    : QFrame(parent)
    , m_colors(colors.empty() ? GetDefaultColors() : colors)
    , m_columns(std::max(columns, 1))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (showNoColor) {
        auto* none = new QPushButton(MakeIcon(QStringLiteral("empty_color.png")), tr("No color"), this);
        none->setObjectName(QStringLiteral("noColorButton"));
        // Qt::transparent is a valid colour with zero alpha, so receivers can tell it from an
        // invalid QColor.
        connect(none, &QPushButton::clicked, this, [this] { Q_EMIT Picked(QColor(Qt::transparent)); });
        layout->addWidget(none);
    }
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        const QColor color = m_colors[i];
        auto* button = new QPushButton(this);
        button->setFixedSize(m_buttonSize);
        QPixmap swatch(m_buttonSize);
        swatch.fill(color);
        button->setIcon(QIcon(swatch));
        button->setIconSize(m_buttonSize);
        button->setToolTip(ToString(color));
        connect(button, &QPushButton::clicked, this, [this, color] { Q_EMIT Picked(color); });
        // Fills row by row: with 4 columns, index 6 lands in row 1, column 2.
        m_grid->addWidget(button, static_cast<int>(i) / m_columns, static_cast<int>(i) % m_columns);
    }
    layout->addLayout(m_grid);
    auto* more = new QPushButton(MakeIcon(QStringLiteral("color_wheel.png")), tr("More colors..."), this);
    more->setObjectName(QStringLiteral("moreColorsButton"));
    connect(more, &QPushButton::clicked, this, &ColorPickerWidget::PickMoreColors);
    layout->addWidget(more);
}

void ColorPickerWidget::PickMoreColors()
{
    // The dialog blocks until it closes and returns an invalid colour when cancelled, in which
    // case nothing is picked.
    const QColor color = QColorDialog::getColor(Qt::white, this, QString());
    if (color.isValid()) {
        Q_EMIT Picked(color);
    }
}

} // namespace hl::gui
