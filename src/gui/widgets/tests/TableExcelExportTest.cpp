/*
 * Exports small in-memory grids to xlsx files and reads them back, so that the checks are made on
 * the cells, styles and fonts stored in the file. ExportGrid holds the values and serves them
 * through the callback of an ExcelTableSource; the fixture's Export writes that source into a
 * temporary folder and returns the file as an XlsxReadBook. The last two tests go past Export and
 * call the exporter's functions directly, for the failure path and for the format and font
 * helpers.
 */
#include "ShellTestApplication.h"
#include "XlsxReadBack.h"

#include "gui/framework/ValueTypes.h"
#include "gui/widgets/TableExcelExport.h"

#include "gui/framework/Exception.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <map>
#include <tuple>

namespace {

using hl::gui::test::ReadXlsx;
using hl::gui::test::XlsxReadBook;

// A grid of values by (row, column, role); -1 addresses the headers.
class ExportGrid {
public:
    ExportGrid(int rows, int columns)
        : m_rows(rows)
        , m_columns(columns)
    {
    }

    void Set(int row, int column, const QVariant& value, int role = Qt::EditRole)
    {
        m_values[{row, column, role}] = value;
    }

    hl::gui::ExcelTableSource MakeSource(bool columnHeader = true, bool rowHeader = true) const
    {
        hl::gui::ExcelTableSource source;
        source.rowCount = m_rows;
        source.columnCount = m_columns;
        source.columnHeaderVisible = columnHeader;
        source.rowHeaderVisible = rowHeader;
        // The callback keeps a pointer to this grid, not a copy, so the grid must outlive every
        // use of the source. A key that was never set yields an invalid QVariant, meaning no value
        // or no font.
        source.data = [this](int row, int column, int role) {
            const auto found = m_values.find({row, column, role});
            return found == m_values.end() ? QVariant() : found->second;
        };
        return source;
    }

private:
    int m_rows;
    int m_columns;
    std::map<std::tuple<int, int, int>, QVariant> m_values;
};

class TableExcelExportFixture : public ::testing::Test {
protected:
    TableExcelExportFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::gui::RegisterCustomTypes();
    }

    // Switches both headers together; without them grid cell (0, 0) lands in A1. Each call writes
    // a new file, so exports in a loop never read back an earlier one.
    XlsxReadBook Export(const ExportGrid& grid, int flags, int decimals = 2, bool headers = true)
    {
        const QString fileName = m_folder.filePath(QStringLiteral("table%1.xlsx").arg(++m_files));
        hl::gui::ExportTableToExcel(grid.MakeSource(headers, headers), fileName, flags, decimals);
        return ReadXlsx(fileName);
    }

    QTemporaryDir m_folder;
    int m_files = 0;
};

TEST_F(TableExcelExportFixture, HeadersShiftTheCellsByOneRowAndColumn)
{
    ExportGrid grid(2, 2);
    grid.Set(-1, 0, QStringLiteral("Name"));
    grid.Set(0, -1, QStringLiteral("First"));
    grid.Set(0, 0, QStringLiteral("cell"));
    const XlsxReadBook book = Export(grid, 255);
    ASSERT_TRUE(book.Find("B1"));
    EXPECT_EQ(book.Find("B1")->text, "Name");
    ASSERT_TRUE(book.Find("A2"));
    EXPECT_EQ(book.Find("A2")->text, "First");
    ASSERT_TRUE(book.Find("B2"));
    EXPECT_EQ(book.Find("B2")->text, "cell");
    EXPECT_FALSE(book.Find("A1"));
}

