// Cells held without an item (StandardItemModel::SetPlainCell) read, sort,
// match and change as the same cells held by items do; anything that
// writes more than their value turns them into items holding what they
// held.

#include "ShellTestApplication.h"

#include "gui/framework/ValueTypes.h"
#include "gui/widgets/CellValuePool.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include <QBrush>
#include <QFont>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hl::gui {
namespace {

class PlainCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        RegisterCustomTypes();
    }

    // The values a view reads from a cell, role by role, and its flags.
    static std::vector<std::string> Describe(const StandardItemModel& model, int row, int column)
    {
        std::vector<std::string> lines;
        const QModelIndex at = model.index(row, column);
        for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::FontRole), int(Qt::ForegroundRole),
                 int(Qt::BackgroundRole), int(Qt::TextAlignmentRole), int(Qt::ToolTipRole), int(Qt::CheckStateRole),
                 int(StandardItem::FlagsRole)}) {
            const QVariant value = model.data(at, role);
            QString text = value.toString();
            if (value.userType() == QMetaType::QFont) {
                text = value.value<QFont>().toString();
            } else if (value.userType() == QMetaType::QBrush) {
                text = value.value<QBrush>().color().name(QColor::HexArgb);
            }
            const char* type = value.isValid() ? value.typeName() : "none";
            lines.push_back(std::to_string(role) + " " + (type ? type : "?") + " " + text.toStdString());
        }
        lines.push_back("flags " + std::to_string(static_cast<int>(model.flags(at))));
        lines.push_back(model.IsRowEmpty(at) ? "empty row" : "row shows a text");
        return lines;
    }

    // A model of rows × 2 cells, column 1 plain (or items given the same),
    // column 0 items.
    static void Fill(StandardItemModel& model, const std::vector<QVariant>& values, int flags, int set, bool plain)
    {
        model.SetRowCount(static_cast<int>(values.size()));
        model.SetColumnCount(2);
        for (int row = 0; row < static_cast<int>(values.size()); ++row) {
            model.setData(model.index(row, 0), QStringLiteral("r%1").arg(row));
            if (plain) {
                model.SetPlainCell(row, 1, values[static_cast<std::size_t>(row)], flags, set);
            } else {
                auto* item = new StandardItem;
                model.SetItem(row, 1, item);
                item->SetData(values[static_cast<std::size_t>(row)], Qt::EditRole);
                item->SetData(flags, StandardItem::FlagsRole);
                item->ShareValues(set);
            }
        }
    }

    static int ShareBoldRed(StandardItemModel& model)
    {
        QFont bold("Sans", 9);
        bold.setBold(true);
        return model.ShareValues({{Qt::FontRole, QVariant(bold)}, {Qt::ForegroundRole, QVariant(QBrush(Qt::red))}});
    }
};

