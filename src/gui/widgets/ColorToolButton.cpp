/*
 * Puts a colour picker into the button's menu and shows the current colour in the icon. A pick
 * hides the menu, goes through SetColor and is then announced.
 */
#include "gui/widgets/ColorToolButton.h"

#include "gui/widgets/ColorPickerWidget.h"

#include <QMenu>
#include <algorithm>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace hl::gui {

ColorToolButton::ColorToolButton(int palette, QWidget* parent)
    : QToolButton(parent)
{
    auto* menu = new QMenu(this);
    auto* action = new QWidgetAction(menu);
    m_picker = new ColorPickerWidget(palette == StandardColorsWithNoColor, menu);
    action->setDefaultWidget(m_picker);
    menu->addAction(action);
    setMenu(menu);
    setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_picker, &ColorPickerWidget::Picked, this, [this, menu](const QColor& color) {
        // A click inside an embedded widget does not close the menu by itself.
        menu->hide();
        SetColor(color);
        Q_EMIT CurrentColorChanged(color);
    });
}

void ColorToolButton::SetColor(const QColor& color)
{
    // A repeated pick stops here, yet CurrentColorChanged is still emitted for it.
    if (color == m_color) {
        return;
    }
    m_color = color;
    const QIcon current = icon();
    if (!current.isNull() && !m_generatedIcon) {
        // The caller's icon gets a bar of the colour along its bottom edge;
        // the next colour paints over this one.
        QPixmap pixmap = current.pixmap(iconSize(), QIcon::Normal, QIcon::Off);
        {
            QPainter painter(&pixmap);
            // The painter counts in device-independent units: 32 pixels at ratio 2 are 16 high, so
            // the bar starts at 13.
            const int height = pixmap.height() / std::max(1, static_cast<int>(pixmap.devicePixelRatio()));
            const int width = pixmap.width() / std::max(1, static_cast<int>(pixmap.devicePixelRatio()));
            painter.fillRect(QRect(0, height - 3, width, 3), color);
        }
        setIcon(QIcon(pixmap));
        return;
    }
    QPixmap square(16, 16);
    square.fill(color);
    setIcon(QIcon(square));
    // Makes the next colour fill a new square instead of drawing a bar on this one.
    m_generatedIcon = true;
}

} // namespace hl::gui
