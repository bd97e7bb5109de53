#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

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

} // namespace hl::gui
