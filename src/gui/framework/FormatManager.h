#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace hl::gui {

// The file formats the file dialogs offer: their filter texts, the sorting
// of file names by format and the desktop's file association.
class FormatManager {
public:
    enum class Format { All, Project, ProjectXml, Pdf, Image, OstrelXml, Excel, MsProjectXml, Haulora, Xyz };

    // "Display name (*.a;*.b)".
    static QString GetFilter(Format format);
    // The filter string of a file dialog; a non-empty label adds a first
    // entry with the extensions of every listed format.
    static QString GetFilters(const std::vector<Format>& formats, const QString& label);
    // The names that belong to one of the formats, in their order.
    static QStringList FilterFiles(const QStringList& fileNames, const std::vector<Format>& formats);
    // Makes files of the format open with this program from the desktop: a
    // desktop entry and a MIME type in the XDG data folder of the user, or of
    // all users. A folder that cannot be written is passed over silently.
    static void RegisterFileTypes(Format format, bool allUsers);
};

// The extensions named in the parentheses that end a filter text, with "*"
// and "." removed when strip is set.
QStringList GetExtensions(const QString& filter, bool strip);

} // namespace hl::gui