TEST_F(PlainCellTest, ReadsAsAnItemHoldingTheSame)
{
    struct Case {
        const char* name;
        QVariant value;
        int flags;
        bool shared;
    };
    const std::vector<Case> cases {
        {"text, editable, shared font", QStringLiteral("cut"), 51, true},
        {"number, fixed", 12.5, 49, false},
        {"empty text", QString(), 33, true},
        {"no value", QVariant(), 51, false},
        {"date", QVariant::fromValue(QDateTime(QDate(2024, 5, 6), QTime(7, 0))), 35, true},
        {"hierarchy text", QVariant::fromValue(HierarchyItem {QStringLiteral("summary"), 1, true, true}), 51, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandardItemModel plain;
        StandardItemModel items;
        Fill(plain, {c.value}, c.flags, c.shared ? ShareBoldRed(plain) : 0, true);
        Fill(items, {c.value}, c.flags, c.shared ? ShareBoldRed(items) : 0, false);
        EXPECT_EQ(plain.FindItem(0, 1), nullptr);
        EXPECT_EQ(Describe(plain, 0, 1), Describe(items, 0, 1));
        const auto found = [&c](const StandardItemModel& model, Qt::MatchFlags flags) {
            std::vector<std::pair<int, int>> cells;
            for (const QModelIndex& index : model.Match(model.index(0, 0), Qt::DisplayRole, c.value, -1, flags, 1)) {
                cells.emplace_back(index.row(), index.column());
            }
            return cells;
        };
        for (const Qt::MatchFlags flags : {Qt::MatchFlags(Qt::MatchExactly), Qt::MatchFlags(Qt::MatchContains)}) {
            EXPECT_EQ(found(plain, flags), found(items, flags));
        }
        EXPECT_EQ(plain.FindItem(0, 1), nullptr) << "reading makes no item";
        // A copy outside the model, as an export takes it, holds the same.
        const std::unique_ptr<StandardItem> plainCopy(plain.CloneCell(0, 1));
        const std::unique_ptr<StandardItem> itemCopy(items.CloneCell(0, 1));
        ASSERT_TRUE(plainCopy && itemCopy);
        EXPECT_EQ(plain.FindItem(0, 1), nullptr) << "the copy makes no item";
        for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::FontRole), int(Qt::ForegroundRole),
                 int(Qt::BackgroundRole), int(StandardItem::FlagsRole)}) {
            EXPECT_EQ(plainCopy->GetData(role), itemCopy->GetData(role)) << role;
        }
        EXPECT_EQ(plainCopy->GetFlags(), itemCopy->GetFlags());
        // The item a caller asks for holds what the cell held, and nobody
        // hears of it: nothing shown changed.
        QSignalSpy spy(&plain, &QAbstractItemModel::dataChanged);
        StandardItem* made = plain.GetItem(0, 1);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(plain.FindItem(0, 1), made);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(Describe(plain, 0, 1), Describe(items, 0, 1));
        EXPECT_EQ(made->GetFlags(), c.flags);
    }
}

TEST_F(PlainCellTest, TellsOnlyChangesAndNothingWhileQuiet)
{
    StandardItemModel model;
    Fill(model, {QStringLiteral("a")}, 51, 0, true);
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    model.SetPlainCell(0, 1, QStringLiteral("a"), 51, 0);
    EXPECT_EQ(spy.count(), 0) << "the same value, flags and set";
    model.SetPlainCell(0, 1, QStringLiteral("b"), 51, 0);
    model.SetPlainCell(0, 1, QStringLiteral("b"), 49, 0);
    model.SetPlainCell(0, 1, QStringLiteral("b"), 49, ShareBoldRed(model));
    EXPECT_EQ(spy.count(), 3);
    model.SetQuiet(true);
    model.SetPlainCell(0, 1, QStringLiteral("c"), 49, 0);
    model.SetQuiet(false);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "c");
    EXPECT_THROW(model.SetPlainCell(0, 1, QStringLiteral("d"), 1 << 20, 0), std::out_of_range);
    EXPECT_THROW(model.SetPlainCell(0, 1, QStringLiteral("d"), 51, 300), std::out_of_range);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "c") << "a refused cell is left";
    model.SetPlainCell(5, 1, QStringLiteral("outside"), 51, 0);
    EXPECT_EQ(model.rowCount(), 1);
    // A cell with an item: the item takes the value, flags and set.
    model.GetItem(0, 0);
    model.SetPlainCell(0, 0, QStringLiteral("item"), 49, 0);
    ASSERT_NE(model.FindItem(0, 0), nullptr);
    EXPECT_EQ(model.FindItem(0, 0)->GetData(Qt::DisplayRole).toString(), "item");
    EXPECT_EQ(static_cast<int>(model.flags(model.index(0, 0))), 49);
}

