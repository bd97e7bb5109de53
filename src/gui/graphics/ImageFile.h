#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QFile;
class QWidget;

namespace hl::gui {

// Picture and PDF files are outside input: larger files are refused.
constexpr std::int64_t kMaxImageFileSize = 256LL * 1024 * 1024;

// The name without folder and the whole contents of an image file.
struct ImageFileContents {
    QString fileName;
    QByteArray bytes;
};

// Reads the opened file whole; throws a gui exception with a user text when
// it is too large or cannot be read.
ImageFileContents ReadImageFile(QFile& file);

// Throws a gui exception with a user text unless the bytes are a PDF or a
// picture that decodes.
void CheckImageBytes(const QByteArray& bytes, const QString& fileName);

// Asks for a picture or PDF file; the file opened for reading, or an
// unopened file without a name when nothing was chosen. A file that cannot
// be opened is reported by a gui exception.
std::unique_ptr<QFile> OpenImage(QWidget* parent);
// The chosen file read whole; empty bytes when nothing was chosen or the
// file is empty. A file too large, unreadable or neither a picture nor a PDF
// is reported by a gui exception.
ImageFileContents ChooseImageFile(QWidget* parent);

} // namespace hl::gui
