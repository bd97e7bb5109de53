#include "ShellTestApplication.h"

#include "gui/framework/ValueTypes.h"
#include "gui/framework/WrappedLineCounts.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"
#include "gui/widgets/UniformRowHeights.h"

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using hl::gui::HierarchyItem;
using hl::gui::TableWidget;

// The application comes before the fixture's table.
struct ShellApplicationFirst {
    ShellApplicationFirst()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::gui::RegisterCustomTypes();
    }
};

// Rows of many looks: the rows fitted by look must be as high as each row
// fitted to its contents by itself.
class UniformRowHeightsFixture : private ShellApplicationFirst, public ::testing::Test {
protected:
    UniformRowHeightsFixture()
    {
        m_table.resize(700, 500);
        m_table.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_table));
    }

    struct Row {
        QString name;
        QString comment;
        int parent = -1;
        bool bold = false;
        int fontSize = 0;
    };

    void Fill(const std::vector<Row>& rows)
    {
        m_table.BeginReset();
        m_table.SetColumnCount(3);
        m_table.SetColumnType(0, qMetaTypeId<HierarchyItem>());
        m_table.SetColumnType(2, QMetaType::QColor);
        m_table.SetRowCount(static_cast<int>(rows.size()));
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const Row& info = rows[static_cast<std::size_t>(row)];
            HierarchyItem item;
            item.text = info.name;
            m_table.SetData(row, 0, QVariant::fromValue(item));
            m_table.SetData(row, 1, info.comment);
            m_table.SetData(row, 2, QColor(Qt::red));
            m_table.SetData(row, -1, row + 1);
            if (info.parent != -1) {
                m_table.SetRowParent(row, info.parent);
            }
            if (info.bold) {
                m_table.SetBold(row, 1, true);
            }
            if (info.fontSize > 0) {
                m_table.SetFontSize(row, 0, info.fontSize);
            }
        }
        m_table.EndReset();
        m_table.SetInteractiveColumns(true);
        m_table.setColumnWidth(0, 100);
        m_table.setColumnWidth(1, 80);
        m_table.SetColumnWrapText(0, true);
    }

    std::vector<int> FitByLook(hl::gui::WrappedLineCounts* keptLineCounts = nullptr)
    {
        hl::gui::UniformRowHeights fitted(m_table, keptLineCounts);
        std::vector<int> heights;
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            m_table.setRowHeight(row, 3);
            fitted.FitRow(row);
            heights.push_back(m_table.rowHeight(row));
        }
        return heights;
    }

    // All rows in one pass, as a grid fits itself.
    std::vector<int> FitAllByLook()
    {
        hl::gui::UniformRowHeights fitted(m_table);
        std::vector<int> rows;
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            m_table.setRowHeight(row, 3);
            rows.push_back(row);
        }
        fitted.FitRows(rows);
        std::vector<int> heights;
        for (const int row : rows) {
            heights.push_back(m_table.rowHeight(row));
        }
        return heights;
    }

    std::vector<int> FitEach()
    {
        std::vector<int> heights;
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            m_table.setRowHeight(row, 3);
            m_table.resizeRowToContents(row);
            heights.push_back(m_table.rowHeight(row));
        }
        return heights;
    }

    TableWidget m_table;
};

TEST_F(UniformRowHeightsFixture, RowsOfEveryLookAreAsHighAsMeasuredOneByOne)
{
    const QString longName = QStringLiteral("A rather long task name that cannot fit");
    Fill({
        {QStringLiteral("Summary"), QStringLiteral("short")},
        {QStringLiteral("Task 1"), QStringLiteral("short"), 0},
        {longName, QStringLiteral("short"), 0},
        {QStringLiteral("Task 2"), QStringLiteral("two\nlines"), 0},
        {QStringLiteral("Task 3"), QStringLiteral("bold"), 0, true},
        {QStringLiteral("Task 4"), QStringLiteral("big"), 0, false, 30},
        {QStringLiteral("Task 5"), QString::fromUtf8("\xe5\xb7\xa5\xe7\xa8\x8b"), 0},
        {QStringLiteral("Task 6"), QString(), 0},
        {QStringLiteral("Task 7"), QStringLiteral("short"), 0},
        {QStringLiteral("Task 8"), QStringLiteral("bold"), 0, true},
        {longName, QStringLiteral("short")},
        {QStringLiteral("Task 9"), QStringLiteral("two\nlines")},
        {QStringLiteral("Task 10"), QStringLiteral("big"), -1, false, 30},
        {QString(), QStringLiteral("short")},
    });
    const std::vector<int> byLook = FitByLook();
    const std::vector<int> each = FitEach();
    EXPECT_EQ(byLook, each);
    // The looks differ: a wrapped name and a large font are taller.
    EXPECT_GT(each[2], each[1]);
    EXPECT_GT(each[5], each[1]);
}