// The model numbers the kinds of plain cells (flags and shared set); past
// the last number the cells of new kinds hold items, and read the same.
// A column whose cells are first all of one kind and then of several reads
// back each cell as items given the same do, while cells are set, rows go
// (their slots freed and taken again by rows put in) and the kinds of the
// cells mix; a change is told exactly when the cell changed.
TEST_F(PlainCellTest, CellsOfOneKindAndThenOfSeveralReadAsItemsDo)
{
    struct Kind {
        int flags;
        int set;
    };
    StandardItemModel plain;
    StandardItemModel items;
    const int shared = plain.ShareValues({{Qt::FontRole, QFont(QStringLiteral("Serif"), 13)}});
    ASSERT_EQ(items.ShareValues({{Qt::FontRole, QFont(QStringLiteral("Serif"), 13)}}), shared);
    const std::vector<Kind> kinds {{51, 0}, {35, 0}, {51, shared}, {33, shared}};
    for (StandardItemModel* model : {&plain, &items}) {
        model->SetRowCount(150);
        model->SetColumnCount(3);
    }
    unsigned state = 11;
    const auto next = [&state](unsigned count) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % count;
    };
    const auto expectSame = [&](int step) {
        ASSERT_EQ(plain.rowCount(), items.rowCount()) << step;
        for (int row = 0; row < plain.rowCount(); ++row) {
            for (const int column : {1, 2}) {
                EXPECT_EQ(Describe(plain, row, column), Describe(items, row, column)) << step << " " << row;
                EXPECT_EQ(plain.HasCell(row, column), items.HasCell(row, column)) << step << " " << row;
                EXPECT_EQ(plain.FindItem(row, column), nullptr) << step << " " << row;
            }
        }
    };
    QSignalSpy plainSpy(&plain, &QAbstractItemModel::dataChanged);
    for (int step = 0; step < 900; ++step) {
        // One kind alone for the first third of the steps.
        const Kind& kind = kinds[step < 300 ? 0 : next(static_cast<unsigned>(kinds.size()))];
        const unsigned what = next(20);
        if (what == 0 && plain.rowCount() > 10) {
            const int row = static_cast<int>(next(static_cast<unsigned>(plain.rowCount() - 5)));
            plain.removeRows(row, 4);
            items.removeRows(row, 4);
        } else if (what == 1) {
            const int row = static_cast<int>(next(static_cast<unsigned>(plain.rowCount() + 1)));
            plain.insertRows(row, 3);
            items.insertRows(row, 3);
        } else if (plain.rowCount() > 0) {
            const int row = static_cast<int>(next(static_cast<unsigned>(plain.rowCount())));
            const int column = 1 + static_cast<int>(next(2));
            const QVariant value(static_cast<int>(next(4)));
            const std::vector<std::string> before = Describe(plain, row, column);
            const bool had = plain.HasCell(row, column);
            plainSpy.clear();
            plain.SetPlainCell(row, column, value, kind.flags, kind.set);
            StandardItem* item = items.FindItem(row, column);
            if (!item) {
                item = new StandardItem;
                items.SetItem(row, column, item);
            }
            item->SetData(value, Qt::EditRole);
            item->SetData(kind.flags, StandardItem::FlagsRole);
            item->ShareValues(kind.set);
            EXPECT_EQ(plainSpy.count(), had && before == Describe(plain, row, column) ? 0 : 1) << step;
        }
        if (step % 50 == 49) {
            expectSame(step);
        }
    }
    expectSame(900);
}

TEST_F(PlainCellTest, CellsOfTooManyKindsHoldItems)
{
    constexpr int rows = 300;
    StandardItemModel model;
    model.SetRowCount(rows);
    model.SetColumnCount(2);
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    for (int row = 0; row < rows; ++row) {
        model.SetPlainCell(row, 1, row, 1 + row, 0);
    }
    EXPECT_EQ(spy.count(), rows);
    int items = 0;
    for (int row = 0; row < rows; ++row) {
        items += model.FindItem(row, 1) ? 1 : 0;
        EXPECT_EQ(model.data(model.index(row, 1)).toInt(), row);
        EXPECT_EQ(static_cast<int>(model.flags(model.index(row, 1))), 1 + row);
    }
    EXPECT_GT(items, 0);
    EXPECT_LT(items, rows - 200) << "most kinds are numbered";
    // A kind numbered before stays plain in another cell.
    model.SetRowCount(rows + 1);
    model.SetPlainCell(rows, 1, QStringLiteral("again"), 1, 0);
    EXPECT_EQ(model.FindItem(rows, 1), nullptr);
    EXPECT_EQ(static_cast<int>(model.flags(model.index(rows, 1))), 1);
    // Column 0's items hold the rows' hierarchy: its cells get items.
    model.SetPlainCell(rows, 0, QStringLiteral("first"), 1, 0);
    ASSERT_NE(model.FindItem(rows, 0), nullptr);
    EXPECT_EQ(model.FindItem(rows, 0)->GetParent(), model.GetRootItem());
    EXPECT_EQ(model.data(model.index(rows, 0)).toString(), "first");
}