TEST_F(TableExcelExportFixture, ValuesBecomeCellsOfTheirKind)
{
    hl::gui::NumberItem emptyPercent;
    emptyPercent.type = hl::gui::NumberItem::Percentage;
    hl::gui::NumberItem quantity;
    quantity.type = hl::gui::NumberItem::Quantity;
    quantity.value = 3.25;
    quantity.decimals = 1;
    quantity.unit = QStringLiteral("m3");
    struct Case {
        const char* name;
        QVariant value;
        QString type;
        QString value_;
        QString format;
    };
    // An empty value_ skips the number check. Text that reads wholly as a number becomes one,
    // while "12.5 m" stays text. Plain numbers take the two decimals passed to Export; the
    // quantity brings its own decimal and unit. For the date time, 10:20:30 is 37230 / 86400 =
    // 0.43090277778 of a day after day 45356, so the 500 ms must be dropped: they would add about
    // 0.0000058, far more than the tolerance.
    const std::vector<Case> cases = {
        {"numeric text", QStringLiteral("12.5"), "n", "12.5", "0.00"},
        {"plain text", QStringLiteral("12.5 m"), "s", "", "#0"},
        {"integer", 7, "n", "7", "0.00"},
        {"bool", true, "b", "1", "#0"},
        {"date time with seconds", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 500), Qt::UTC), "n",
            "45356.43090277778", "yyyy-mm-dd hh:mm:ss"},
        {"calendar day", QDate(2024, 3, 5), "n", "45356", "yyyy-mm-dd hh:mm:ss"},
        {"empty number item", QVariant::fromValue(emptyPercent), "", "", "#9"},
        {"quantity", QVariant::fromValue(quantity), "n", "3.25", "0.0\" m3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportGrid grid(1, 1);
        grid.Set(0, 0, c.value);
        const XlsxReadBook book = Export(grid, 255, 2, false);
        const auto* cell = book.Find("A1");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->type, c.type);
        if (!c.value_.isEmpty()) {
            EXPECT_NEAR(cell->value.toDouble(), c.value_.toDouble(), 1e-9);
        }
        EXPECT_EQ(book.NumberFormatOf(*cell), c.format);
    }
}

TEST_F(TableExcelExportFixture, ADateThatIsNoDateIsWrittenAsItsText)
{
    ExportGrid grid(1, 1);
    grid.Set(0, 0, QVariant::fromValue(hl::date::Date()));
    const XlsxReadBook book = Export(grid, 255, 2, false);
    const auto* cell = book.Find("A1");
    // No cell and a text cell are both accepted; a number is not, as a spreadsheet would show it
    // as some real day.
    EXPECT_TRUE(!cell || cell->type == "s");
}

TEST_F(TableExcelExportFixture, ACalendarDayStaysThatDayInEveryTimeZone)
{
    const QByteArray zone = qgetenv("TZ");
    // One zone at UTC, one ahead and one behind, because converting the day to a moment could
    // shift it: midnight of 5 March in Auckland is still 4 March in UTC, which would give 45355.
    for (const char* tz : {"UTC", "Pacific/Auckland", "America/Los_Angeles"}) {
        SCOPED_TRACE(tz);
        qputenv("TZ", tz);
        // The C library takes up the changed TZ here, before the export runs.
        tzset();
        ExportGrid grid(1, 1);
        grid.Set(0, 0, QDate(2024, 3, 5));
        const XlsxReadBook book = Export(grid, 255, 2, false);
        ASSERT_TRUE(book.Find("A1"));
        EXPECT_EQ(book.Find("A1")->value, "45356");
    }
    qputenv("TZ", zone);
    tzset();
}

TEST_F(TableExcelExportFixture, OnlyStyledCellsGetAFontAndABoldCellABoldBlackOne)
{
    ExportGrid grid(1, 2);
    grid.Set(0, 0, QStringLiteral("plain"));
    grid.Set(0, 1, QStringLiteral("bold"));
    // Copied from the application font so that bold is the only difference and no font name has to
    // be written.
    QFont bold = QApplication::font();
    bold.setBold(true);
    grid.Set(0, 1, bold, Qt::FontRole);
    const XlsxReadBook book = Export(grid, 255, 2, false);
    ASSERT_TRUE(book.Find("A1") && book.Find("B1"));
    EXPECT_EQ(book.Find("A1")->style, 0);
    const auto& font = book.FontOf(*book.Find("B1"));
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.color, "FF000000");
    EXPECT_TRUE(font.name.isEmpty() || font.name == "Calibri");
}

