/*
 * Draws small samples of a pen or brush and keeps their PNG text in a list, so a look already
 * asked for is not drawn or encoded again. GetPngBase64 searches that list first and calls
 * MakeSwatch, which keeps no state, only on a miss.
 */
#include "charts/SwatchCache.h"

#include <QBuffer>
#include <QPainter>

namespace hl::charts {

QImage SwatchCache::MakeSwatch(const QPen& pen, const QBrush& brush)
{
    // A pen or brush that draws nothing would leave a blank sample, whatever
    // its colour: the style decides.
    if (pen.style() != Qt::NoPen) {
        QImage image(swatchSize, swatchSize, QImage::Format_ARGB32);
        // A new QImage starts with uninitialised pixels, and the line covers only some of them.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawLine(QPointF(0.0, swatchSize / 2), QPointF(swatchSize, swatchSize / 2));
        return image;
    }
    if (brush.style() != Qt::NoBrush) {
        QImage image(swatchSize, swatchSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(image.rect(), brush);
        return image;
    }
    return QImage();
}

QString SwatchCache::GetPngBase64(const QPen& pen, const QBrush& brush)
{
    for (const Entry& entry : m_entries) {
        if (entry.pen == pen && entry.brush == brush) {
            return entry.png;
        }
    }
    QString png;
    const QImage swatch = MakeSwatch(pen, brush);
    if (!swatch.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // For PNG, quality 100 means the least compression, not a better picture.
        swatch.save(&buffer, "PNG", 100);
        png = QString::fromLatin1(bytes.toBase64());
    }
    // Null swatches are stored too, with empty text, so they are also found next time.
    m_entries.push_back(Entry{pen, brush, png});
    return m_entries.back().png;
}

} // namespace hl::charts