TEST_F(PlainCellTest, EditingOrFormattingTurnsItIntoAnItem)
{
    TableWidget table;
    StandardItemModel& model = *table.GetModel();
    const int set = ShareBoldRed(model);
    Fill(model, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 51, set, true);

    // An edit: the new value, the flags and the shared font and brush.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("edited")));
    ASSERT_NE(model.FindItem(0, 1), nullptr);
    EXPECT_EQ(table.GetData(0, 1).toString(), "edited");
    EXPECT_EQ(static_cast<int>(model.flags(model.index(0, 1))), 51);
    EXPECT_TRUE(table.IsBold(0, 1));
    EXPECT_EQ(table.GetForeground(0, 1).color(), QColor(Qt::red));

    // A format of its own: the value and the other shared format stay.
    table.SetItalic(1, 1, true);
    ASSERT_NE(model.FindItem(1, 1), nullptr);
    EXPECT_EQ(table.GetData(1, 1).toString(), "b");
    EXPECT_TRUE(table.IsItalic(1, 1));
    EXPECT_TRUE(table.IsBold(1, 1));
    EXPECT_EQ(table.GetForeground(1, 1).color(), QColor(Qt::red));
    table.SetBackground(2, 1, QBrush(Qt::yellow));
    EXPECT_EQ(table.GetBackground(2, 1).color(), QColor(Qt::yellow));
    EXPECT_EQ(table.GetData(2, 1).toString(), "c");

    // Flags of their own.
    model.SetPlainCell(2, 0, QStringLiteral("r2"), 51, 0);
    table.SetEditable(2, 0, false);
    EXPECT_FALSE(table.IsEditable(2, 0));
    EXPECT_EQ(table.GetData(2, 0).toString(), "r2");
}

TEST_F(PlainCellTest, StaysWithItsRowWhileRowsAndColumnsChange)
{
    const std::vector<QVariant> values {QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    StandardItemModel plain;
    StandardItemModel items;
    Fill(plain, values, 51, ShareBoldRed(plain), true);
    Fill(items, values, 51, ShareBoldRed(items), false);
    const auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(plain.rowCount(), items.rowCount());
        ASSERT_EQ(plain.columnCount(), items.columnCount());
        for (int row = 0; row < plain.rowCount(); ++row) {
            for (int column = 0; column < plain.columnCount(); ++column) {
                EXPECT_EQ(Describe(plain, row, column), Describe(items, row, column)) << row << "," << column;
            }
        }
    };
    expectSame("filled");
    for (StandardItemModel* model : {&plain, &items}) {
        model->moveRows({}, 0, 1, {}, 3);
    }
    expectSame("a row moved down");
    for (StandardItemModel* model : {&plain, &items}) {
        model->Sort(1, Qt::AscendingOrder, {});
    }
    expectSame("sorted by the plain column");
    for (StandardItemModel* model : {&plain, &items}) {
        model->Sort(0, Qt::DescendingOrder, {});
    }
    expectSame("sorted by the other column");
    for (StandardItemModel* model : {&plain, &items}) {
        model->removeRows(1, 2);
        // The new rows may take the slots of those removed: they show nothing.
        model->insertRows(0, 3);
    }
    expectSame("rows out and in");
    for (StandardItemModel* model : {&plain, &items}) {
        model->insertColumns(0, 1);
    }
    expectSame("a column in before");
    for (StandardItemModel* model : {&plain, &items}) {
        model->removeColumns(0, 1);
        model->removeColumns(1, 1);
        model->insertColumns(1, 1);
    }
    expectSame("the plain column out and a fresh one in");
}

