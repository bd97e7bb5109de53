/*
 * Decodes a picture from bytes in memory, judging its format and size before the pixels are read.
 */
#include "gui/rendering/MapImageReader.h"

#include "utils/Logging.h"

#include <QBuffer>
#include <QImageReader>

namespace hl::gui {

QImage ReadMapImage(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        return {};
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        return {};
    }
    // Multiplied in 64 bits, as 65536 x 65536 overflows an int. 16384 x 16384 is exactly the limit
    // and passes.
    if (static_cast<long long>(size.width()) * size.height() > MaxMapImagePixels) {
        HL_LOG(error) << "Map picture of " << size.width() << " x " << size.height() << " pixels refused";
        return {};
    }
    return reader.read();
}

} // namespace hl::gui
