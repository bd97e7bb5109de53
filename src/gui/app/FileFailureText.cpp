/*
 * Turns the technical reason of a failed open or save into a sentence for the user.
 * DescribeFileFailure first looks at the file or its folder on disk, then compares the reason with
 * the texts it knows, and quotes an unknown reason as it stands. For a mismatched XML tag it reads
 * the file a second time to name the element left open.
 */
#include "gui/app/FileFailureText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace hl::gui {

namespace {

// Free functions have no tr() of their own, so the texts are looked up under this fixed context;
// the translation files must use the same one.
QString Tr(const char* text)
{
    return QCoreApplication::translate("hl::gui::FileFailureText", text);
}

// The XML reader's own words for what it found, said as a planner reads them.
QString DescribeXmlError(const QString& error)
{
    if (error == QLatin1String("mismatched tag")) {
        return Tr("an element is closed by the end tag of another one");
    }
    if (error == QLatin1String("no element found")) {
        return Tr("it ends before its last element is closed (the file was cut short)");
    }
    // The first match wins: "not well-formed (invalid token)" ends here and does not reach the
    // looser contains() tests below.
    if (error.startsWith(QLatin1String("not well-formed")) || error == QLatin1String("unclosed token")) {
        return Tr("it holds text that is not XML");
    }
    if (error.contains(QLatin1String("encoding")) || error.contains(QLatin1String("character"))) {
        return Tr("it holds characters that are not valid text");
    }
    if (error.contains(QLatin1String("junk after document element"))) {
        return Tr("it goes on after its last element");
    }
    // Words not known above go into the sentence unchanged, and so untranslated.
    return error;
}

// The element still open where a plain XML file stops making sense, found by
// reading it again; empty for another file.
QString FindUnclosedElement(const QString& fileName)
{
    QFile file(fileName);
    // peek() leaves the byte in the file, so the reader still starts at the first "<". A gzip file
    // begins with another byte and ends here.
    if (!file.open(QIODevice::ReadOnly) || !file.peek(1).startsWith('<')) {
        return {};
    }
    QXmlStreamReader reader(&file);
    // The elements open at the current place, innermost last. For "<a><b></a>" it holds a and b
    // when the reader fails on "</a>"; the failing tag removes nothing, so the last entry, b, is
    // the unclosed one.
    QStringList open;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open.append(reader.name().toString());
        } else if (reader.isEndElement() && !open.isEmpty()) {
            open.removeLast();
        }
    }
    // A file that merely stops early gives PrematureEndOfDocumentError instead, and so no name.
    if (reader.error() != QXmlStreamReader::NotWellFormedError || open.isEmpty()) {
        return {};
    }
    // The element names are the stored class names: "hl__domain__Task" is a Task.
    return open.last().section(QStringLiteral("__"), -1);
}

} // namespace

QString DescribeFileFailure(FileAction action, const QString& fileName, const QString& reason)
{
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    if (action == FileAction::Save) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
        const QFileInfo folderInfo(folder);
        if (reason.contains(QLatin1String("lock file")) || !folderInfo.isDir() || !folderInfo.isWritable()) {
            return Tr("The project '%1' cannot be saved in '%2': the folder cannot be written.")
                .arg(QFileInfo(fileName).fileName(), folder);
        }
        // One arg() call with both values replaces the markers in a single pass, so a "%2" inside
        // the path is not taken for a marker, as it could be in chained calls.
        return Tr("The project cannot be saved as '%1': %2").arg(path, reason);
    }
    // The state on disk goes first: for a missing or unreadable file the reason is not looked at.
    if (!QFileInfo::exists(fileName)) {
        return Tr("The project file '%1' does not exist.").arg(path);
    }
    if (!QFileInfo(fileName).isReadable()) {
        return Tr("The project file '%1' cannot be read: you have no permission to read it.").arg(path);
    }
    static const QRegularExpression xmlError(QStringLiteral("^XML parse error \\((.*) at line (\\d+)\\)$"));
    if (const QRegularExpressionMatch match = xmlError.match(reason); match.hasMatch()) {
        const QString element = match.captured(1) == QLatin1String("mismatched tag") ? FindUnclosedElement(fileName)
                                                                                     : QString();
        if (!element.isEmpty()) {
            return Tr("The project file '%1' is damaged at line %2: the element '%3' is not closed.")
                .arg(path, match.captured(2), element);
        }
        // Also reached by a mismatched tag for which the second reading found no element name.
        return Tr("The project file '%1' is damaged at line %2: %3.")
            .arg(path, match.captured(2), DescribeXmlError(match.captured(1)));
    }
    if (reason == QLatin1String("read error") || reason == QLatin1String("eof")
        || reason.contains(QLatin1String("gzip")) || reason.contains(QLatin1String("zlib"))) {
        return Tr("The project file '%1' is damaged: it ends too early (the file was cut short, for example by a "
                  "full disk).")
            .arg(path);
    }
    if (reason == QLatin1String("Unknown file format")) {
        return Tr("The file '%1' is no project file: it is neither a project nor a file of a format the program "
                  "opens.")
            .arg(path);
    }
    // 21 is the length of this prefix with its closing space; the two must change together.
    if (reason.startsWith(QLatin1String("The file is damaged: "))) {
        return Tr("The project file '%1' is damaged: %2").arg(path, reason.mid(21));
    }
    if (reason == QLatin1String("FromString failed")) {
        return Tr("The project file '%1' is damaged: a value in it cannot be read (a number, date or choice "
                  "holds other text).")
            .arg(path);
    }
    return Tr("The project file '%1' cannot be opened: %2").arg(path, reason);
}

} // namespace hl::gui
