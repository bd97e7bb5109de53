/*
 * Offers a drop-down menu of colours and shows the chosen one as a strip on the button's icon.
 * Choices from the menu and from the dialog both go through Pick, which repaints by way of
 * SetColor and then sends the signal. Code that calls SetColor directly gets the same repaint
 * without a signal.
 */
#include "gui/ColorToolButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace hl::gui {

namespace {

QIcon MakeColorSwatch(const QColor& color)
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    return QIcon(swatch);
}

} // namespace

ColorToolButton::ColorToolButton(int palette, QWidget* parent)
    : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(this);
    if (palette == 1) {
        for (const Qt::GlobalColor standard : {Qt::black, Qt::white, Qt::darkGray, Qt::gray, Qt::red, Qt::darkRed,
                                               Qt::yellow, Qt::darkYellow, Qt::green, Qt::darkGreen, Qt::cyan,
                                               Qt::darkCyan, Qt::blue, Qt::darkBlue, Qt::magenta, Qt::darkMagenta}) {
            const QColor color(standard);
            menu->addAction(MakeColorSwatch(color), color.name(), this, [this, color] { Pick(color); });
        }
        menu->addSeparator();
    }
    menu->addAction(tr("More colors..."), this, [this] {
        const QColor color = QColorDialog::getColor(m_color, this);
        // Cancelling the dialog returns an invalid colour, so the current one stays and no signal
        // is sent.
        if (color.isValid()) {
            Pick(color);
        }
    });
    setMenu(menu);
}

void ColorToolButton::SetColor(const QColor& color)
{
    // The icon set before the first call is kept as the base, so a new strip is painted on it and
    // not over an older strip.
    if (m_baseIcon.isNull()) {
        m_baseIcon = icon();
    }
    m_color = color;
    QPixmap pixmap = m_baseIcon.isNull() ? QPixmap(16, 16) : m_baseIcon.pixmap(16, 16);
    if (m_baseIcon.isNull()) {
        pixmap.fill(Qt::transparent);
    }
    {
        QPainter painter(&pixmap);
        // The strip is the bottom three rows: 13 to 15 in a pixmap 16 high.
        painter.fillRect(QRect(0, pixmap.height() - 3, pixmap.width(), 3), color);
    }
    setIcon(QIcon(pixmap));
}

void ColorToolButton::Pick(const QColor& color)
{
    // The colour is stored before the signal goes out, so a slot that calls GetColor reads the new
    // one.
    SetColor(color);
    Q_EMIT CurrentColorChanged(color);
}

} // namespace hl::gui