// A column's cells alike hold their value once: cells filled with copies
// of a few values, with equal values made apart and with values of every
// kind of room (held in the QVariant or in a block), then changed again
// and again after the fill, past the point where the unused values go,
// read at every step as cells held by items do.
TEST_F(PlainCellTest, ValuesAlikeHeldOnceReadAsTheirOwnThroughChanges)
{
    const QVariant tree = QVariant::fromValue(HierarchyItem {QStringLiteral("summary"), 1, true, true});
    const QVariant list = QStringList {QStringLiteral("a"), QStringLiteral("b")};
    const std::vector<QVariant> few {QVariant(), QVariant(1), QVariant(1.0), QVariant(2.5), QVariant(true),
        QVariant(false), QStringLiteral("x"), QString(), tree,
        QVariant::fromValue(HierarchyItem {QStringLiteral("summary"), 1, true, true}), list,
        QStringList {QStringLiteral("a"), QStringLiteral("b")}, QStringList(),
        QVariant::fromValue(QDateTime(QDate(2024, 5, 6), QTime(7, 0)))};
    constexpr int rows = 40;
    // Values mostly unlike, which a filled column holds by cell instead.
    std::vector<QVariant> unlike;
    for (int i = 0; i < 3 * rows; ++i) {
        unlike.push_back(i % 3 == 0 ? QVariant(0.5 * i)
                : i % 3 == 1      ? QVariant(QStringLiteral("t%1").arg(i))
                                  : QVariant::fromValue(HierarchyItem {QStringLiteral("h%1").arg(i), i % 4, true, false}));
    }
    for (const std::vector<QVariant>* poolOfCase : {&few, static_cast<const std::vector<QVariant>*>(&unlike)}) {
        const std::vector<QVariant>& pool = *poolOfCase;
        SCOPED_TRACE(poolOfCase == &few ? "few values" : "values mostly unlike");
        std::vector<QVariant> values;
        for (int row = 0; row < rows; ++row) {
            values.push_back(pool[static_cast<std::size_t>(row * 11 % static_cast<int>(pool.size()))]);
        }
        StandardItemModel plain;
        StandardItemModel items;
        Fill(plain, values, 51, 0, true);
        Fill(items, values, 51, 0, false);
        const auto expectSame = [&](const std::string& step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(plain.rowCount(), items.rowCount());
            for (int row = 0; row < plain.rowCount(); ++row) {
                EXPECT_EQ(Describe(plain, row, 1), Describe(items, row, 1)) << row;
                const QVariant a = plain.GetCellData(row, 1, Qt::EditRole);
                const QVariant b = items.GetCellData(row, 1, Qt::EditRole);
                EXPECT_EQ(a.userType(), b.userType()) << row;
                EXPECT_TRUE(a == b) << row;
            }
            EXPECT_EQ(plain.FindItem(0, 1), nullptr);
        };
        expectSame("filled");
        QSignalSpy plainSpy(&plain, &QAbstractItemModel::dataChanged);
        QSignalSpy itemSpy(&items, &QAbstractItemModel::dataChanged);
        unsigned state = 7;
        const auto next = [&state](unsigned count) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % count;
        };
        // While the grid is filled, values alike are looked up; once it is
        // filled, later changes add their values apart.
        for (const bool settled : {false, true}) {
            if (settled) {
                plain.SettlePlainCells();
                expectSame("settled");
            }
            for (int step = 0; step < 12 * rows; ++step) {
                const int row = static_cast<int>(next(rows));
                const QVariant& value = pool[next(static_cast<unsigned>(pool.size()))];
                plain.SetPlainCell(row, 1, value, 51, 0);
                items.GetItem(row, 1)->SetData(value, Qt::EditRole);
                ASSERT_EQ(plainSpy.count(), itemSpy.count()) << settled << " " << step;
                if (step % 37 == 0) {
                    expectSame(std::string(settled ? "settled, " : "") + "changed " + std::to_string(step));
                }
            }
            expectSame(std::string(settled ? "settled, " : "") + "changed many times");
        }
        for (StandardItemModel* model : {&plain, &items}) {
            model->removeRows(3, 5);
            model->insertRows(0, 4);
            model->Sort(0, Qt::DescendingOrder, {});
        }
        expectSame("rows out, in and sorted");
        for (int row = 0; row < plain.rowCount(); ++row) {
            const QVariant& value = pool[static_cast<std::size_t>(row) % pool.size()];
            plain.SetPlainCell(row, 1, value, 51, 0);
            // The rows put in hold no cell yet.
            StandardItem* item = items.FindItem(row, 1);
            if (!item) {
                item = new StandardItem;
                items.SetItem(row, 1, item);
                item->SetData(51, StandardItem::FlagsRole);
            }
            item->SetData(value, Qt::EditRole);
        }
        expectSame("filled again");
    }
}

