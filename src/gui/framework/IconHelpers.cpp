#include "gui/framework/IconHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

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
    // A folder's pictures are given its size: a large picture drawn bigger
    // than 32 pixels is scaled to it.
    for (const int size : {16, 32}) {
        const QString path = QStringLiteral(":/resources/bitmaps/%1x%1/%2").arg(size).arg(fileName);
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(size, size), QIcon::Normal, QIcon::Off);
        }
    }
    return icon;
}

namespace {

QImage MakeTransparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The image painted on by draw, as a pixmap: painted on an image that goes
// with its paint engine, as a pixmap once painted on keeps one for as long
// as it lives, and icons and swatches live as long as what shows them.
template <typename Draw>
QPixmap PaintPixmap(QImage image, const Draw& draw)
{
    {
        QPainter painter(&image);
        draw(painter, image.rect());
    }
    return QPixmap::fromImage(std::move(image));
}

// A transparent pixmap with the framed swatch rectangle filled by the brush.
QPixmap MakeFramedSwatch(const QSize& size, const QBrush& brush)
{
    return PaintPixmap(MakeTransparentImage(size), [&brush](QPainter& painter, const QRect& rect) {
        QPen frame(Qt::black);
        frame.setCosmetic(true);
        painter.setPen(frame);
        painter.setBrush(brush);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    });
}

} // namespace

QIcon MakeFadedIcon(const QIcon& icon, double opacity)
{
    const QPixmap source = icon.pixmap(16, 16, QIcon::Normal, QIcon::Off);
    if (source.isNull()) {
        return QIcon();
    }
    return QIcon(PaintPixmap(MakeTransparentImage(source.size()), [&](QPainter& painter, const QRect&) {
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, source);
    }));
}

QIcon MakeOverlayIcon(const QIcon& base, const QIcon& overlay, double opacity)
{
    const QPixmap below = base.pixmap(16, 16, QIcon::Normal, QIcon::Off);
    const QPixmap top = overlay.pixmap(16, 16, QIcon::Normal, QIcon::Off);
    if (top.isNull()) {
        return QIcon(below.isNull() ? QPixmap::fromImage(MakeTransparentImage(QSize(16, 16))) : below);
    }
    return QIcon(PaintPixmap(below.isNull() ? MakeTransparentImage(QSize(16, 16)) : below.toImage(),
        [&](QPainter& painter, const QRect&) {
            painter.setOpacity(opacity);
            painter.drawPixmap(0, 0, top);
        }));
}

QPixmap MakeColorPixmap(const QSize& size, const QColor& color)
{
    return MakeFramedSwatch(size, QBrush(color, Qt::SolidPattern));
}

QPixmap MakeBrushPixmap(const QSize& size, const QBrush& brush)
{
    return MakeFramedSwatch(size, brush);
}

QPixmap MakePenPixmap(const QSize& size, const QPen& pen)
{
    return PaintPixmap(MakeTransparentImage(size), [&](QPainter& painter, const QRect&) {
        painter.setPen(pen);
        const int middle = size.height() / 2;
        painter.drawLine(0, middle, size.width(), middle);
    });
}

QImage MakeTextImage(const QSize& size, const QString& text)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QFont font = painter.font();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (textWidth > 0) {
        // Filling the width with the text on one line would write a long
        // message tiny and a short one huge over a whole map layer: the size
        // starts between the normal size and twice that, and wrapping does
        // the rest.
        const int normal = std::max(1, font.pointSize());
        const int filling = static_cast<int>(static_cast<double>(size.width()) / textWidth * normal);
        font.setPointSize(std::clamp(filling, normal, 2 * normal));
        // Wrapped anywhere, the text still has to fit: the widest line is
        // the measure, and the size goes down until it fits.
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere;
        while (font.pointSize() > 1) {
            const QRect needed = QFontMetrics(font).boundingRect(image.rect(), flags, text);
            if (needed.width() <= size.width() && needed.height() <= size.height()) {
                break;
            }
            font.setPointSize(font.pointSize() - 1);
        }
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    return image;
}

QImage MakeTextImage(int width, int height, const QString& text)
{
    return MakeTextImage(QSize(width, height), text);
}

QString MakeImageDataUrl(const QPixmap& pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG", 100);
    return QStringLiteral("data:image/png;base64,%1").arg(QString::fromLatin1(bytes.toBase64()));
}

QString MakeFileDataUrl(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes);
    return QStringLiteral("data:%1;base64,%2").arg(type.name(), QString::fromLatin1(bytes.toBase64()));
}

QImage MakeGrayscaleImage(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const int value = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) / 32;
            line[x] = qRgba(value, value, value, qAlpha(pixel));
        }
    }
    return grey;
}

} // namespace hl::gui