TEST_F(TableExcelExportFixture, FlagsChooseTheLastRowAndColumn)
{
    ExportGrid grid(3, 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            grid.Set(row, column, QStringLiteral("x"));
        }
    }
    // With flags 0 the last row and column are left out and the visible headers take no room: of
    // the 3 x 3 cells the upper left 2 x 2 remain, starting at A1 instead of B2.
    const XlsxReadBook book = Export(grid, 0);
    EXPECT_EQ(book.cells.size(), 4u);
    for (const char* reference : {"A1", "B1", "A2", "B2"}) {
        EXPECT_TRUE(book.Find(reference)) << reference;
    }
}

TEST_F(TableExcelExportFixture, AnEmptyTableWithoutFlagsWritesAnEmptySheet)
{
    // Leaving out the last of zero rows must give an empty range, not reach row -1, which
    // addresses the headers.
    const XlsxReadBook book = Export(ExportGrid(0, 3), 0);
    EXPECT_TRUE(book.cells.empty());
}

TEST_F(TableExcelExportFixture, EqualStylesShareOneFormat)
{
    ExportGrid grid(50, 2);
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (int row = 0; row < 50; ++row) {
        grid.Set(row, 0, row);
        grid.Set(row, 1, QStringLiteral("t"));
        grid.Set(row, 1, bold, Qt::FontRole);
    }
    // One format per cell would give 101 styles: 50 numbers, 50 bold texts and the default.
    const XlsxReadBook book = Export(grid, 255, 2, false);
    // The default, the number format and the bold font.
    EXPECT_EQ(book.styles.size(), 3u);
}

TEST_F(TableExcelExportFixture, AFolderWithoutWritePermissionThrowsWithTheLibrarysTextAndLeavesNoFile)
{
    const QString folder = m_folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QString fileName = folder + QStringLiteral("/table.xlsx");
    // A superuser writes anywhere; below a plain file nobody can.
    if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        // Opening the blocker creates an empty file that stays on disk after the QFile is gone, so
        // a path below it has no folder and fails whatever the user's rights are.
        QFile blocker(m_folder.filePath(QStringLiteral("plain-file")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        fileName = blocker.fileName() + QStringLiteral("/table.xlsx");
    }
    ExportGrid grid(1, 1);
    grid.Set(0, 0, 1.0);
    try {
        hl::gui::ExportTableToExcel(grid.MakeSource(), fileName, 255, 2);
        // Records the failure without leaving the test, so the folder still gets its write
        // permission back at the end.
        ADD_FAILURE() << "no exception";
    } catch (const hl::gui::Exception& error) {
        EXPECT_TRUE(error.GetMessage().contains(QStringLiteral("creating output xlsx file")))
            << error.GetMessage().toStdString();
    }
    EXPECT_FALSE(QFile::exists(fileName));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(TableExcelExportFixture, NumberFormatsAndFonts)
{
    struct Case {
        int decimals;
        const char* unit;
        const char* format;
    };
    // The unit is quoted because a bare m in a number format stands for month or minute. A
    // decimals value of -128 gives "General" instead of a count of zeros.
    for (const Case& c : std::vector<Case> {{-128, "", "General"}, {0, "", "0"}, {2, "", "0.00"}, {1, "m", "0.0\" m\""}}) {
        EXPECT_EQ(hl::gui::MakeNumberFormat(c.decimals, QString::fromLatin1(c.unit)), c.format);
    }
    QFont font(QStringLiteral("Serif Other"));
    font.setItalic(true);
    font.setUnderline(true);
    font.setPointSize(13);
    const auto style = hl::gui::MakeExcelFont(font, QColor(10, 20, 30));
    EXPECT_FALSE(style.bold);
    EXPECT_TRUE(style.italic);
    EXPECT_TRUE(style.underline);
    EXPECT_EQ(style.size, 13);
    // Red, green and blue from the high byte down: 10, 20, 30 are 0A, 14, 1E.
    EXPECT_EQ(style.fontColor, std::optional<std::uint32_t>(0x0A141E));
    EXPECT_EQ(style.fontName, "Serif Other");
    EXPECT_TRUE(hl::gui::MakeExcelFont(QApplication::font(), Qt::black).fontName.isEmpty());
}

} // namespace