// A column of more values than two bytes a cell can place reads back every
// cell, before and after it is filled, and through changes and rows taken
// out and put in: the cells' places grow from two bytes to four on the way, and
// cells placed before keep their values.
TEST_F(PlainCellTest, ColumnsOfMoreValuesThanTwoBytesCountReadBackEachCell)
{
    // A column of values alike in pairs stays held by places; one of values
    // mostly unlike is held by cell once filled.
    for (const int distinct : {70000, 99000}) {
        SCOPED_TRACE(distinct);
        constexpr int rows = 100000;
        const auto valueOf = [distinct](int i) { return QVariant((i * 7919) % distinct); };
        StandardItemModel model;
        model.SetRowCount(rows);
        model.SetColumnCount(2);
        std::vector<QVariant> expected;
        for (int row = 0; row < rows; ++row) {
            expected.push_back(valueOf(row));
            model.SetPlainCell(row, 1, expected.back(), 51, 0);
        }
        const auto expectSame = [&](const char* step) {
            ASSERT_EQ(model.rowCount(), static_cast<int>(expected.size())) << step;
            int wrong = 0;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QVariant value = model.GetCellData(row, 1, Qt::EditRole);
                wrong += value.userType() == expected[static_cast<std::size_t>(row)].userType()
                        && value == expected[static_cast<std::size_t>(row)]
                    ? 0
                    : 1;
            }
            EXPECT_EQ(wrong, 0) << step;
        };
        expectSame("filled");
        model.SettlePlainCells();
        expectSame("settled");
        for (int step = 0; step < 2000; ++step) {
            const int row = (step * 4099) % rows;
            expected[static_cast<std::size_t>(row)] = QVariant(distinct + step);
            model.SetPlainCell(row, 1, expected[static_cast<std::size_t>(row)], 51, 0);
        }
        expectSame("changed");
        model.removeRows(10, 20000);
        expected.erase(expected.begin() + 10, expected.begin() + 20010);
        expectSame("rows out");
        // Rows put in take the slots of those taken out.
        model.insertRows(5, 300);
        expected.insert(expected.begin() + 5, 300, QVariant());
        expectSame("rows in");
    }
}

