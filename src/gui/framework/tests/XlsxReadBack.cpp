/*
 * Reads a written workbook back from its zip archive, so that tests can look at its cells, styles,
 * fonts and core properties. ReadXlsx loads the shared strings and the styles before the first
 * sheet, because a cell holds only indexes: its text is resolved while reading, its font and
 * number format later by the lookup methods. An entry that cannot be read gives empty bytes, and
 * so an empty part of the book instead of an error.
 */
#include "XlsxReadBack.h"

#include "fs/UnzipArchive.h"

#include <QXmlStreamReader>

namespace hl::gui::test {

// Gives an empty array when the archive does not open or the entry is not found, so a caller
// cannot tell these from an entry that is empty.
QByteArray ReadZipEntry(const QString& archive, const QString& entry)
{
    CUnZipArchive zip;
    if (!zip.Open(reinterpret_cast<const char16_t*>(archive.utf16())) || !zip.ReadEntries(false)) {
        return {};
    }
    std::size_t index = 0;
    if (!zip.FindEntry(reinterpret_cast<const char16_t*>(entry.utf16()), index) || !zip.OpenEntry(index)) {
        return {};
    }
    QByteArray data;
    char buffer[4096];
    int read = 0;
    while ((read = zip.ReadCurrentEntry(buffer, sizeof buffer)) > 0) {
        data.append(buffer, read);
    }
    zip.Close();
    return data;
}

namespace {

// Returns the strings in file order, since a cell refers to one by its position. An item with no
// text still adds an empty string; skipping it would shift the indexes of those after it.
std::vector<QString> ReadSharedStrings(const QByteArray& xml)
{
    std::vector<QString> strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t") && inItem) {
            // Text with mixed formatting is split over several "t" elements in one item, so the
            // pieces are joined.
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            strings.push_back(current);
            inItem = false;
        }
    }
    return strings;
}

// Fills the formats by id, and the fonts and styles by position. The two flags matter because
// elements of the same name occur elsewhere in the stylesheet: "xf" also stands under
// "cellStyleXfs", and counting those would shift the indexes that cells use.
void ReadStyles(const QByteArray& xml, XlsxReadBook& book)
{
    QXmlStreamReader reader(xml);
    bool inCellXfs = false;
    bool inFonts = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.name();
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (name == QLatin1String("numFmt")) {
                book.numberFormats[attributes.value("numFmtId").toInt()] = attributes.value("formatCode").toString();
            } else if (name == QLatin1String("fonts")) {
                inFonts = true;
            } else if (name == QLatin1String("font") && inFonts) {
                book.fonts.emplace_back();
            } else if (inFonts && !book.fonts.empty() && name == QLatin1String("b")) {
                book.fonts.back().bold = true;
            } else if (inFonts && !book.fonts.empty() && name == QLatin1String("i")) {
                book.fonts.back().italic = true;
            } else if (inFonts && !book.fonts.empty() && name == QLatin1String("u")) {
                book.fonts.back().underline = true;
            } else if (inFonts && !book.fonts.empty() && name == QLatin1String("color")) {
                // A missing attribute reads as empty, so a color given by only one of the two
                // keeps just that value.
                book.fonts.back().color = attributes.value("rgb").toString() + attributes.value("theme").toString();
            } else if (inFonts && !book.fonts.empty() && name == QLatin1String("name")) {
                book.fonts.back().name = attributes.value("val").toString();
            } else if (name == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (name == QLatin1String("xf") && inCellXfs) {
                book.styles.push_back(XlsxReadStyle {attributes.value("numFmtId").toInt(),
                    attributes.value("fontId").toInt(), attributes.value("fillId").toInt()});
            }
        } else if (reader.isEndElement()) {
            if (name == QLatin1String("fonts")) {
                inFonts = false;
            } else if (name == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
    }
}

} // namespace

XlsxReadBook ReadXlsx(const QString& fileName)
{
    XlsxReadBook book;
    const std::vector<QString> strings = ReadSharedStrings(ReadZipEntry(fileName, "xl/sharedStrings.xml"));
    ReadStyles(ReadZipEntry(fileName, "xl/styles.xml"), book);
    book.coreProperties = QString::fromUtf8(ReadZipEntry(fileName, "docProps/core.xml"));
    QXmlStreamReader reader(ReadZipEntry(fileName, "xl/worksheets/sheet1.xml"));
    QString reference;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c")) {
            // Remembered beyond this element, because the value follows in a nested "v" element
            // that does not repeat the reference.
            reference = reader.attributes().value("r").toString();
            XlsxReadCell& cell = book.cells[reference];
            cell.type = reader.attributes().value("t").toString();
            // Without the attribute this gives 0, the first style, which is also the format's
            // default.
            cell.style = reader.attributes().value("s").toInt();
            if (cell.type.isEmpty() && reader.attributes().hasAttribute("t") == false) {
                cell.type.clear();
            }
        } else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            XlsxReadCell& cell = book.cells[reference];
            cell.value = reader.readElementText();
            // A missing type means a number in this format. It is filled in only for a cell with a
            // value, so a cell that has only a style keeps an empty type.
            if (cell.type.isEmpty()) {
                cell.type = QStringLiteral("n");
            }
            if (cell.type == QLatin1String("s")) {
                // The value is an index here: "2" gives the third shared string. A negative number
                // becomes a huge one in the cast and so falls out of range too, which gives an
                // empty text.
                const auto index = static_cast<std::size_t>(cell.value.toInt());
                cell.text = index < strings.size() ? strings[index] : QString();
            }
        }
    }
    return book;
}

// The pointer refers into the book's own map, so it must not be used after the book is gone. Null
// means that the sheet lists no such cell.
const XlsxReadCell* XlsxReadBook::Find(const QString& reference) const
{
    const auto found = cells.find(reference);
    return found == cells.end() ? nullptr : &found->second;
}

QString XlsxReadBook::NumberFormatOf(const XlsxReadCell& cell) const
{
    if (cell.style < 0 || static_cast<std::size_t>(cell.style) >= styles.size()) {
        return QStringLiteral("#0");
    }
    const int id = styles[static_cast<std::size_t>(cell.style)].numberFormatId;
    const auto found = numberFormats.find(id);
    // Built-in formats are usually not listed in the stylesheet, so they are named by id: an
    // unlisted 14 gives "#14". A style out of range gives "#0" above, the same as an unlisted
    // format 0.
    return found != numberFormats.end() ? found->second : QStringLiteral("#%1").arg(id);
}

const XlsxReadFont& XlsxReadBook::FontOf(const XlsxReadCell& cell) const
{
    // Static, because the method returns a reference that has to outlive the call. A style out of
    // range falls back to the first font, a font id out of range to this empty one.
    static const XlsxReadFont none;
    if (cell.style < 0 || static_cast<std::size_t>(cell.style) >= styles.size()) {
        return fonts.empty() ? none : fonts.front();
    }
    const auto id = static_cast<std::size_t>(styles[static_cast<std::size_t>(cell.style)].fontId);
    return id < fonts.size() ? fonts[id] : none;
}

} // namespace hl::gui::test
