#pragma once

// A thin owner of one libxlsxwriter workbook with a single worksheet. Every
// error the library reports, the one of closing the workbook included,
// throws an hl::gui::Exception carrying the library's error text, so callers
// never have to look at result codes.

#include <QString>

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <tuple>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace hl::gui::detail {

// The look of one cell; equal styles share one workbook format.
struct XlsxStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // 0: the workbook's default size.
    double size = 0;
    // Empty: the workbook's default font.
    QString fontName;
    // 0xRRGGBB; unset keeps the default colour.
    std::optional<std::uint32_t> fontColor;
    // 0xRRGGBB of a solid fill; unset gives no fill.
    std::optional<std::uint32_t> fillColor;
    // A custom number format text; empty for none.
    QString numberFormat;
    // A built-in number format index; used when numberFormat is empty.
    std::optional<std::uint8_t> numberFormatIndex;
    bool centered = false;

    auto Key() const
    {
        return std::tie(bold, italic, underline, size, fontName, fontColor, fillColor, numberFormat,
            numberFormatIndex, centered);
    }
    friend bool operator<(const XlsxStyle& a, const XlsxStyle& b) { return a.Key() < b.Key(); }
};

struct XlsxDateTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct XlsxProperties {
    QString title;
    QString author;
    // Seconds since the epoch; 0 leaves the library's default (now).
    std::time_t created = 0;
};

class XlsxWriter {
public:
    // Nothing is written before Close.
    explicit XlsxWriter(const QString& fileName);
    // A workbook that was not closed is discarded quietly.
    ~XlsxWriter();

    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    void SetProperties(const XlsxProperties& properties);

    // Rows and columns count from 0 (cell A1 is 0, 0). A null style writes
    // the cell in the default look.
    void WriteString(int row, int column, const QString& text, const XlsxStyle* style = nullptr);
    void WriteNumber(int row, int column, double value, const XlsxStyle* style = nullptr);
    void WriteBoolean(int row, int column, bool value, const XlsxStyle* style = nullptr);
    void WriteDateTime(int row, int column, const XlsxDateTime& value, const XlsxStyle* style = nullptr);
    // A cell without value that still carries its style.
    void WriteBlank(int row, int column, const XlsxStyle& style);

    // The number of distinct formats made so far.
    std::size_t GetFormatCount() const { return m_formats.size(); }

    // Writes the file; throws with the library's text when it cannot.
    void Close();

private:
    lxw_format* GetFormat(const XlsxStyle* style);
    void Check(int error) const;

    QString m_fileName;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<XlsxStyle, lxw_format*> m_formats;
};

} // namespace hl::gui::detail
