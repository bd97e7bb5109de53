#include "gui/framework/ErrorImage.h"

#include "gui/framework/IconHelpers.h"

namespace hl::gui {

QImage MakeErrorImage(int width, int height, const QString& message)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // The text picture's sizing keeps the message readable on a whole layer.
    return MakeTextImage(width, height, message);
}

QImage MakeErrorImage(const QSize& size, const QString& message)
{
    return MakeErrorImage(size.width(), size.height(), message);
}

} // namespace hl::gui
