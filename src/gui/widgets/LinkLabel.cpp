/*
 * Makes a rich-text QLabel that holds one anchor.
 */
#include "gui/widgets/LinkLabel.h"

#include <QLabel>
#include <QString>

namespace hl::gui {

QLabel* MakeLinkLabel(const QString& text, const QString& address, QWidget* parent)
{
    // Both values go in with one arg call, so a "%20" inside the address is not mistaken for a
    // place marker.
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
        | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace hl::gui
