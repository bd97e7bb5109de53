/*
 * Builds icons from bitmaps compiled into the program and derives faded and grey variants.
 * MakeIcon registers the resources before it looks for a file; the other two functions work on
 * copies and leave their input unchanged.
 */
#include "gui/IconHelpers.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

// Stands at global scope because Q_INIT_RESOURCE declares the function it calls; inside a
// namespace that declaration would name another function and fail to link.
static void InitIconResources()
{
    // The icon set lives in a static library: its resources are registered
    // on first use rather than by a static initialiser the linker may drop.
    static const bool initialised = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)initialised;
}

namespace hl::gui {

QIcon MakeIcon(const QString& fileName)
{
    InitIconResources();
    QIcon icon;
    for (const QString& folder : {QStringLiteral(":/resources/bitmaps/16x16/%1"),
                                  QStringLiteral(":/resources/bitmaps/32x32/%1")}) {
        const QString path = folder.arg(fileName);
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(), QIcon::Normal, QIcon::Off);
        }
    }
    return icon;
}

QIcon MakeFadedIcon(const QIcon& icon, double opacity)
{
    const QPixmap source = icon.pixmap(16, 16, QIcon::Normal, QIcon::Off);
    // A null source still gets a 16 by 16 canvas here, but the return below discards it for an
    // empty icon.
    QPixmap faded(source.size().isEmpty() ? QSize(16, 16) : source.size());
    faded.fill(Qt::transparent);
    if (!source.isNull()) {
        // The painter's scope ends before the pixmap is copied into the icon.
        QPainter painter(&faded);
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, source);
    }
    return source.isNull() ? QIcon() : QIcon(faded);
}

QImage MakeGrayscaleImage(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            // The weights add up to 32, so white stays 255, while pure red gives 11 * 255 / 32 =
            // 87, rounded down.
            const int value = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) / 32;
            line[x] = qRgba(value, value, value, qAlpha(pixel));
        }
    }
    return grey;
}

} // namespace hl::gui