// While a column is filled, values alike share one kept value: equal
// values of one type meet, however they were made, where the model can
// tell them equal by what they hold; values of other types, or equal under
// QVariant's comparison but shown apart, never do. Each cell reads back its
// own value, kept apart here.
TEST_F(PlainCellTest, ValuesMeetTheirLikesAloneAndReadBackAsKeptApart)
{
    struct Entry {
        QVariant value;
        // Values of one class are alike; those marked must meet.
        int likeness;
        bool meets;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVariant tree = QVariant::fromValue(HierarchyItem {QStringLiteral("summary"), 1, true, true});
    CellValuePool pool;
    NumberItem number;
    number.value = 2.5;
    number.unit = QStringLiteral("m");
    const QDateTime local(QDate(2024, 5, 6), QTime(7, 0), Qt::LocalTime);
    const std::vector<Entry> entries {
        {QVariant(1), 0, true},
        {QVariant(static_cast<int>(std::string("1").size())), 0, true},
        {QVariant(1u), 1, true},
        {QVariant(qlonglong(1)), 2, true},
        {QVariant(1.0), 3, true},
        {QVariant(std::stod("1.0")), 3, true},
        {QVariant(1.0f), 4, true},
        {QVariant(true), 5, true},
        {QVariant(QStringLiteral("1")), 6, true},
        {QVariant(nan), 7, true},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), 7, true},
        {QVariant(0.0), 8, true},
        {QVariant(-0.0), 9, true},
        {QVariant(0), 10, true},
        {QVariant(QVariant::Int), 11, true},
        {QVariant(QString()), 12, true},
        {QVariant(QString()), 12, true},
        {QVariant(QStringLiteral("")), 13, true},
        {QVariant(QString::fromLatin1("a")), 14, true},
        {QVariant(QString(QLatin1Char('a'))), 14, true},
        {QVariant(QStringList {QStringLiteral("a"), QStringLiteral("b")}), 15, true},
        {QVariant(QStringList {QString::fromLatin1("a"), QString(QLatin1Char('b'))}), 15, true},
        {QVariant(QStringList()), 16, true},
        {QVariant(QDate(2024, 5, 6)), 17, true},
        {QVariant(QDate::fromString(QStringLiteral("2024-05-06"), Qt::ISODate)), 17, true},
        {QVariant(QDate()), 18, true},
        {QVariant(QTime(0, 0)), 19, true},
        {QVariant(QTime()), 20, true},
        {tree, 21, true},
        {QVariant(tree), 21, true},
        // Equal, in a block of their own: they may stay apart.
        {QVariant::fromValue(HierarchyItem {QStringLiteral("summary"), 1, true, true}), 21, false},
        {QVariant::fromValue(HierarchyItem {QStringLiteral("summary"), 2, true, true}), 22, true},
        {pool.Share(QVariant::fromValue(number)), 23, true},
        {pool.Share(QVariant::fromValue(number)), 23, true},
        // Equal times in other zones: equal to QVariant, shown apart.
        {QVariant(local), 24, false},
        {QVariant(local), 24, false},
        {QVariant(local.toUTC()), 25, false},
    };
    // Enough rows for the look-up to grow a few times.
    constexpr int rounds = 9;
    std::vector<QVariant> values;
    std::vector<std::size_t> entryOf;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t at = (i * 7 + static_cast<std::size_t>(round)) % entries.size();
            values.push_back(entries[at].value);
            entryOf.push_back(at);
        }
    }
    // Alike as kept apart: of one type and nullness, of the same bits for
    // a double.
    const auto alike = [](const QVariant& a, const QVariant& b) {
        if (a.userType() != b.userType() || a.isNull() != b.isNull()) {
            return false;
        }
        if (a.userType() == QMetaType::Double) {
            return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
        }
        if (a.userType() == QMetaType::QDateTime) {
            return a == b && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
        }
        return a == b;
    };
    StandardItemModel model;
    Fill(model, values, 51, 0, true);
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto rows = static_cast<int>(values.size());
        for (int row = 0; row < rows; ++row) {
            const Entry& entry = entries[entryOf[static_cast<std::size_t>(row)]];
            EXPECT_TRUE(alike(model.GetCellData(row, 1, Qt::EditRole), entry.value)) << row;
            EXPECT_TRUE(alike(model.data(model.index(row, 1)), entry.value)) << row;
            const QVariant* kept = model.FindCellData(row, 1, Qt::EditRole);
            ASSERT_NE(kept, nullptr) << row;
            for (int other = 0; other < row; ++other) {
                const Entry& otherEntry = entries[entryOf[static_cast<std::size_t>(other)]];
                const bool same = kept == model.FindCellData(other, 1, Qt::EditRole);
                if (entry.likeness != otherEntry.likeness) {
                    EXPECT_FALSE(same) << row << " and " << other;
                } else if (entry.meets && otherEntry.meets) {
                    EXPECT_TRUE(same) << row << " and " << other;
                }
            }
        }
    };
    check("filled");
    model.SettlePlainCells();
    check("settled");
    // Changed after the fill: each value its own, read back as given.
    for (int row = 0; row < static_cast<int>(values.size()); row += 3) {
        const std::size_t at = (entryOf[static_cast<std::size_t>(row)] + 5) % entries.size();
        model.SetPlainCell(row, 1, entries[at].value, 51, 0);
        EXPECT_TRUE(alike(model.GetCellData(row, 1, Qt::EditRole), entries[at].value)) << row;
    }
}

