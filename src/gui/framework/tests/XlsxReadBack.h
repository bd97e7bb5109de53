#pragma once

// Reads back what the tests need of a written workbook: the cells of the
// first sheet with their values and styles, and the styles' fonts and
// number formats.

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace hl::gui::test {

struct XlsxReadCell {
    // "n" number, "s" text (resolved into text), "b" boolean; empty for a
    // blank cell that only carries a style.
    QString type;
    QString value;
    QString text;
    int style = 0;
};

struct XlsxReadFont {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString color;
    QString name;
};

struct XlsxReadStyle {
    int numberFormatId = 0;
    int fontId = 0;
    int fillId = 0;
};

struct XlsxReadBook {
    std::map<QString, XlsxReadCell> cells;
    std::vector<XlsxReadStyle> styles;
    std::vector<XlsxReadFont> fonts;
    std::map<int, QString> numberFormats;
    QString coreProperties;

    const XlsxReadCell* Find(const QString& reference) const;
    // The custom format text, or "#<id>" for a built-in one.
    QString NumberFormatOf(const XlsxReadCell& cell) const;
    const XlsxReadFont& FontOf(const XlsxReadCell& cell) const;
};

// The named entry of a zip archive; empty when it is missing.
QByteArray ReadZipEntry(const QString& archive, const QString& entry);
XlsxReadBook ReadXlsx(const QString& fileName);

} // namespace hl::gui::test
