#include "gui/framework/ErrorImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace hl::gui {

QImage MakeErrorImage(int width, int height, const QString& message)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(Qt::red));
    QPainter painter(&image);
    QFont font = painter.font();
    const double textWidth = QFontMetricsF(font).horizontalAdvance(message);
    if (textWidth > 0 && font.pointSizeF() > 0) {
        font.setPointSize(std::max(0, static_cast<int>(std::floor(font.pointSizeF() * width / textWidth))));
        while (font.pointSize() > 1 && QFontMetricsF(font).horizontalAdvance(message) > width) {
            font.setPointSize(font.pointSize() - 1);
        }
        font.setPointSize(std::max(1, font.pointSize()));
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter | Qt::TextWrapAnywhere, message);
    return image;
}

QImage MakeErrorImage(const QSize& size, const QString& message)
{
    return MakeErrorImage(size.width(), size.height(), message);
}

} // namespace hl::gui