TEST_F(UniformRowHeightsFixture, NamesJustShorterAndLongerThanTheColumnAtEveryLevel)
{
    // Names with a place to break after every word, at three levels, in a
    // column one pixel wider each time: some lie within a pixel of wrapping.
    std::vector<Row> rows;
    for (const QString& name : {QStringLiteral("Wa il mi"), QStringLiteral("Task 1 of 20"), QStringLiteral("Task 9279"),
             QStringLiteral("Task 4609"), QStringLiteral("Wa il mi Wo ad ll Ti")}) {
        rows.push_back({name, QStringLiteral("short")});
        rows.push_back({name, QStringLiteral("short"), static_cast<int>(rows.size()) - 1});
        rows.push_back({name, QStringLiteral("short"), static_cast<int>(rows.size()) - 1});
    }
    Fill(rows);
    bool wrapped = false;
    for (int width = 40; width <= 200; ++width) {
        m_table.setColumnWidth(0, width);
        const std::vector<int> each = FitEach();
        ASSERT_EQ(FitByLook(), each) << "column width " << width;
        wrapped = wrapped || each.front() != each.back();
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(UniformRowHeightsFixture, LineCountsKeptFromEarlierPassesFollowWidthsFontsAndTexts)
{
    // One store for every pass, as a grid keeps it from rebuild to rebuild:
    // what it remembers of one width, font or text must not leak into another.
    std::vector<Row> rows;
    for (const QString& name : {QStringLiteral("Task 9279"), QStringLiteral("Wa il mi Wo ad ll Ti")}) {
        rows.push_back({name, QStringLiteral("short")});
        rows.push_back({name, QStringLiteral("short"), static_cast<int>(rows.size()) - 1});
    }
    hl::gui::WrappedLineCounts kept;
    for (const int fontSize : {0, 20, 0}) {
        for (auto& row : rows) {
            row.fontSize = fontSize;
        }
        for (const bool renamed : {false, true, false}) {
            rows[1].name = renamed ? QStringLiteral("Wa il mi Wo ad ll Ti") : QStringLiteral("Task 9279");
            Fill(rows);
            for (int width = 40; width <= 200; width += 7) {
                m_table.setColumnWidth(0, width);
                const std::vector<int> each = FitEach();
                ASSERT_EQ(FitByLook(&kept), each) << "column width " << width << ", font size " << fontSize;
            }
        }
    }
}

TEST_F(UniformRowHeightsFixture, DatesAndDurationsMetAgainInAWrappedColumn)
{
    // The same dates in the short and in a long format, and durations,
    // each met on many rows, some of them empty: every text wraps as its
    // own, whatever row showed the same value before.
    std::vector<Row> rows(36, Row {QStringLiteral("Task"), QString()});
    Fill(rows);
    m_table.SetColumnType(1, qMetaTypeId<hl::gui::WorkDateItem>());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const int step = row / 6;
        if (row % 3 == 2) {
            hl::gui::WorkTimeDurationItem item;
            item.duration = step == 5 ? hl::date::TimeDuration() : hl::date::TimeDuration::FromHours(8.0 * step + 0.5);
            m_table.SetData(row, 1, QVariant::fromValue(item));
        } else {
            hl::gui::WorkDateItem item;
            item.date = step == 5 ? hl::date::Date() : hl::date::Date(2024, 5, 6 + step, 7);
            item.format = row % 3 == 1 ? QStringLiteral("dddd, d MMMM yyyy hh:mm") : QString();
            m_table.SetData(row, 1, QVariant::fromValue(item));
        }
    }
    m_table.SetColumnWrapText(1, true);
    bool wrapped = false;
    for (int width = 30; width <= 240; width += 7) {
        m_table.setColumnWidth(1, width);
        const std::vector<int> each = FitEach();
        ASSERT_EQ(FitByLook(), each) << "column width " << width;
        wrapped = wrapped || each[1] != each[0];
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(UniformRowHeightsFixture, ManyRowsOfOneLookShareTheHeightOfTheFirst)
{
    std::vector<Row> rows;
    for (int row = 0; row < 200; ++row) {
        rows.push_back({QStringLiteral("Task %1").arg(row), QStringLiteral("note %1").arg(row), row == 0 ? -1 : 0});
    }
    Fill(rows);
    EXPECT_EQ(FitByLook(), FitEach());
}

TEST_F(UniformRowHeightsFixture, ThousandsOfNewNamesFittedInOnePassAreAsHighAsMeasuredOneByOne)
{
    // Enough names never counted before that they are counted on several
    // threads, of lengths around the column's width, at three levels, some
    // in other fonts, some met twice.
    std::vector<Row> rows;
    for (int row = 0; row < 3000; ++row) {
        const QString name = QStringLiteral("Crew %1 task %2").arg(row % 10 + 1).arg(row % 1500 + 1)
            + QString(row % 7, QLatin1Char('w'));
        const int parent = row % 3 == 0 ? -1 : row % 3 == 1 ? row - 1 : row - 2;
        rows.push_back({name, QStringLiteral("short"), parent, false, row % 11 == 0 ? 14 : 0});
    }
    Fill(rows);
    m_table.setColumnWidth(0, 110);
    const std::vector<int> each = FitEach();
    EXPECT_EQ(FitAllByLook(), each);
    EXPECT_NE(*std::min_element(each.begin(), each.end()), *std::max_element(each.begin(), each.end()));
}

TEST_F(UniformRowHeightsFixture, PlainCellsOfManyKindsAreAsHighAsMeasuredOneByOne)
{
    // Cells without items, as a large grid holds them, whose formats come
    // from their kinds (flags and a shared set: a large font, a check box,
    // a picture). Each case follows a row of the same kinds whose values
    // make one plain line: a case misjudged as one would take its height.
    hl::gui::StandardItemModel& model = *m_table.GetModel();
    QFont big = m_table.font();
    big.setPointSize(26);
    QPixmap picture(8, 40);
    picture.fill(Qt::blue);
    const int none = 0;
    const int large = model.ShareValues({{Qt::FontRole, QVariant(big)}});
    const int check = model.ShareValues({{Qt::CheckStateRole, QVariant(Qt::Checked)}});
    const int pictured = model.ShareValues({{Qt::DecorationRole, QVariant(picture)}});
    const auto quantity = [](const QString& unit) {
        hl::gui::NumberItem item;
        item.type = hl::gui::NumberItem::Quantity;
        item.value = 1250.5;
        item.unit = unit;
        return QVariant::fromValue(item);
    };
    // One number, copied into every row that shows it, as equal values of a
    // grid share their block; the narrow column wraps its long unit.
    const QVariant shortNumber = quantity(QStringLiteral("m3"));
    const QVariant longNumber = quantity(QStringLiteral("cubic metres of rock"));
    const QVariant plainList = QStringList {QStringLiteral("Task 1"), QStringLiteral("Task 2")};
    struct Case {
        const char* what;
        QVariant list;
        int listSet = 0;
        int flags = 51;
        QVariant number;
        int numberSet = 0;
    };
    const std::vector<Case> cases {
        {"a list of one plain line", plainList, none, 51, shortNumber},
        {"a text of a list on two lines", QStringList {QStringLiteral("two\nlines")}, none, 51, shortNumber},
        {"a text of a list in another script",
            QStringList {QStringLiteral("Task 3"), QString::fromUtf8("\xe5\xb7\xa5\xe7\xa8\x8b")}, none, 51,
            shortNumber},
        {"lists of no text", QStringList(), none, 49, shortNumber},
        {"a list of empty texts", QStringList {QString(), QString()}, none, 49, shortNumber},
        {"a list of one empty text", QStringList {QString()}, none, 49, shortNumber},
        {"a text on three lines", QStringLiteral("one\ntwo\nthree"), none, 51, shortNumber},
        {"no value", QVariant(), none, 51, shortNumber},
        {"a large font", plainList, large, 51, shortNumber},
        {"a large font on two lines", QStringList {QStringLiteral("two\nlines")}, large, 51, shortNumber},
        {"a check box", plainList, check, 51, shortNumber},
        {"a picture", plainList, pictured, 51, shortNumber},
        {"a wrapped number", plainList, none, 51, longNumber},
        {"a wrapped number in a large font", plainList, none, 51, longNumber, large},
        {"a number in a large font", plainList, none, 51, shortNumber, large},
    };
    std::vector<Row> rows(2 * cases.size() + 2, Row {QStringLiteral("Task"), QString()});
    Fill(rows);
    m_table.SetColumnCount(5);
    m_table.SetColumnType(3, QMetaType::QStringList);
    m_table.SetColumnType(4, qMetaTypeId<hl::gui::NumberItem>());
    m_table.SetColumnWrapText(4, true);
    m_table.setColumnWidth(3, 120);
    m_table.setColumnWidth(4, 90);
    const auto put = [&model](int row, const Case& cell) {
        model.SetPlainCell(row, 3, cell.list, cell.flags, cell.listSet);
        model.SetPlainCell(row, 4, cell.number, 51, cell.numberSet);
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        Case before = cases[index];
        before.list = before.list.isValid() ? plainList : QVariant();
        before.number = shortNumber;
        put(static_cast<int>(2 * index), before);
        put(static_cast<int>(2 * index + 1), cases[index]);
    }
    // Both orders of the first rows of a kind.
    put(static_cast<int>(rows.size()) - 2, cases[9]);
    put(static_cast<int>(rows.size()) - 1, cases[8]);
    const std::vector<int> each = FitEach();
    const std::vector<int> byLook = FitByLook();
    const std::vector<int> allByLook = FitAllByLook();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const std::size_t row = 2 * index + 1;
        EXPECT_EQ(byLook[row], each[row]) << cases[index].what;
        EXPECT_EQ(allByLook[row], each[row]) << cases[index].what;
    }
    EXPECT_EQ(byLook, each);
    EXPECT_EQ(allByLook, each);
    // The cases differ: fonts, pictures and wrapped numbers make rows taller.
    EXPECT_GT(each[17], each[1]);
    EXPECT_GT(each[23], each[1]);
    EXPECT_GT(each[25], each[1]);
    EXPECT_GT(each[27], each[25]);
    // The cells stayed plain.
    EXPECT_EQ(model.FindItem(1, 3), nullptr);
    EXPECT_EQ(model.FindItem(1, 4), nullptr);
}

// Equal values of a column that does not wrap share one block, and what a
// block shows is read once: each row must still take the height of its own
// value, among blocks that show one plain line, two lines, characters of
// another script or nothing, met in turn and again.
TEST_F(UniformRowHeightsFixture, SharedValuesOfAColumnThatDoesNotWrapAreAsHighAsMeasuredOneByOne)
{
    hl::gui::StandardItemModel& model = *m_table.GetModel();
    const auto quantity = [](std::optional<double> value, const QString& unit) {
        hl::gui::NumberItem item;
        item.type = hl::gui::NumberItem::Quantity;
        item.value = value;
        item.unit = unit;
        item.nullable = !value;
        return QVariant::fromValue(item);
    };
    struct Case {
        const char* what;
        QVariant value;
    };
    const std::vector<Case> cases {
        {"one plain line", quantity(1250.5, QStringLiteral("m3"))},
        {"two lines", quantity(1250.5, QStringLiteral("m3\nof rock"))},
        {"another script", quantity(80.0, QString::fromUtf8("\xe7\xab\x8b\xe6\x96\xb9"))},
        {"nothing", quantity(std::nullopt, QString())},
        {"another plain line", quantity(3.0, QStringLiteral("t"))},
    };
    std::vector<Row> rows(4 * cases.size(), Row {QStringLiteral("Task"), QString()});
    Fill(rows);
    m_table.SetColumnCount(4);
    m_table.SetColumnType(3, qMetaTypeId<hl::gui::NumberItem>());
    m_table.SetColumnWrapText(3, false);
    m_table.setColumnWidth(3, 200);
    // The cases in turn, four times over, each row a copy of its case's value.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        model.SetPlainCell(static_cast<int>(row), 3, cases[row % cases.size()].value, 51, 0);
    }
    const std::vector<int> each = FitEach();
    const std::vector<int> byLook = FitByLook();
    const std::vector<int> allByLook = FitAllByLook();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(byLook[row], each[row]) << cases[row % cases.size()].what << " in row " << row;
        EXPECT_EQ(allByLook[row], each[row]) << cases[row % cases.size()].what << " in row " << row;
    }
    // The cells stayed plain.
    EXPECT_EQ(model.FindItem(0, 3), nullptr);
    EXPECT_EQ(model.FindItem(1, 3), nullptr);
}

} // namespace
