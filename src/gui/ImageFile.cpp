/*
 * Loads image files into memory and tests whether their contents are usable. ReadImageFile
 * enforces the size limit and returns the bytes; CheckImageBytes takes such bytes and accepts a
 * PDF or a decodable picture. Both report failure by throwing an Exception whose text is
 * translated and names the file.
 */
#include "gui/ImageFile.h"

#include "gui/Exception.h"
#include "gui/ImageGraphicsItem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace hl::gui {

namespace {

QString ImageFileText(const char* text)
{
    return QCoreApplication::translate("hl::gui::ImageFile", text);
}

} // namespace

ImageFileContents ReadImageFile(QFile& file)
{
    ImageFileContents contents;
    contents.fileName = QFileInfo(file.fileName()).fileName();
    if (file.size() > kMaxImageFileSize) {
        throw Exception(ImageFileText("The file %1 is larger than 256 MB and cannot be used as an image.").arg(contents.fileName));
    }
    // Asking for one byte more than the limit exposes a file that grew after the size check: it
    // yields 268435457 bytes and is refused below, while exactly 268435456 pass.
    contents.bytes = file.read(kMaxImageFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        throw Exception(ImageFileText("Unable to read %1:\n\n%2").arg(contents.fileName, file.errorString()));
    }
    if (contents.bytes.size() > kMaxImageFileSize) {
        throw Exception(ImageFileText("The file %1 is larger than 256 MB and cannot be used as an image.").arg(contents.fileName));
    }
    return contents;
}

void CheckImageBytes(const QByteArray& bytes, const QString& fileName)
{
    if (IsPdfBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()))) {
        return;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader works on the buffer through a pointer, so the buffer is declared first and
    // outlives it. Decoding the whole picture also catches damage that a look at the header would
    // miss.
    QImageReader reader(&buffer);
    if (reader.read().isNull()) {
        throw Exception(ImageFileText("The file %1 is neither a PDF document nor a readable picture.").arg(fileName));
    }
}

} // namespace hl::gui