// The model keeps room for items only in the columns that hold any: items
// in some columns, plain cells in others and empty ones between read, sort
// and move as a model of items alone, and each item knows its cell.
TEST_F(PlainCellTest, ColumnsOfItemsAmongPlainAndEmptyColumns)
{
    const std::vector<std::vector<QString>> texts {
        {"b", "3", "x", "m", ""}, {"a", "1", "", "k", "p"}, {"c", "2", "y", "", "q"}};
    StandardItemModel mixed;
    StandardItemModel items;
    const int set = ShareBoldRed(mixed);
    ASSERT_EQ(ShareBoldRed(items), set);
    for (StandardItemModel* model : {&mixed, &items}) {
        model->SetRowCount(3);
        model->SetColumnCount(5);
    }
    for (const int column : {3, 1, 0, 2, 4}) {
        for (int row = 0; row < 3; ++row) {
            const QString& text = texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (column == 0 || column == 4) {
                mixed.SetPlainCell(row, column, text, 51, set);
            } else if (column != 2) {
                mixed.setData(mixed.index(row, column), text);
            }
            if (column != 2) {
                auto* item = new StandardItem;
                items.SetItem(row, column, item);
                item->SetData(text, Qt::EditRole);
                if (column == 0 || column == 4) {
                    item->SetData(51, StandardItem::FlagsRole);
                    item->ShareValues(set);
                }
            }
        }
    }
    const auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(mixed.columnCount(), items.columnCount());
        for (int row = 0; row < mixed.rowCount(); ++row) {
            for (int column = 0; column < mixed.columnCount(); ++column) {
                EXPECT_EQ(Describe(mixed, row, column), Describe(items, row, column)) << row << "," << column;
                if (const StandardItem* item = mixed.FindItem(row, column)) {
                    EXPECT_EQ(item->GetRow(), row);
                    EXPECT_EQ(item->GetColumn(), column);
                }
            }
        }
    };
    expectSame("filled");
    for (StandardItemModel* model : {&mixed, &items}) {
        model->Sort(1, Qt::AscendingOrder, {});
    }
    expectSame("sorted by a column of items");
    for (StandardItemModel* model : {&mixed, &items}) {
        model->insertColumns(2, 2);
    }
    expectSame("columns in between");
    for (StandardItemModel* model : {&mixed, &items}) {
        model->removeColumns(1, 1);
    }
    expectSame("a column of items out");
    for (StandardItemModel* model : {&mixed, &items}) {
        model->moveRows({}, 2, 1, {}, 0);
        model->Sort(0, Qt::DescendingOrder, {});
    }
    expectSame("moved and sorted by a plain column");
    for (StandardItemModel* model : {&mixed, &items}) {
        model->setData(model->index(1, 2), QStringLiteral("new"));
        model->insertRows(1, 1);
        model->removeRows(0, 1);
    }
    expectSame("an item in a fresh column, rows in and out");
}

// A sort carries blank rows along with the row below, also in a grid so
// small that no column keeps its items in the table of items, and in one
// of plain cells but for column 0.
TEST_F(PlainCellTest, BlankRowsTravelWithTheRowBelowInSmallGrids)
{
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain second column" : "items");
        StandardItemModel model;
        model.SetRowCount(5);
        model.SetColumnCount(2);
        const std::vector<QString> texts {"c", "", "a", "", "b"};
        for (int row = 0; row < 5; ++row) {
            const QString& text = texts[static_cast<std::size_t>(row)];
            if (text.isEmpty()) {
                continue;
            }
            model.setData(model.index(row, 0), text);
            if (plain) {
                model.SetPlainCell(row, 1, text + text, 51, 0);
            } else {
                model.setData(model.index(row, 1), text + text);
            }
        }
        // By an order of the rows, as a grid's build sorts them.
        model.Sort([&texts](int a, int b) { return texts[static_cast<std::size_t>(a)] < texts[static_cast<std::size_t>(b)]; },
            {});
        QStringList first;
        QStringList second;
        for (int row = 0; row < 5; ++row) {
            first << model.data(model.index(row, 0)).toString();
            second << model.data(model.index(row, 1)).toString();
        }
        EXPECT_EQ(first, QStringList({"", "a", "", "b", "c"}));
        EXPECT_EQ(second, QStringList({"", "aa", "", "bb", "cc"}));
    }
}

} // namespace
} // namespace hl::gui
