/*
 * Helpers for the ribbon: one composes a 16 by 16 icon from two others, the other makes the font
 * size box.
 */
#include "gui/RibbonWidgets.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace hl::gui {

QIcon MakeOverlayIcon(const QIcon& base, const QIcon& overlay, double opacity)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, base.pixmap(16, 16));
    // Set after the base is drawn, so that only the overlay is faded.
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, overlay.pixmap(16, 16));
    painter.end();
    return QIcon(pixmap);
}

QComboBox* MakeFontSizeComboBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setFixedWidth(50);
    box->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    return box;
}

} // namespace hl::gui
