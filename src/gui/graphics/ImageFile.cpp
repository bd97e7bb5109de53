/*
 * Gets a picture or PDF from disk into memory in three steps that ChooseImageFile runs in order:
 * pick and open, read under the size limit, then check the content. A cancelled dialog travels
 * through as an unopened file and ends as an empty result, while failures leave as exceptions with
 * translated texts.
 */
#include "gui/graphics/ImageFile.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Exception.h"
#include "gui/framework/FormatManager.h"
#include "gui/graphics/ImageGraphicsItem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

namespace hl::gui {

namespace {

QString ImageFileText(const char* text)
{
    return QCoreApplication::translate("hl::gui::ImageFile", text);
}

// The texts of the image file chooser, first written for the image markers tab.
QString MarkersText(const char* text)
{
    return QCoreApplication::translate("hl::gui::ImageMarkersWidget", text);
}

} // namespace

ImageFileContents ReadImageFile(QFile& file)
{
    ImageFileContents contents;
    contents.fileName = QFileInfo(file.fileName()).fileName();
    if (file.size() > kMaxImageFileSize) {
        throw Exception(ImageFileText("The file %1 is larger than 256 MB and cannot be used as an image.").arg(contents.fileName));
    }
    // Asks for one byte past the limit, so a file that grew after the size test, or whose size was
    // reported too small, still shows up as too large below without being read to its end.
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
    // A PDF passes on its first four bytes alone; its pages are not parsed here.
    if (IsPdfBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()))) {
        return;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Decodes the whole picture, not just its header, so a known format with undecodable content
    // is refused too.
    if (reader.read().isNull()) {
        throw Exception(ImageFileText("The file %1 is neither a PDF document nor a readable picture.").arg(fileName));
    }
}

std::unique_ptr<QFile> OpenImage(QWidget* parent)
{
    const QString filter = FormatManager::GetFilters(
        {FormatManager::Format::Pdf, FormatManager::Format::Image}, MarkersText("All images"));
    const QString fileName = QFileDialog::getOpenFileName(parent, MarkersText("Open Image"), GetWorkingDirectory(), filter);
    auto file = std::make_unique<QFile>();
    // Cancelling is no error: the file stays unopened, which ChooseImageFile tests with isOpen.
    if (fileName.isEmpty()) {
        return file;
    }
    file->setFileName(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        throw Exception(MarkersText("Unable to open %1:\n\n%2").arg(fileName, file->errorString()));
    }
    return file;
}

ImageFileContents ChooseImageFile(QWidget* parent)
{
    const std::unique_ptr<QFile> file = OpenImage(parent);
    if (!file->isOpen()) {
        return {};
    }
    const ImageFileContents contents = ReadImageFile(*file);
    // An empty file skips the check, which would throw, and comes back with its name set and no
    // bytes.
    if (!contents.bytes.isEmpty()) {
        CheckImageBytes(contents.bytes, contents.fileName);
    }
    return contents;
}

} // namespace hl::gui
