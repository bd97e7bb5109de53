#pragma once

#include <QFileInfoList>
#include <QString>

namespace hl::gui {

// The folder of the named window layouts: the writable application data
// location followed by "/layouts". It is not created here.
QString GetWindowLayoutFolder();

// The layout files of the folder ("*.xml"), sorted by name.
QFileInfoList ListWindowLayoutFiles();

// The file of the layout name inside the layouts folder. A name that would
// lead out of the folder (a path separator or "..") is refused with an
// Exception.
QString MakeWindowLayoutPath(const QString& name);

// The "DockState" text of a layout file, read as UTF-8; a file that cannot
// be opened raises an Exception with the system's error text.
QString ReadWindowLayout(const QString& path);

// Writes the text as UTF-8, replacing the file; makes the folder when
// missing. A file that cannot be opened raises an Exception.
void WriteWindowLayout(const QString& path, const QString& text);

} // namespace hl::gui
