/*
 * Exercises an item-based table model and its cells: values by role, flags, header items, a row
 * hierarchy carried by column-0 items, sorting, searching, replacing and moving rows. Cells are
 * written through the model or through the items placed in it; items pass their changes on as the
 * model's dataChanged or headerDataChanged signals, which signal spies count. Where expected
 * results cannot be listed by hand, seeded pseudo-random steps run against a plain container, or
 * against a second model that does the same work another way, and the two are compared after each
 * step. Tests that change the process-wide default locale put it back through a scope guard.
 */
#include "ShellTestApplication.h"

#include "gui/framework/ValueTypes.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace hl::gui {
namespace {

// The helpers are static and hold no state, and each test builds its own models, so tests can run
// in any order. A new helper should stay that way: the default locale is shared by the whole
// process, and tests that set it restore it themselves.
class StandardItemModelTest : public ::testing::Test {
protected:
    // GoogleTest runs this before every test of the fixture, so both calls are repeated many times
    // in one process and have to tolerate that.
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        RegisterCustomTypes();
    }

    // A rows × columns table whose cells hold the given texts row by row.
    static void Fill(StandardItemModel& model, const std::vector<std::vector<QString>>& rows)
    {
        // The widest row decides the column count, so rows may differ in length: {{"a", "b"},
        // {"c"}} gives a 2 × 2 grid in which cell (1, 1) is left unwritten, without an item.
        std::size_t columns = 0;
        for (const auto& row : rows) {
            columns = std::max(columns, row.size());
        }
        // The maximum with the present size means a grid is grown here but not shrunk, so a test
        // can set a larger size first. The size has to be set before the writing below, because
        // setData throws for an index outside the grid.
        model.SetRowCount(std::max(model.rowCount(), static_cast<int>(rows.size())));
        model.SetColumnCount(std::max(model.columnCount(), static_cast<int>(columns)));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                // An empty text is written too. A cell given "" therefore has an item, unlike one
                // that was left out of its row, and the sort tests rely on that to build blank
                // rows.
                model.setData(model.index(r, c), rows[r][c]);
            }
        }
    }

    // Wraps a text as the HierarchyItem value of a tree cell; the other members keep their
    // defaults. The text is read as UTF-8, so escaped byte sequences in the sort cases arrive as
    // the intended characters.
    static QVariant Tree(const char* text)
    {
        HierarchyItem item;
        item.text = QString::fromUtf8(text);
        return QVariant::fromValue(item);
    }

    // Reads one column from top to bottom as texts. A cell without data gives an invalid variant,
    // whose text is empty, so an unwritten cell and one holding "" look the same in the result.
    static QStringList Column(const StandardItemModel& model, int column)
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r) {
            texts << model.data(model.index(r, column)).toString();
        }
        return texts;
    }

    // Turns indexes into row-major cell numbers so that expected matches can be written as plain
    // integers. In a grid of three columns, the cell in row 1 and column 2 becomes 1 * 3 + 2 = 5.
    // The order of the list is kept, since the search tests check order too.
    static std::vector<int> Positions(const StandardItemModel& model, const QModelIndexList& found)
    {
        std::vector<int> positions;
        for (const QModelIndex& index : found) {
            positions.push_back(index.row() * model.columnCount() + index.column());
        }
        return positions;
    }
};

// Growing the grid makes no items: a cell gets one when it is first written, and until then the
// model itself answers with defaults.
TEST_F(StandardItemModelTest, UnwrittenCellHasNoItemDefaultFlagsAndNoData)
{
    StandardItemModel model;
    model.SetRowCount(2);
    model.SetColumnCount(2);
    EXPECT_EQ(model.GetItem(1, 1), nullptr);
    // 51 is the sum of Qt's selectable (1), editable (2), user-checkable (16) and enabled (32)
    // flags. The invalid index on the next line gets the same answer.
    EXPECT_EQ(static_cast<int>(model.flags(model.index(1, 1))), 51);
    EXPECT_EQ(static_cast<int>(model.flags(QModelIndex())), 51);
    // The casts give the braced list one element type, which the loop needs. Role 255 is among
    // them because an item's flags are read back under it: a cell without an item has flags but no
    // stored value for them.
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::UserRole) + 1, 255}) {
        EXPECT_FALSE(model.data(model.index(1, 1), role).isValid()) << role;
    }
    // A section without a header item shows its one-based number, so section 0 reads 1. That
    // fallback covers the display role; other roles stay without data.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toInt(), 1);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST_F(StandardItemModelTest, EditAndDisplayRoleShareOneValue)
{
    StandardItemModel model;
    // The grid is still empty, so the index is invalid. Writing through it throws and must not
    // enlarge the grid, which the row count on the next line confirms.
    EXPECT_THROW(model.setData(model.index(0, 0), 1), std::out_of_range) << "an index outside the grid";
    EXPECT_EQ(model.rowCount(), 0);
    model.SetRowCount(1);
    model.SetColumnCount(1);
    // Written under one role and read under the other, in both directions: the two roles name a
    // single stored value, so the later write replaces the earlier one.
    model.setData(model.index(0, 0), "a", Qt::EditRole);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "a");
    model.setData(model.index(0, 0), "b", Qt::DisplayRole);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toString(), "b");
}

TEST_F(StandardItemModelTest, SettingAValueEmitsOnlyWhenItChanges)
{
    StandardItemModel model;
    model.SetRowCount(1);
    model.SetColumnCount(1);
    // The first value is set before the spy exists, so the counts below start from a cell that
    // already holds 5.
    model.setData(model.index(0, 0), 5);
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    model.setData(model.index(0, 0), 5);
    EXPECT_EQ(spy.count(), 0);
    // 5 and 5.0 are equal as numbers, so a comparison by value alone would drop this write and the
    // cell would keep its integer. The type has to be compared as well.
    model.setData(model.index(0, 0), 5.0);
    EXPECT_EQ(spy.count(), 1) << "another type is a change";
}

// An item stores no flags until one of them is changed; from then on it holds the full set, made
// of the defaults with that one change applied.
TEST_F(StandardItemModelTest, SettingAFlagStoresTheDefaultsWithIt)
{
    StandardItemModel model;
    auto* item = new StandardItem;
    // The raw pointer is handed to the model and the test does not delete it. The same pattern is
    // used for items throughout, while clones kept outside a model are held in a unique_ptr.
    model.SetItem(0, 0, item);
    item->SetEditable(false);
    // Taking the editable bit (2) away from 51 leaves 49, and the whole number is what is stored.
    // Taking the checkable bit (16) away next starts from that stored number and leaves 33.
    EXPECT_EQ(item->GetData(255).toInt(), 49);
    EXPECT_EQ(static_cast<int>(model.flags(model.index(0, 0))), 49);
    item->SetCheckable(false);
    EXPECT_EQ(item->GetFlags(), 33);
}

TEST_F(StandardItemModelTest, ValuesKeepTheirRolesWhileTheyGrowAndGo)
{
    // Past the room made for a fresh cell, one taken from the middle and
    // the flags beside them: each role reads back its own value.
    StandardItem item;
    // Room for a single value is asked for, although ten follow, so the storage has to grow
    // several times while values are already in it.
    item.ReserveValues(1);
    // A role beyond a short's range first: it cannot take the item's own
    // slot, which the next one takes.
    const std::vector<int> roles {Qt::UserRole + 40000, Qt::DisplayRole, Qt::FontRole, Qt::ForegroundRole, Qt::UserRole + 1,
        Qt::UserRole + 2, Qt::UserRole + 3, Qt::ToolTipRole, Qt::BackgroundRole, Qt::UserRole + 40};
    for (std::size_t i = 0; i < roles.size(); ++i) {
        item.SetData(QString::number(i), roles[i]);
    }
    item.SetEditable(false);
    // Takes the sixth value out of the middle, so the values behind it must still be found
    // afterwards.
    item.RemoveData(Qt::UserRole + 2);
    // This role was not set. Removing it must do nothing and leave its neighbours alone.
    item.RemoveData(Qt::UserRole + 7);
    for (std::size_t i = 0; i < roles.size(); ++i) {
        // FindData gives a pointer to the value, or null where the item has none, so a missing
        // value can be told from one that is held.
        const QVariant* value = item.FindData(roles[i]);
        if (roles[i] == Qt::UserRole + 2) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr) << roles[i];
        EXPECT_EQ(value->toString(), QString::number(i)) << roles[i];
    }
    EXPECT_EQ(item.GetData(Qt::EditRole).toString(), "1");
    EXPECT_EQ(item.GetFlags(), 49);
    // Clone returns an item that the caller owns. It must carry the flags and every value,
    // including the one under the large role, and stay as it is while the original is changed
    // below.
    std::unique_ptr<StandardItem> clone(item.Clone());
    EXPECT_EQ(clone->GetFlags(), 49);
    EXPECT_EQ(clone->GetData(Qt::UserRole + 40).toString(), "9");
    EXPECT_EQ(clone->GetData(Qt::UserRole + 40000).toString(), "0");
    // The value in the item's own slot goes and another takes it.
    item.RemoveData(Qt::DisplayRole);
    item.SetData("new", Qt::UserRole + 41);
    // The display value was removed and a different role written after it. Looking up the old role
    // must not find the value that took its place.
    EXPECT_FALSE(item.GetData(Qt::DisplayRole).isValid());
    EXPECT_EQ(item.GetData(Qt::UserRole + 41).toString(), "new");
    EXPECT_EQ(item.GetData(Qt::FontRole).toString(), "2");
    EXPECT_EQ(item.GetData(Qt::UserRole + 40000).toString(), "0");
    EXPECT_EQ(clone->FindData(Qt::UserRole + 2), nullptr);
    // Removing the stored flags is the way back to the defaults: nothing is held under the flags
    // role any more, and GetFlags answers with the model's default set.
    item.RemoveData(StandardItem::FlagsRole);
    EXPECT_FALSE(item.GetData(StandardItem::FlagsRole).isValid());
    EXPECT_EQ(item.GetFlags(), StandardItemModel::DefaultFlags);
}

// A set of values is registered once with the model and cells refer to it by number. Reading a
// role looks at the cell's own value first and then at the shared one.
TEST_F(StandardItemModelTest, SharedValuesShowWhereTheCellHoldsNoneOfItsOwn)
{
    StandardItemModel model;
    Fill(model, {{"a", "b"}});
    const QVariant serif = QFont("Serif", 20);
    const QVariant red = QBrush(Qt::red);
    // The number returned stands for the set, and 0 is kept for "no set", which is why it must not
    // come back here. Registering equal contents again gives the same number.
    const int set = model.ShareValues({{Qt::FontRole, serif}, {Qt::ForegroundRole, red}});
    ASSERT_NE(set, 0);
    EXPECT_EQ(model.ShareValues({{Qt::FontRole, serif}, {Qt::ForegroundRole, red}}), set) << "equal sets are one";
    StandardItem& first = *model.GetItem(0, 0);
    StandardItem& second = *model.GetItem(0, 1);
    // The first cell gets a font of its own before taking the set. Taking a set drops the cell's
    // own values for the roles in it, so the size read below is 20 and not 8.
    first.SetFont(QFont("Sans", 8));
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    // Each cell that takes the set tells of one change, whatever the number of roles in it, which
    // makes two signals for the two cells.
    first.ShareValues(set);
    second.ShareValues(set);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(first.GetFont().pointSize(), 20) << "the own font went";
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // The cell already refers to this set, and the next line writes a font equal to the one the
    // second cell shows through it. Neither changes what a reader sees, so the count stays at 2.
    first.ShareValues(set);
    second.SetData(serif, Qt::FontRole);
    EXPECT_EQ(spy.count(), 2) << "nothing changed";
    // An own value covers the shared one for this cell alone: the second cell turns blue while the
    // first still shows the red of the set.
    second.SetForeground(QBrush(Qt::blue));
    EXPECT_EQ(second.GetForeground().color(), QColor(Qt::blue));
    EXPECT_EQ(first.GetForeground().color(), QColor(Qt::red));
    // The first cell has no own font here, so the removal has to hide the shared one. It must do
    // so for this cell and this role only: the cell's red and the second cell's font both stay.
    first.RemoveData(Qt::FontRole);
    EXPECT_FALSE(first.GetData(Qt::FontRole).isValid());
    EXPECT_EQ(first.GetForeground().color(), QColor(Qt::red)) << "the other shared value stays";
    EXPECT_EQ(second.GetFont().pointSize(), 20);
    // Outside the model there is nobody to look the set up, so the clone must take the shared font
    // along with the second cell's own blue and its text.
    std::unique_ptr<StandardItem> clone(second.Clone());
    EXPECT_EQ(clone->GetFont().pointSize(), 20) << "a clone outside the model holds the values itself";
    EXPECT_EQ(clone->GetForeground().color(), QColor(Qt::blue));
    EXPECT_EQ(clone->GetData(Qt::DisplayRole).toString(), "b");
}

// Flags can be given to a column as a whole. They apply to cells without an item and to items that
// store no flags, and they follow the column when others are put in or taken out before it.
TEST_F(StandardItemModelTest, ColumnFlagsStayWithTheirColumn)
{
    StandardItemModel model;
    model.SetRowCount(2);
    model.SetColumnCount(2);
    model.SetColumnFlags(1, 49);
    const auto flags = [&model](int row, int column) { return static_cast<int>(model.flags(model.index(row, column))); };
    EXPECT_EQ(flags(0, 1), 49) << "a cell without an item";
    EXPECT_EQ(flags(0, 0), 51);
    auto* item = new StandardItem;
    model.SetItem(1, 1, item);
    EXPECT_EQ(item->GetFlags(), 49) << "an item that sets none";
    // The column with flags moves from 1 to 2. The two columns now before it must show the default
    // 51, so the flags may not stay behind at the old number.
    model.insertColumns(0, 1);
    EXPECT_EQ(flags(0, 2), 49);
    EXPECT_EQ(flags(0, 1), 51);
    EXPECT_EQ(flags(0, 0), 51);
    // The item has no flags of its own yet, so the change starts from its column's 49: 49 - 16 =
    // 33. Starting from the default 51 would give 35 and make the cell editable again.
    item->SetCheckable(false);
    EXPECT_EQ(item->GetFlags(), 33) << "its own flags start from the column's";
    // Two columns go from the front, so the flagged column moves from 2 to 0 and its item from
    // cell (1, 2) to cell (1, 0).
    model.removeColumns(0, 2);
    EXPECT_EQ(flags(0, 0), 49);
    // -1 takes the column's flags away. The cell without stored flags falls back to 51, while the
    // item in row 1 keeps the 33 it stores itself.
    model.SetColumnFlags(0, -1);
    EXPECT_EQ(flags(0, 0), 51);
    EXPECT_EQ(flags(1, 0), 33);
}

// A cell keeps its counts, flags and header section in small fields: past
// their range it throws rather than wrap, and what it held stays.
TEST_F(StandardItemModelTest, ValuesAndFlagsPastTheirRoomThrowAndChangeNothing)
{
    StandardItem item;
    // One value in the item itself, 255 in its block.
    constexpr int fits = 256;
    // Fills the item to its limit with 256 values under 256 different roles, each value equal to
    // its offset, so that a lost or misplaced one shows at once.
    for (int i = 0; i < fits; ++i) {
        item.SetData(i, Qt::UserRole + i);
    }
    EXPECT_THROW(item.SetData(fits, Qt::UserRole + fits), std::length_error);
    // Reserving room for one more value must fail in the same way as adding it.
    EXPECT_THROW(item.ReserveValues(1), std::length_error);
    for (int i = 0; i < fits; ++i) {
        ASSERT_EQ(item.GetData(Qt::UserRole + i).toInt(), i) << i;
    }
    EXPECT_FALSE(item.GetData(Qt::UserRole + fits).isValid());
    // Replacing a value needs no new room, so it must work on a full item, where adding a new role
    // throws.
    item.SetData(fits, Qt::UserRole + 3);
    EXPECT_EQ(item.GetData(Qt::UserRole + 3).toInt(), fits) << "a value held is still replaced";

    // Works on an item that already holds 256 values, so the flags do not use up any of that room.
    item.SetEditable(false);
    const int flags = item.GetFlags();
    // 65536 is the first number that does not fit into 16 unsigned bits; cut to that width it
    // would become 0 and silently clear all flags. Negative numbers such as the -2 below are
    // turned away too.
    EXPECT_THROW(item.SetData(1 << 16, StandardItem::FlagsRole), std::out_of_range);
    EXPECT_THROW(item.SetData(-2, StandardItem::FlagsRole), std::out_of_range);
    EXPECT_EQ(item.GetFlags(), flags);
    // Qt's tristate flag is 256 and the enabled flag 32, together 288. That needs more than eight
    // bits, so the value shows that the flags are not kept in a single byte.
    constexpr int tristate = Qt::ItemIsUserTristate | Qt::ItemIsEnabled;
    item.SetData(tristate, StandardItem::FlagsRole);
    EXPECT_EQ(item.GetFlags(), tristate);
}

// A header item is no cell: the section it stands at gives it neither a
// column nor that column's flags, and placed in the grid it is a cell of its
// column like any other.
TEST_F(StandardItemModelTest, HeaderItemsStandOutsideTheGrid)
{
    StandardItemModel model;
    model.SetRowCount(2);
    model.SetColumnCount(3);
    // Column 2 is given flags that differ from the defaults, so that a header item wrongly taken
    // for a cell of that column would show 32 below.
    model.SetColumnFlags(2, static_cast<int>(Qt::ItemIsEnabled));
    auto* header = new StandardItem;
    model.SetHorizontalHeaderItem(2, header);
    // A header item answers -1 for row, column and cell, and its index is invalid. Code that gets
    // an item from a header must not use these numbers as a position.
    EXPECT_EQ(header->GetColumn(), -1);
    EXPECT_EQ(header->GetRow(), -1);
    EXPECT_EQ(header->GetCellIndex(), -1);
    EXPECT_FALSE(header->GetIndex().isValid());
    EXPECT_EQ(header->GetFlags(), StandardItemModel::DefaultFlags);

    // The clone belongs to no model until it is placed. Put into the grid, it takes its column's
    // flags, because the header item stored none that could have been copied.
    StandardItem* cell = header->Clone();
    model.SetItem(1, 2, cell);
    EXPECT_EQ(cell->GetColumn(), 2);
    EXPECT_EQ(cell->GetFlags(), static_cast<int>(Qt::ItemIsEnabled));
    auto* rowHeader = new StandardItem;
    model.SetVerticalHeaderItem(1, rowHeader);
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headerSpy(&model, &QAbstractItemModel::headerDataChanged);
    rowHeader->SetData(QStringLiteral("r"), Qt::DisplayRole);
    // A change of a header item is told through headerDataChanged alone; a dataChanged signal here
    // would name a cell that the item does not stand in.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(headerSpy.count(), 1);
    // Argument 1 of headerDataChanged is the first section changed; argument 0 is the orientation.
    EXPECT_EQ(headerSpy.front().at(1).toInt(), 1);
    cell->SetData(QStringLiteral("c"), Qt::DisplayRole);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.front().at(0).value<QModelIndex>(), model.index(1, 2));
}

// The model keeps the lists of children: an item outside any model takes
// none and leaves the one offered where it was; the lists go with their
// items and with the model.
TEST_F(StandardItemModelTest, ChildListsLiveWithTheModel)
{
    // Held by pointer so that the model can be destroyed inside the test, while children are still
    // linked.
    auto model = std::make_unique<StandardItemModel>();
    Fill(*model, {{"a"}, {"b"}, {"c"}, {"d"}});
    StandardItem* a = model->GetItem(0, 0);
    StandardItem* b = model->GetItem(1, 0);
    a->SetChild(*b);
    StandardItem outside;
    // The failed call must have no effect on either side: b stays below a, and the outside item
    // still reports no children.
    EXPECT_THROW(outside.SetChild(*b), std::logic_error);
    EXPECT_EQ(b->GetParent(), a);
    ASSERT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(outside.GetChildCount(), 0);
    EXPECT_TRUE(outside.GetChildren().empty());

    // A row taken out and its children moved up, then the last child moved
    // away: the parents answer from their own lists.
    b->SetChild(*model->GetItem(2, 0));
    b->SetChild(*model->GetItem(3, 0));
    ASSERT_TRUE(model->removeRows(1, 1));
    ASSERT_EQ(a->GetChildCount(), 2);
    EXPECT_EQ(a->GetChild(0)->GetData(Qt::DisplayRole).toString(), "c");
    // An index past the last child gives null, whereas a negative one throws, as the test of
    // negative positions shows.
    EXPECT_EQ(a->GetChild(2), nullptr);
    // The first call takes c out of a's list, so the next child, d, moves up to position 0. That
    // is why the same expression appears twice. The root then has a, c and d.
    model->GetRootItem()->SetChild(*a->GetChild(0));
    model->GetRootItem()->SetChild(*a->GetChild(0));
    EXPECT_EQ(a->GetChildCount(), 0);
    EXPECT_EQ(model->GetRootItem()->GetChildCount(), 3);
    // Links one child again, so that the model is destroyed below with a child list that is not
    // empty.
    a->SetChild(*model->GetItem(2, 0));
    model.reset();
}

// Negative numbers are caller errors and throw, whichever call gets them. The size checks show
// that the model was not enlarged before the number was looked at.
TEST_F(StandardItemModelTest, NegativePositionsThrowAndChangeNothing)
{
    StandardItemModel model;
    EXPECT_THROW(model.SetItem(-1, 0, nullptr), std::out_of_range);
    EXPECT_THROW(model.SetHorizontalHeaderItem(-1, nullptr), std::out_of_range);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    StandardItem item;
    EXPECT_THROW(item.GetChild(-1), std::out_of_range);
    // A chosen row below zero throws, while a chosen row past the end is passed over, as the tree
    // sort test shows with row 42.
    EXPECT_THROW(model.Sort([](int, int) { return false; }, {-1}), std::out_of_range);
}

TEST_F(StandardItemModelTest, HeaderItemsAndLabels)
{
    StandardItemModel model;
    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
    // The labels enlarge the grid to one column each. Each label tells of two changes, one for the
    // item placed and one for its text, so three labels make the six signals counted below.
    model.SetHorizontalHeaderLabels({"A", "B", "C"});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "B");
    EXPECT_EQ(spy.count(), 6) << "each label places one item and sets its text";
    // Writing a header past the end enlarges the grid up to that section, here to five rows.
    // Writing a cell past the end throws instead.
    model.setHeaderData(4, Qt::Vertical, "row", Qt::DisplayRole);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.headerData(4, Qt::Vertical).toString(), "row");
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toInt(), 4);
}

// A changed header item reports the section it is at now, also after rows
// or columns inserted or removed before it moved it.
TEST_F(StandardItemModelTest, ChangedHeaderItemReportsItsCurrentSection)
{
    StandardItemModel model;
    model.SetRowCount(4);
    model.SetColumnCount(3);
    auto* rowHeader = new StandardItem;
    model.SetVerticalHeaderItem(2, rowHeader);
    auto* columnHeader = new StandardItem;
    model.SetHorizontalHeaderItem(1, columnHeader);
    // Makes the orientation type known to Qt's type system, so that the spy can keep the signal's
    // first argument as a variant and the test can read it back.
    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
    // Gives orientation, first and last section of the latest signal and then empties the spy, so
    // the next check cannot be answered by an older signal. It needs at least one recorded signal.
    const auto lastChange = [&spy] {
        const QList<QVariant> arguments = spy.takeLast();
        spy.clear();
        return std::make_tuple(arguments[0].value<Qt::Orientation>(), arguments[1].toInt(), arguments[2].toInt());
    };
    rowHeader->SetData(QStringLiteral("r"), Qt::DisplayRole);
    EXPECT_EQ(lastChange(), std::make_tuple(Qt::Vertical, 2, 2));
    columnHeader->SetData(QStringLiteral("c"), Qt::DisplayRole);
    EXPECT_EQ(lastChange(), std::make_tuple(Qt::Horizontal, 1, 1));
    // Three rows in front move the row header from section 2 to 5, and one column in front moves
    // the column header from 1 to 2. The items are not touched, so they must work out their
    // section when they are changed.
    model.insertRows(0, 3);
    model.insertColumns(0, 1);
    rowHeader->SetData(QStringLiteral("r2"), Qt::DisplayRole);
    EXPECT_EQ(lastChange(), std::make_tuple(Qt::Vertical, 5, 5));
    columnHeader->SetData(QStringLiteral("c2"), Qt::DisplayRole);
    EXPECT_EQ(lastChange(), std::make_tuple(Qt::Horizontal, 2, 2));
    // Rows 0 to 3 go, all of them before the header's row, so its section falls from 5 to 1.
    model.removeRows(0, 4);
    rowHeader->SetData(QStringLiteral("r3"), Qt::DisplayRole);
    EXPECT_EQ(lastChange(), std::make_tuple(Qt::Vertical, 1, 1));
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "r3");
}

// Header items stand with their rows while the numbers of those rows change. The expected state is
// a plain list of texts, simple enough to be right by inspection.
TEST_F(StandardItemModelTest, RowHeaderItemsStayAtTheirSectionsThroughRandomChanges)
{
    // Random steps, checked against a list of one text a row kept beside
    // the model: row header items set, replaced and cleared (through items
    // and through setHeaderData), rows put in and taken out before, between
    // and after them, and the grid resized. Every section must read its
    // text (the row's number where it has no item), and a change of an item
    // must report the section it stands at now.
    qRegisterMetaType<Qt::Orientation>();
    // Counts the checks that met a row with a header item. Without it, a fault in the step choice
    // could leave the grid without header items and the comparison would still pass.
    int withItems = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        StandardItemModel model;
        model.SetColumnCount(2);
        model.SetRowCount(6);
        // One text per row, where an empty text means that the row has no header item. The texts
        // written below are not empty, so the two cases cannot be mixed up.
        std::vector<QString> texts(6);
        unsigned state = seed;
        // A small generator makes each run repeatable from its seed on every platform; unsigned
        // arithmetic wraps without harm. The upper bits are used because the low bits of such a
        // generator repeat quickly. Seed 1 gives 16838 first, and 16838 % 7 = 3, so that run
        // begins by inserting rows. The count must not be 0, since it is the divisor.
        const auto next = [&state](unsigned count) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % count;
        };
        // Numbers the texts, so that no two writes in a run give the same one and each write is a
        // real change.
        int made = 0;
        for (int step = 0; step < 120; ++step) {
            const int rows = model.rowCount();
            const unsigned what = next(7);
            // The check for rows keeps the generator from dividing by zero. On an empty grid a
            // step of this kind falls through all branches and does nothing; inserting and
            // resizing can bring rows back.
            if (what <= 1 && rows > 0) {
                const int row = static_cast<int>(next(static_cast<unsigned>(rows)));
                const QString text = QStringLiteral("h%1").arg(++made);
                // Two ways to the same result: an item that got its text before it was placed, or
                // a text set through the model, which has to make or reuse the item.
                if (what == 0) {
                    auto* item = new StandardItem;
                    item->SetData(text, Qt::DisplayRole);
                    model.SetVerticalHeaderItem(row, item);
                } else {
                    model.setHeaderData(row, Qt::Vertical, text, Qt::DisplayRole);
                }
                texts[static_cast<std::size_t>(row)] = text;
            } else if (what == 2 && rows > 0) {
                const int row = static_cast<int>(next(static_cast<unsigned>(rows)));
                // A null pointer takes the header item away, after which the section shows its
                // number again.
                model.SetVerticalHeaderItem(row, nullptr);
                texts[static_cast<std::size_t>(row)].clear();
            } else if (what == 3) {
                // One more than the row count, so that rows are also put in behind the last one.
                const int row = static_cast<int>(next(static_cast<unsigned>(rows + 1)));
                const int count = 1 + static_cast<int>(next(3));
                model.insertRows(row, count);
                texts.insert(texts.begin() + row, static_cast<std::size_t>(count), QString());
            } else if (what == 4 && rows > 0) {
                const int row = static_cast<int>(next(static_cast<unsigned>(rows)));
                // Takes one to three rows but not past the end: with six rows and row 5 chosen,
                // min(3, 1) leaves a single row to remove. Both the model and the list therefore
                // get a valid range.
                const int count = 1 + static_cast<int>(next(static_cast<unsigned>(std::min(3, rows - row))));
                model.removeRows(row, count);
                texts.erase(texts.begin() + row, texts.begin() + row + count);
            } else if (what == 5) {
                // Any size from 0 to 11, so the grid also becomes empty. Rows cut off lose their
                // header items for good: when the grid grows again, the new rows have none.
                const int count = static_cast<int>(next(12));
                model.SetRowCount(count);
                texts.resize(static_cast<std::size_t>(count));
            } else if (rows > 0) {
                // An item changed in place reports its section.
                const int row = static_cast<int>(next(static_cast<unsigned>(rows)));
                StandardItem* item = model.GetVerticalHeaderItem(row);
                // Checked before the item is used, since the change below can be made only where
                // the list says there is one.
                ASSERT_EQ(item != nullptr, !texts[static_cast<std::size_t>(row)].isEmpty()) << seed << " " << step;
                if (item) {
                    // Made only for this one change, so signals from earlier steps are not
                    // counted.
                    QSignalSpy spy(&model, &QAbstractItemModel::headerDataChanged);
                    const QString text = QStringLiteral("c%1").arg(++made);
                    item->SetData(text, Qt::DisplayRole);
                    texts[static_cast<std::size_t>(row)] = text;
                    ASSERT_EQ(spy.count(), 1) << seed << " " << step;
                    EXPECT_EQ(spy.front().at(0).value<Qt::Orientation>(), Qt::Vertical);
                    EXPECT_EQ(spy.front().at(1).toInt(), row) << seed << " " << step;
                    EXPECT_EQ(spy.front().at(2).toInt(), row) << seed << " " << step;
                }
            }
            ASSERT_EQ(model.rowCount(), static_cast<int>(texts.size())) << seed << " " << step;
            // Every section is compared after each step, not only the one touched, so that an item
            // moved to the wrong row is caught at the step that did it.
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString& text = texts[static_cast<std::size_t>(row)];
                EXPECT_EQ(model.GetVerticalHeaderItem(row) != nullptr, !text.isEmpty()) << seed << " " << step << " " << row;
                EXPECT_EQ(model.headerData(row, Qt::Vertical), text.isEmpty() ? QVariant(row + 1) : QVariant(text))
                    << seed << " " << step << " " << row;
                withItems += text.isEmpty() ? 0 : 1;
            }
        }
    }
    // The runs met rows with header items often enough to tell.
    EXPECT_GT(withItems, 1000);
}

TEST_F(StandardItemModelTest, RowHierarchy)
{
    StandardItemModel model;
    Fill(model, {{"p"}, {"c1"}, {"c2"}, {"g"}, {"q"}});
    StandardItem& parent = *model.GetItem(0, 0);
    parent.SetChild(*model.GetItem(1, 0));
    parent.SetChild(*model.GetItem(2, 0));
    model.GetItem(2, 0)->SetChild(*model.GetItem(3, 0));
    // Counts direct children: c1 and c2. The row g lies below c2 and is not counted here.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);
    EXPECT_EQ(model.rowCount(model.index(3, 0)), 0);
    // For a child index the column asked for does not matter: column 7 does not exist, yet the
    // answer is the column-0 cell of the second child, which stands in row 2.
    EXPECT_EQ(model.index(1, 7, model.index(0, 0)), model.index(2, 0));
    // g is a child of c2, which is a child of p, so the question reaches through several levels.
    // An item does not count as its own child.
    EXPECT_TRUE(model.GetItem(3, 0)->IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(parent));
    // Rows without another parent belong to the root item. Here these are p and q.
    EXPECT_EQ(model.GetRootItem()->GetChildCount(), 2);

    model.SetColumnCount(2);
    model.setData(model.index(0, 1), "x");
    // The hierarchy is one of rows and is carried by the items of column 0, so an item of another
    // column is refused as a child.
    EXPECT_THROW(parent.SetChild(*model.GetItem(0, 1)), std::runtime_error);
}

// Children outlive their parent's row: they move up one level, behind the children the grandparent
// already has.
TEST_F(StandardItemModelTest, RemovingAParentRowKeepsItsChildrenUnderTheGrandparent)
{
    StandardItemModel model;
    Fill(model, {{"top"}, {"middle"}, {"leaf1"}, {"leaf2"}, {"sibling"}});
    StandardItem* top = model.GetItem(0, 0);
    StandardItem* middle = model.GetItem(1, 0);
    top->SetChild(*middle);
    middle->SetChild(*model.GetItem(2, 0));
    middle->SetChild(*model.GetItem(3, 0));
    top->SetChild(*model.GetItem(4, 0));

    // Takes out the row of "middle" alone. Its leaves are added after "sibling" although their
    // rows stand above it, so the order of a child list can differ from the order of the rows.
    ASSERT_TRUE(model.removeRows(1, 1));
    ASSERT_EQ(top->GetChildCount(), 3);
    QStringList children;
    for (StandardItem* child : top->GetChildren()) {
        children << child->GetData(Qt::DisplayRole).toString();
    }
    EXPECT_EQ(children, QStringList({"sibling", "leaf1", "leaf2"}));
    // leaf1 was in row 2 and stands in row 1 after the removal. The child list leads to the item,
    // which knows its present row.
    EXPECT_EQ(top->GetChild(1)->GetRow(), 1);
    // Removing no rows is reported as false, not as a success.
    EXPECT_FALSE(model.removeRows(0, 0));
}

// Replacing an item destroys the old one, and its children must not be left pointing to it. They
// go to the old item's parent, not to the new item in the same cell.
TEST_F(StandardItemModelTest, DeletingAnItemHandsItsChildrenToItsParent)
{
    StandardItemModel model;
    Fill(model, {{"a"}, {"b"}, {"c"}});
    model.GetItem(0, 0)->SetChild(*model.GetItem(1, 0));
    model.GetItem(1, 0)->SetChild(*model.GetItem(2, 0));
    // b is replaced while c is below it. c moves up to a, and the new item starts as a plain
    // top-level row without children.
    model.SetItem(1, 0, new StandardItem);
    EXPECT_EQ(model.GetItem(2, 0)->GetParent(), model.GetItem(0, 0));
    EXPECT_EQ(model.GetItem(1, 0)->GetParent(), model.GetRootItem());
}

// The hierarchy lives in the items of column 0, so it goes with them. The items that become column
// 0 are not entered as children of the root.
TEST_F(StandardItemModelTest, RemovingColumnZeroFlattensTheHierarchy)
{
    StandardItemModel model;
    Fill(model, {{"a", "1"}, {"b", "2"}});
    model.GetItem(0, 0)->SetChild(*model.GetItem(1, 0));
    ASSERT_TRUE(model.removeColumns(0, 1));
    EXPECT_EQ(model.GetRootItem()->GetChildCount(), 0);
    EXPECT_EQ(Column(model, 0), QStringList({"1", "2"}));
    EXPECT_EQ(model.GetItem(1, 0)->GetRow(), 1);
}

// Existing cells keep their items and values; only their positions change.
TEST_F(StandardItemModelTest, InsertingColumnsAndRowsKeepsCellsInPlace)
{
    StandardItemModel model;
    Fill(model, {{"a", "b"}, {"c", "d"}});
    // Two columns go in before column 1, which moves "b" from column 1 to 3. The row put in next
    // moves "c" from row 1 to 2, so "d" ends at cell (2, 3).
    ASSERT_TRUE(model.insertColumns(1, 2));
    ASSERT_TRUE(model.insertRows(1, 1));
    EXPECT_FALSE(model.insertColumns(0, 0));
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "b");
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "c");
    EXPECT_EQ(model.data(model.index(2, 3)).toString(), "d");
    EXPECT_EQ(model.GetItem(2, 3)->GetRow(), 2);
    EXPECT_EQ(model.GetItem(2, 3)->GetColumn(), 3);
    // The inserted cells are unwritten and have no item.
    EXPECT_EQ(model.GetItem(1, 1), nullptr);
}

TEST_F(StandardItemModelTest, SortKeepsChildrenBelowParentsAndEmptyRowsWithTheRowBelow)
{
    StandardItemModel model;
    // The blank rows 2 and 3 stand above "a" and belong to it. The last blank row has no row below
    // it and stays at the end in both orders.
    Fill(model, {{"d"}, {"b"}, {""}, {""}, {"a"}, {"c2"}, {"c1"}, {""}});
    // c2 and c1 are children of d.
    model.GetItem(0, 0)->SetChild(*model.GetItem(5, 0));
    model.GetItem(0, 0)->SetChild(*model.GetItem(6, 0));
    model.Sort(0, Qt::AscendingOrder, {});
    // The two blank rows arrive above "a". d moves with its children right below it, and these are
    // put in order among themselves, so c1 comes before c2.
    EXPECT_EQ(Column(model, 0), QStringList({"", "", "a", "b", "d", "c1", "c2", ""}));
    EXPECT_EQ(model.GetItem(5, 0)->GetParent(), model.GetItem(4, 0));
    // Starts from the result of the ascending sort. The blank rows still stand above "a", not
    // below it: descending order reverses the rows that have text, not the blank rows attached to
    // them.
    model.Sort(0, Qt::DescendingOrder, {});
    EXPECT_EQ(Column(model, 0), QStringList({"d", "c2", "c1", "b", "", "", "a", ""}));
}

// A row is empty when every cell shows no text, whatever its value: an empty
// tree cell or text is empty, a number or a yes/no is not.
TEST_F(StandardItemModelTest, SortTellsEmptyRowsByTheTextsTheirCellsShow)
{
    StandardItemModel model;
    model.SetColumnCount(2);
    const std::vector<std::pair<QVariant, QVariant>> rows = {{Tree("a"), QVariant()}, {Tree(""), QString()},
        {Tree("d"), QVariant()}, {Tree(""), 0}, {Tree(""), false}, {Tree(""), QStringLiteral("x")},
        {Tree(""), Tree("")}, {Tree("b"), QVariant()}};
    model.SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        model.setData(model.index(r, 0), rows[r].first);
        // An invalid value is left out, so that cell stays unwritten. Rows with an unwritten cell
        // and rows with a cell that holds an empty text both occur.
        if (rows[r].second.isValid()) {
            model.setData(model.index(r, 1), rows[r].second);
        }
    }
    model.Sort(0, Qt::AscendingOrder, {});
    // The empty rows go with the row below each; the rows that show "0",
    // "No" and "x" sort as rows of their own, before "a".
    QStringList order;
    for (int r = 0; r < model.rowCount(); ++r) {
        order << model.data(model.index(r, 0)).value<HierarchyItem>().text + QLatin1Char('|')
                + model.data(model.index(r, 1)).toString();
    }
    // The first three rows show nothing in column 0, so they are equal there and keep their order.
    // The blank row above "b" was row 6 and the one above "d" was row 1, each still with the row
    // it stood on.
    EXPECT_EQ(order, QStringList({"|0", "|false", "|x", "a|", "|", "b|", "|", "d|"}));
}

TEST_F(StandardItemModelTest, SortWithARowListMovesOnlyThoseRows)
{
    StandardItemModel model;
    Fill(model, {{"0"}, {"z"}, {"m"}, {"a"}});
    // Only rows 1 and 3 may change places: "z" and "a" are exchanged, while "m" between them and
    // "0" above them stay.
    model.Sort(0, Qt::AscendingOrder, {1, 3});
    EXPECT_EQ(Column(model, 0), QStringList({"0", "a", "m", "z"}));
}

// Views keep persistent indexes for things such as the selection, so a sort has to move these
// along with their rows.
TEST_F(StandardItemModelTest, SortMovesPersistentIndexesWithTheirRows)
{
    StandardItemModel model;
    Fill(model, {{"b"}, {"a"}});
    const QPersistentModelIndex b = model.index(0, 0);
    model.Sort(0, Qt::AscendingOrder, {});
    EXPECT_EQ(b.row(), 1);
}

TEST_F(StandardItemModelTest, SortKeepsANonEmptyRowWithoutColumnZeroItem)
{
    StandardItemModel model;
    model.SetColumnCount(2);
    Fill(model, {{"b", "1"}, {"a", "2"}});
    model.SetRowCount(3);
    // The third row has text in column 1 but no item in column 0, neither a sort value nor a place
    // in the hierarchy. The sort must not lose it; it comes last.
    model.setData(model.index(2, 1), "orphan");
    model.Sort(0, Qt::AscendingOrder, {});
    EXPECT_EQ(Column(model, 1), QStringList({"2", "1", "orphan"}));
}

// Sorting by a column reads each cell once; the rows must still end in the
// order comparing the cells' values directly gives, equal values keeping
// their order.
TEST_F(StandardItemModelTest, SortByColumnMatchesTheOrderOfTheCellValues)
{
    // The name appears in the failure trace. The values become column 0 from top to bottom.
    struct SortCase {
        const char* name;
        std::vector<QVariant> values; // an invalid value leaves the cell unwritten
    };
    const std::vector<SortCase> cases {
        {"integers with repeats", {QVariant(3), QVariant(-1), QVariant(3), QVariant(0), QVariant(-1), QVariant(7)}},
        {"negative and large integers", {QVariant(5), QVariant(1 << 30), QVariant(-3), QVariant(5), QVariant(-(1 << 30))}},
        {"texts by case and digits",
            {QVariant("Cut 10"), QVariant("Cut 9"), QVariant("cut 9"), QVariant("B"), QVariant("a"), QVariant("A"),
                QVariant("Cut 9"), QVariant("")}},
        {"doubles", {QVariant(1.5), QVariant(-0.25), QVariant(1.5), QVariant(1e300), QVariant(0.0)}},
        {"mixed types and empty cells",
            {QVariant("10"), QVariant(9), QVariant(), QVariant(2.5), QVariant("x"), QVariant(9.0), QVariant()}},
        {"tree cells by case, digits and accents, some missing",
            {Tree("Cut 10"), Tree("cut 9"), QVariant(), Tree("Cut 9"), Tree(""), Tree("\u00c4nd"), Tree("and"),
                QVariant(), Tree("B"), Tree("a"), Tree("A 2"), Tree("a 10")}},
        // Case folds one UTF-16 unit at a time: the sharp s stays one letter,
        // the Kelvin and Angstrom signs meet k and the ringed a, a surrogate
        // pair folds as its code point, a lone surrogate as itself; ASCII
        // signs lie between the upper and the lower case.
        {"texts by Unicode case folding",
            {QVariant("Stra\xc3\x9f" "e"), QVariant("STRASSE"), QVariant("\xe1\xba\x9e"), QVariant("\xc3\x9f"),
                QVariant("\xc4\xb0stanbul"), QVariant("istanbul"), QVariant("\xc4\xb1stanbul"),
                QVariant("\xe2\x84\xaa" "elvin"), QVariant("kelvin"), QVariant("\xe2\x84\xab"), QVariant("\xc3\xa5"),
                QVariant("\xce\xa3\xcf\x83"), QVariant("\xcf\x83\xcf\x82"), QVariant("\xf0\x90\x90\x80"),
                QVariant("\xf0\x90\x90\xa8"), QVariant(QString(QChar(0xD801))), QVariant(QString(QChar(0xDC28))),
                QVariant("_x"), QVariant("[x"), QVariant("Zx"), QVariant("ax"), QVariant(""), QVariant("strasse")}},
        {"tree cells by Unicode case folding, some missing",
            {Tree("Stra\xc3\x9f" "e"), Tree("STRASSE"), QVariant(), Tree("\xc3\x9f"), Tree("\xc4\xb0stanbul"),
                Tree("istanbul"), Tree("\xe2\x84\xaa" "elvin"), Tree("kelvin"), Tree("\xf0\x90\x90\x80"),
                Tree("\xf0\x90\x90\xa8"), Tree("_x"), Tree("Zx"), Tree("ax"), QVariant(), Tree("strasse")}},
    };
    // Tree cells order by the collator, which follows the locale.
    const QLocale previous;
    // The default locale applies to the whole process, so it has to be put back however the test
    // ends, or later tests would sort by another locale.
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
             QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const SortCase& sortCase : cases) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                SCOPED_TRACE(locale.name().toStdString() + " " + sortCase.name
                    + (order == Qt::AscendingOrder ? " ascending" : " descending"));
                // Fills a fresh model for each way of sorting, since a sort changes the rows in
                // place. Column 1 keeps the original row number as a text, so the order of equal
                // values in column 0 can be seen too.
                const auto build = [&sortCase](StandardItemModel& model) {
                    const int rows = static_cast<int>(sortCase.values.size());
                    model.SetRowCount(rows);
                    model.SetColumnCount(2);
                    for (int r = 0; r < rows; ++r) {
                        if (sortCase.values[r].isValid()) {
                            model.setData(model.index(r, 0), sortCase.values[r]);
                        }
                        model.setData(model.index(r, 1), QStringLiteral("row %1").arg(r));
                    }
                };
                // Three ways must agree: the sort by column, the sort with the default comparator,
                // and the one with the snapshot comparator. The default comparator serves as the
                // measure for the other two. Each comparator comes from the model it is used on,
                // because it works on that model's row numbers.
                StandardItemModel byColumn;
                build(byColumn);
                byColumn.Sort(0, order, {});
                StandardItemModel byValues;
                build(byValues);
                byValues.Sort(byValues.DefaultRowComparator(0, order, Qt::DisplayRole), {});
                EXPECT_EQ(Column(byColumn, 1), Column(byValues, 1));
                StandardItemModel bySnapshot;
                build(bySnapshot);
                bySnapshot.Sort(bySnapshot.SnapshotRowComparator(0, order, Qt::DisplayRole), {});
                EXPECT_EQ(Column(bySnapshot, 1), Column(byValues, 1));
            }
        }
    }
}

// Columns long enough to be read in several runs, where the kind of keys
// depends on rows of every run: one text far down among integers, an empty
// cell in the last run among texts, tree cells with some missing.
TEST_F(StandardItemModelTest, SortOfALongColumnMatchesTheOrderOfTheCellValues)
{
    // 10000 rows keep the products in the cases within an int: 9999 * 7919 is about 79 million.
    constexpr int rows = 10000;
    struct LongCase {
        const char* name;
        std::function<QVariant(int)> value; // an invalid value leaves the cell unwritten
    };
    // 7919 shares no factor with 1000 or 10000, so the multiples are well mixed. Among the
    // integers each value comes up ten times, which makes the order of equal rows count. In the
    // texts each number from 0 to 9999 comes up once: row 1 reads "a Task 7919". Cells are missing
    // in ten rows of the tree case: 7, 1007 and so on up to 9007.
    const std::vector<LongCase> cases {
        {"integers", [](int r) { return QVariant((r * 7919) % 1000 - 500); }},
        {"integers and one text", [](int r) { return r == 9000 ? QVariant("x") : QVariant((r * 7919) % 1000); }},
        {"texts", [](int r) { return QVariant(QStringLiteral("%1 Task %2").arg(r % 3 ? "a" : "A").arg((r * 7919) % rows)); }},
        {"texts and an empty cell", [](int r) { return r == 9500 ? QVariant() : QVariant(QStringLiteral("t%1").arg((r * 31) % 97)); }},
        {"tree cells, some missing",
            [](int r) { return r % 1000 == 7 ? QVariant() : Tree(QStringLiteral("Cut %1").arg((r * 13) % 501).toUtf8().constData()); }},
    };
    const QLocale previous;
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const LongCase& longCase : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + longCase.name);
            const auto build = [&longCase](StandardItemModel& model) {
                model.SetRowCount(rows);
                model.SetColumnCount(2);
                for (int r = 0; r < rows; ++r) {
                    if (const QVariant value = longCase.value(r); value.isValid()) {
                        model.setData(model.index(r, 0), value);
                    }
                    // Keeps the original row number next to the sorted value, so the comparison
                    // below notices any exchange of equal rows.
                    model.setData(model.index(r, 1), QString::number(r));
                }
            };
            StandardItemModel byColumn;
            build(byColumn);
            byColumn.Sort(0, Qt::AscendingOrder, {});
            StandardItemModel byValues;
            build(byValues);
            byValues.Sort(byValues.DefaultRowComparator(0, Qt::AscendingOrder, Qt::DisplayRole), {});
            EXPECT_EQ(Column(byColumn, 1), Column(byValues, 1));
        }
    }
}

// Fill with the children c, (blank), A and b; (blank) at the top level; cut
// with the children B and a; a last blank row. Each row's name is kept
// under Qt::UserRole, which no text shows. Chosen rows change places only
// among the chosen children of one parent; a run of blank rows goes with
// the row that was below it before the sort.
TEST_F(StandardItemModelTest, SortOfChosenRowsInATreeKeepsBlankRowsWithTheRowBelow)
{
    // The parent is a position in the list below, or -1 for a top-level row. Position 6, for
    // instance, is "cut".
    struct Row {
        const char* text;
        int parent;
    };
    const std::vector<Row> tree = {
        {"Fill", -1}, {"c", 0}, {"", 0}, {"A", 0}, {"b", 0}, {"", -1}, {"cut", -1}, {"B", 6}, {"a", 6}, {"", -1}};
    // An empty list of rows sorts all of them.
    struct SortCase {
        std::vector<int> rows;
        Qt::SortOrder order;
        // Each row's name, then its parent's after "<".
        QStringList expected;
    };
    // Take rows 1, 3 and 4 ascending: c, A and b are all below r0 and come out as A, b, c. The
    // blank r2 stood above A and goes with it, which gives r2, r3, r4, r1. In the case with rows
    // 0, 3, 6, 7 and 8, r3 is the only row chosen below r0 and stays where it is, while the two
    // top-level rows change places and so do the two children of r6.
    const std::vector<SortCase> cases {
        {{}, Qt::AscendingOrder, {"r5", "r6", "r8<r6", "r7<r6", "r0", "r2<r0", "r3<r0", "r4<r0", "r1<r0", "r9"}},
        {{}, Qt::DescendingOrder, {"r0", "r1<r0", "r4<r0", "r2<r0", "r3<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
        {{1, 3, 4}, Qt::AscendingOrder, {"r0", "r2<r0", "r3<r0", "r4<r0", "r1<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
        {{1, 3, 4}, Qt::DescendingOrder,
            {"r0", "r1<r0", "r4<r0", "r2<r0", "r3<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
        {{0, 3, 6, 7, 8}, Qt::AscendingOrder,
            {"r5", "r6", "r8<r6", "r7<r6", "r0", "r1<r0", "r2<r0", "r3<r0", "r4<r0", "r9"}},
        {{4, 2, 1}, Qt::AscendingOrder, {"r0", "r4<r0", "r2<r0", "r3<r0", "r1<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
        {{4, 2, 1}, Qt::DescendingOrder,
            {"r0", "r1<r0", "r4<r0", "r2<r0", "r3<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
        // Only blank rows, or a row and one past the end: nothing moves.
        {{2, 5, 9}, Qt::AscendingOrder, {"r0", "r1<r0", "r2<r0", "r3<r0", "r4<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
        {{8, 42}, Qt::DescendingOrder, {"r0", "r1<r0", "r2<r0", "r3<r0", "r4<r0", "r5", "r6", "r7<r6", "r8<r6", "r9"}},
    };
    // Both kinds of cells are run, plain texts and tree values, and both must give the same order.
    for (const bool treeCells : {false, true}) {
        for (const SortCase& sortCase : cases) {
            SCOPED_TRACE(QStringLiteral("%1 rows %2 %3")
                             .arg(treeCells ? "tree cells" : "texts")
                             .arg(static_cast<int>(sortCase.rows.size()))
                             .arg(sortCase.order == Qt::AscendingOrder ? "ascending" : "descending")
                             .toStdString());
            StandardItemModel model;
            model.SetRowCount(static_cast<int>(tree.size()));
            model.SetColumnCount(1);
            for (int r = 0; r < static_cast<int>(tree.size()); ++r) {
                const QModelIndex cell = model.index(r, 0);
                model.setData(cell, treeCells ? Tree(tree[r].text) : QVariant(QString::fromUtf8(tree[r].text)));
                model.setData(cell, QStringLiteral("r%1").arg(r), Qt::UserRole);
            }
            // Done in a second pass, when all rows have their items.
            for (int r = 0; r < static_cast<int>(tree.size()); ++r) {
                if (tree[r].parent >= 0) {
                    model.GetItem(tree[r].parent, 0)->SetChild(*model.GetItem(r, 0));
                }
            }
            // Follows the row r6 through the sort, to check that persistent indexes also move in a
            // tree and with chosen rows.
            const QPersistentModelIndex cut = model.index(6, 0);
            model.Sort(0, sortCase.order, sortCase.rows);
            QStringList rows;
            for (int r = 0; r < model.rowCount(); ++r) {
                const StandardItem* item = model.GetItem(r, 0);
                QString row = item->GetData(Qt::UserRole).toString();
                // Items at the top level have the root item as their parent, so the comparison
                // with the root tells them from children.
                if (item->GetParent() != model.GetRootItem()) {
                    row += QLatin1Char('<') + item->GetParent()->GetData(Qt::UserRole).toString();
                }
                rows << row;
            }
            EXPECT_EQ(rows, sortCase.expected);
            // The search looks for the whole entry "r6", so a child such as "r8<r6" is not
            // mistaken for it.
            EXPECT_EQ(cut.row(), static_cast<int>(sortCase.expected.indexOf(QStringLiteral("r6"))));
        }
    }
}

// Rows keep a slot that their items know; every change of rows must leave
// each item telling its own cell and announcing changes there.
TEST_F(StandardItemModelTest, ItemsKnowTheirCellsWhileRowsAndColumnsChange)
{
    StandardItemModel model;
    Fill(model, {{"d", "1", "x"}, {"b", "2", "y"}, {"", "", ""}, {"a", "3", "z"}, {"c", "4", "w"}, {"e", "5", "v"}});
    model.GetItem(0, 0)->SetChild(*model.GetItem(3, 0));
    model.GetItem(0, 0)->SetChild(*model.GetItem(4, 0));
    // Points to the cell with the text "5" and is expected to show that text after each step, for
    // as long as its row and column exist.
    const QPersistentModelIndex five = model.index(5, 1);
    struct Step {
        const char* name;
        std::function<void(StandardItemModel&)> apply;
    };
    // The steps build on one another: each one works on the rows the earlier ones left, so their
    // order is part of the test.
    const std::vector<Step> steps {
        {"sort ascending", [](StandardItemModel& m) { m.Sort(0, Qt::AscendingOrder, {}); }},
        {"insert two rows", [](StandardItemModel& m) { m.insertRows(2, 2); }},
        {"fill an inserted row", [](StandardItemModel& m) { m.setData(m.index(3, 1), "new"); }},
        {"sort chosen rows descending", [](StandardItemModel& m) { m.Sort(1, Qt::DescendingOrder, {0, 3, 5, 7}); }},
        {"move rows down", [](StandardItemModel& m) { m.moveRows({}, 0, 2, {}, 5); }},
        {"move rows up", [](StandardItemModel& m) { m.moveRows({}, 6, 2, {}, 1); }},
        {"remove rows", [](StandardItemModel& m) { m.removeRows(1, 2); }},
        {"insert a column", [](StandardItemModel& m) { m.insertColumns(1, 1); }},
        {"remove a column", [](StandardItemModel& m) { m.removeColumns(0, 1); }},
        {"sort by a custom order", [](StandardItemModel& m) { m.Sort([](int a, int b) { return a > b; }, {}); }},
        {"grow and sort again", [](StandardItemModel& m) {
             // Three rows are added and the last one gets a text. The sort then has two blank rows
             // above a row that shows "0", next to the rows from earlier steps.
             m.SetRowCount(m.GetRowCount() + 3);
             m.setData(m.index(m.GetRowCount() - 1, 0), "0");
             m.Sort(0, Qt::AscendingOrder, {});
         }},
    };
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Raised for each write, so the value is new each time and the item has to announce a change.
    int version = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(model);
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < model.columnCount(); ++c) {
                StandardItem* item = model.GetItem(r, c);
                if (!item) {
                    continue;
                }
                EXPECT_EQ(item->GetRow(), r);
                EXPECT_EQ(item->GetColumn(), c);
                EXPECT_EQ(item->GetCellIndex(), r * model.columnCount() + c);
                EXPECT_EQ(item->GetIndex(), model.index(r, c));
                // Drops the signals of the step and of earlier cells, so the count below is for
                // this single write.
                changed.clear();
                item->SetData(++version, Qt::UserRole);
                ASSERT_EQ(changed.size(), 1);
                EXPECT_EQ(changed.front().at(0).toModelIndex(), model.index(r, c));
                for (int k = 0; k < item->GetChildCount(); ++k) {
                    // Asking the model for a child by its position must lead to the same row that
                    // the child item names itself.
                    EXPECT_EQ(model.index(k, 0, model.index(r, 0)), model.index(item->GetChild(k)->GetRow(), 0));
                }
            }
        }
        // A step may remove the cell, after which the index is invalid and there is nothing left
        // to compare.
        if (five.isValid()) {
            EXPECT_EQ(model.data(five).toString(), "5");
        }
    }
}

TEST_F(StandardItemModelTest, SortByTextsIgnoresCaseAndKeepsEqualTextsInOrder)
{
    StandardItemModel model;
    Fill(model, {{"b", "1"}, {"B", "2"}, {"a", "3"}, {"B", "4"}, {"A", "5"}, {"Cut 9", "6"}, {"Cut 10", "7"}});
    model.Sort(0, Qt::AscendingOrder, {});
    // "a" and "A" are equal and keep the order of their rows, 3 before 5, as do the three forms of
    // "b". "Cut 10" comes before "Cut 9", since plain texts compare character by character and "1"
    // is less than "9".
    EXPECT_EQ(Column(model, 1), QStringList({"3", "5", "1", "2", "4", "7", "6"}));
    model.Sort(0, Qt::DescendingOrder, {});
    // The groups are reversed but not the rows within a group: 1, 2, 4 remain in that order.
    EXPECT_EQ(Column(model, 1), QStringList({"6", "7", "1", "2", "4", "3", "5"}));
}

TEST_F(StandardItemModelTest, MatchVisitsCellsInOrder)
{
    StandardItemModel model;
    // All six cells match, so the list of matches shows the path of the search.
    Fill(model, {{"x", "x", "x"}, {"x", "x", "x"}});
    struct Case {
        int start;
        int direction;
        bool wrap;
        std::vector<int> visited;
    };
    // Direction 1 goes forward through the cells row by row, and 0 goes backward. From cell 0
    // backward with wrapping, the search starts at 0, goes on at the last cell, 5, and runs down
    // to 1. Without wrapping it ends at the edge of the grid. The start cell itself is searched,
    // and no cell comes twice.
    const std::vector<Case> cases = {
        {0, 0, true, {0, 5, 4, 3, 2, 1}},
        {2, 1, true, {2, 3, 4, 5, 0, 1}},
        {2, 1, false, {2, 3, 4, 5}},
        {2, 0, false, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        Qt::MatchFlags flags = Qt::MatchContains;
        if (c.wrap) {
            flags |= Qt::MatchWrap;
        }
        // Turns the cell number into row and column for three columns: 2 becomes row 0, column 2.
        // The -1 sets no limit on the number of matches.
        const QModelIndexList found = model.Match(model.index(c.start / 3, c.start % 3), Qt::DisplayRole, "x", -1,
            flags, c.direction);
        EXPECT_EQ(Positions(model, found), c.visited) << c.start << " " << c.direction << " " << c.wrap;
    }
    // A positive limit ends the search early: two matches are returned although six cells fit.
    EXPECT_EQ(model.Match(model.index(0, 0), Qt::DisplayRole, "x", 2, Qt::MatchContains, 1).size(), 2);
}

TEST_F(StandardItemModelTest, MatchKinds)
{
    StandardItemModel model;
    Fill(model, {{"Apple", "pineapple", "APPLE", "", "apple pie"}});
    // Replaces the empty text in column 3 by a number, to show how the search treats cells that
    // hold no text.
    model.setData(model.index(0, 3), 12);
    struct Case {
        QVariant value;
        int flags;
        std::vector<int> found;
    };
    // Searches ignore case unless told otherwise. A fixed string has to equal the whole text, so
    // "pineapple" is out, but "APPLE" is in. An exact search compares the values: "Apple" fits one
    // cell, and the number 12 finds the number cell, which "1" also finds by the start of its
    // text. An empty search text finds nothing, and neither do regular expressions or wildcards.
    const std::vector<Case> cases = {
        {"apple", Qt::MatchContains, {0, 1, 2, 4}},
        {"apple", Qt::MatchContains | Qt::MatchCaseSensitive, {1, 4}},
        {"apple", Qt::MatchStartsWith, {0, 2, 4}},
        {"APPLE", Qt::MatchEndsWith, {0, 1, 2}},
        {"apple", Qt::MatchFixedString, {0, 2}},
        {"Apple", Qt::MatchExactly, {0}},
        {12, Qt::MatchExactly, {3}},
        {"1", Qt::MatchStartsWith, {3}},
        {"", Qt::MatchContains, {}},
        {"a.p", Qt::MatchRegularExpression, {}},
        {"a*", Qt::MatchWildcard, {}},
    };
    for (const Case& c : cases) {
        const QModelIndexList found =
            model.Match(model.index(0, 0), Qt::DisplayRole, c.value, -1, Qt::MatchFlags(c.flags), 1);
        EXPECT_EQ(Positions(model, found), c.found) << c.value.toString().toStdString() << " " << c.flags;
    }
}

// Rows without columns have no cells, so there is no valid start cell and nothing to step through.
// Searching with wrapping and replacing everywhere must both end with an empty result.
TEST_F(StandardItemModelTest, MatchOnATableWithoutColumnsFindsNothing)
{
    StandardItemModel model;
    model.SetRowCount(3);
    EXPECT_TRUE(model.Match(model.index(0, 0), Qt::DisplayRole, "x", -1, Qt::MatchContains | Qt::MatchWrap, 0).isEmpty());
    EXPECT_TRUE(model.ReplaceAll(Qt::DisplayRole, "x", "y", Qt::MatchContains).isEmpty());
}

// Changes the text of a single cell according to the match flags and then turns it back into the
// type the cell had.
TEST_F(StandardItemModelTest, ReplaceOne)
{
    struct Case {
        QVariant cell;
        QVariant before;
        QVariant after;
        int flags;
        bool editable;
        QVariant expected;
    };
    // A contains search replaces every occurrence, so "abcab" becomes "xcx"; a starts-with or
    // ends-with search replaces just the one at that end. A fixed string has to cover the whole
    // text. The "." is taken literally and not as a pattern. For the number 12, replacing "1" by
    // "3" gives the text "32", which goes back into the cell as the number 32, while "x2" is no
    // number and leaves 12.
    const std::vector<Case> cases = {
        {"abcab", "ab", "x", Qt::MatchContains, true, "xcx"},
        {"abcab", "AB", "x", Qt::MatchContains, true, "xcx"},
        {"abcab", "AB", "x", Qt::MatchContains | Qt::MatchCaseSensitive, true, "abcab"},
        {"abcab", "ab", "x", Qt::MatchStartsWith, true, "xcab"},
        {"abcab", "ab", "x", Qt::MatchEndsWith, true, "abcx"},
        {"abcab", "ab", "x", Qt::MatchFixedString, true, "abcab"},
        {"a.b", ".", "-", Qt::MatchContains, true, "a-b"},
        {"abcab", "ab", "x", Qt::MatchContains, false, "abcab"},
        {"abc", "abc", "def", Qt::MatchExactly, true, "def"},
        // A number cell is never wiped by a text that is no number.
        {12, "1", "x", Qt::MatchContains, true, 12},
        {12, "1", "3", Qt::MatchContains, true, 32},
        // A cell whose text does not match keeps its exact value.
        {2.75, "9", "8", Qt::MatchContains, true, 2.75},
        {QVariant::fromValue(NumberItem {4.0, NumberItem::Number, 0}), "4", "five", Qt::MatchContains, true,
            QVariant::fromValue(NumberItem {4.0, NumberItem::Number, 0})},
    };
    for (const Case& c : cases) {
        StandardItemModel model;
        model.SetRowCount(1);
        model.SetColumnCount(1);
        model.setData(model.index(0, 0), c.cell);
        // The item exists because the cell was written just before; on an unwritten cell GetItem
        // would give null. A cell that is not editable must keep its value.
        model.GetItem(0, 0)->SetEditable(c.editable);
        model.ReplaceOne(model.index(0, 0), Qt::DisplayRole, c.before, c.after, Qt::MatchFlags(c.flags));
        const QVariant result = model.data(model.index(0, 0));
        EXPECT_EQ(result, c.expected) << c.cell.toString().toStdString() << " " << c.flags << " "
                                      << result.toString().toStdString();
        // Variants of different types can compare equal, so the type is checked separately: a
        // number cell must not turn into a text cell.
        EXPECT_EQ(result.userType(), c.expected.userType()) << c.cell.toString().toStdString();
    }
}

TEST_F(StandardItemModelTest, ReplaceExactlyRequiresOneType)
{
    StandardItemModel model;
    // Setting the header text creates the column, so with the row set next there is a cell to
    // write to.
    model.setHeaderData(0, Qt::Horizontal, "h");
    model.SetRowCount(1);
    model.setData(model.index(0, 0), "abc");
    // An exact replacement puts the new value in as it is. The number 1 and the text "x" are of
    // different types, so the pair is refused with an exception before the cell is considered
    // changed.
    EXPECT_THROW(model.ReplaceOne(model.index(0, 0), Qt::DisplayRole, 1, "x", Qt::MatchExactly), std::runtime_error);
}

TEST_F(StandardItemModelTest, MoveRows)
{
    struct Case {
        int source;
        int count;
        int destination;
        bool moved;
        QStringList expected;
    };
    // The destination is the row before which the block is put, counted before the move. Moving
    // row 1 to 4 puts it in front of the old row 4, so it ends in row 3; 5 means behind the last
    // row. A move onto itself, one of no rows, and a block that reaches past the end (rows 3 to 5
    // of five) return false and change nothing.
    const std::vector<Case> cases = {
        {1, 1, 4, true, {"0", "2", "3", "1", "4"}},
        {3, 1, 0, true, {"3", "0", "1", "2", "4"}},
        {0, 2, 5, true, {"2", "3", "4", "0", "1"}},
        {1, 1, 1, false, {"0", "1", "2", "3", "4"}},
        {3, 3, 0, false, {"0", "1", "2", "3", "4"}},
        {1, 0, 3, false, {"0", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        StandardItemModel model;
        Fill(model, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}});
        // The header text belongs to section 0 and stays there when rows move, unlike in an
        // insertion or removal, where header items follow their rows.
        model.setHeaderData(0, Qt::Vertical, "first");
        EXPECT_EQ(model.moveRows({}, c.source, c.count, {}, c.destination), c.moved) << c.source << c.destination;
        EXPECT_EQ(Column(model, 0), c.expected) << c.source << " " << c.destination;
        EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "first");
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(model.GetItem(r, 0)->GetRow(), r);
        }
    }
    StandardItemModel model;
    Fill(model, {{"0"}});
    // A source row that does not exist at all throws, whereas a block that starts inside the grid
    // and is too long returns false.
    EXPECT_THROW(model.moveRows({}, 1, 1, {}, 0), std::runtime_error);
}

TEST_F(StandardItemModelTest, RemovingRowsKeepsItemPositions)
{
    StandardItemModel model;
    Fill(model, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // Row 2 is the one that remains, so its header item must move up with it to section 0.
    model.setHeaderData(2, Qt::Vertical, "third");
    ASSERT_TRUE(model.removeRows(0, 2));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.GetItem(0, 1)->GetRow(), 0);
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "third");
    // One row is left, so two cannot be removed. The call is refused as a whole and does not take
    // the one that is there.
    EXPECT_FALSE(model.removeRows(0, 2));
}

// A clone takes the values of its item, but not its place: it has no model, no index, no parent
// and no children.
TEST_F(StandardItemModelTest, CloneCopiesValuesOnly)
{
    StandardItemModel model;
    Fill(model, {{"a"}, {"b"}});
    model.GetItem(0, 0)->SetChild(*model.GetItem(1, 0));
    model.GetItem(0, 0)->SetFont(QFont("Serif", 20));
    std::unique_ptr<StandardItem> clone(model.GetItem(0, 0)->Clone());
    EXPECT_EQ(clone->GetData(Qt::DisplayRole).toString(), "a");
    EXPECT_EQ(clone->GetFont().pointSize(), 20);
    EXPECT_EQ(clone->GetChildCount(), 0);
    EXPECT_EQ(clone->GetModel(), nullptr);
    EXPECT_FALSE(clone->GetIndex().isValid());
}

TEST_F(StandardItemModelTest, ProgramValueHeldWithTheShownOneReadsAsTwoValuesOfTheirOwn)
{
    // Random steps on one cell, against two values kept apart: what the
    // program put there (SetProgramData sets both), the user's edits of the
    // shown value, removals, other roles, shared values and clones. Each
    // role reads back its own value after every step, and the model tells
    // of a change exactly when one of them changed.
    constexpr int program = StandardItem::ProgramValueRole;
    constexpr int other = Qt::UserRole + 5;
    // The invalid value at position 0 is not drawn below, so a write puts in a real value each
    // time. 1 and 1.0 are equal but differ in type, and the tree values test a custom type beside
    // plain ones.
    const std::vector<QVariant> values {QVariant(), QVariant(1), QVariant(1.0), QVariant(QStringLiteral("a")),
        QVariant(QStringLiteral("b")), Tree("a"), Tree("b")};
    const std::vector<int> readRoles {Qt::DisplayRole, Qt::EditRole, program, other, Qt::FontRole};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        StandardItemModel model;
        model.SetRowCount(1);
        model.SetColumnCount(1);
        auto* item = new StandardItem;
        model.SetItem(0, 0, item);
        const int fontSet = model.ShareValues({{Qt::FontRole, QFont(QStringLiteral("Serif"), 13)}});
        std::map<int, QVariant> expected;
        // What the cell should show for a role. The edit role is looked up as the display role,
        // since both name one value, and a font comes from the shared set unless the cell has its
        // own.
        const auto shown = [&expected, &item](int role) {
            if (role == Qt::FontRole && item->GetSharedValues() != 0 && !expected.count(role)) {
                return QVariant(QFont(QStringLiteral("Serif"), 13));
            }
            const auto found = expected.find(role == Qt::EditRole ? int(Qt::DisplayRole) : role);
            return found == expected.end() ? QVariant() : found->second;
        };
        // Two invalid values are the same; valid ones must agree in type as well as in value. That
        // is the rule by which the model decides whether a write is a change.
        const auto same = [](const QVariant& a, const QVariant& b) {
            return a.isValid() == b.isValid() && (!a.isValid() || (a.userType() == b.userType() && a == b));
        };
        QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
        unsigned state = seed;
        const auto next = [&state](unsigned count) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % count;
        };
        for (int step = 0; step < 60; ++step) {
            const QVariant value = values[1 + next(static_cast<unsigned>(values.size()) - 1)];
            const int before = spy.count();
            bool changed = false;
            // Compares with what the role showed before the step and then notes the new value. The
            // comparison has to come first. With two calls in one step, a change in either value
            // is enough to set the mark.
            const auto set = [&](int role, const QVariant& v) {
                changed = changed || !same(shown(role), v);
                expected[role] = v;
            };
            const unsigned kind = next(9);
            switch (kind) {
            case 0:
                // The one call that sets both values. If just one of them differs from the new
                // value, the cell has still changed, and one signal is expected.
                item->SetProgramData(value);
                set(Qt::DisplayRole, value);
                set(program, value);
                break;
            case 1:
            case 2:
                item->SetData(value, kind == 1 ? Qt::EditRole : Qt::DisplayRole);
                set(Qt::DisplayRole, value);
                break;
            case 3:
                item->SetData(value, program);
                set(program, value);
                break;
            case 4:
                // Takes the shown value away and must leave the program's, even where both were
                // the same value. The next case is the reverse.
                item->RemoveData(Qt::DisplayRole);
                expected.erase(Qt::DisplayRole);
                break;
            case 5:
                item->RemoveData(program);
                expected.erase(program);
                break;
            case 6:
                item->SetData(value, other);
                set(other, value);
                break;
            case 7:
                // Switches the shared font on and off; 0 takes the set away from the cell.
                item->ShareValues(item->GetSharedValues() == 0 ? fontSet : 0);
                changed = true;
                break;
            default: {
                std::unique_ptr<StandardItem> clone(item->Clone());
                for (const int role : readRoles) {
                    EXPECT_TRUE(same(clone->GetData(role), shown(role))) << seed << " " << step << " clone " << role;
                }
                break;
            }
            }
            // The number of signals is checked for writes and for cloning, which must cause none.
            // For removals the mark is not worked out, so these steps are left out here.
            if (kind != 4 && kind != 5 && kind != 7) {
                // Once for a change, however many values it set.
                EXPECT_EQ(spy.count() - before, changed ? 1 : 0) << seed << " " << step << " " << kind;
            }
            for (const int role : readRoles) {
                EXPECT_TRUE(same(item->GetData(role), shown(role))) << seed << " " << step << " " << kind << " " << role;
                const QVariant* found = item->FindData(role);
                // The pointer must be null exactly when the role has no value. The edit role is
                // looked up as 0, the number of the display role, under which the map keeps the
                // shown value.
                EXPECT_EQ(found != nullptr, shown(role).isValid() || expected.count(role == Qt::EditRole ? 0 : role))
                    << seed << " " << step << " " << role;
            }
        }
    }
}

TEST_F(StandardItemModelTest, TheProgramsValueTellsItsChangeOnceWithBothValuesInPlace)
{
    // A listener told of the change reads the shown value and the
    // program's alike, whatever the cell held before.
    constexpr int program = StandardItem::ProgramValueRole;
    const QVariant value = Tree("name");
    // The function brings the cell into its starting state; the number is how many signals the
    // following SetProgramData must send.
    struct Case {
        const char* name;
        std::function<void(StandardItem&, int fontSet)> before;
        int changes;
    };
    const std::vector<Case> cases {
        {"a fresh cell", [](StandardItem&, int) {}, 1},
        {"a cell with another value", [](StandardItem& item, int) { item.SetData(7, Qt::UserRole + 5); }, 1},
        {"a cell with a shared font", [](StandardItem& item, int set) { item.ShareValues(set); }, 1},
        {"a cell showing another value",
            [](StandardItem& item, int) { item.SetData(QStringLiteral("typed"), Qt::EditRole); }, 1},
        {"a cell holding the program's value alone",
            [&value](StandardItem& item, int) { item.SetData(value, program); }, 1},
        {"a cell showing the value apart from the program's",
            [&value](StandardItem& item, int) {
                item.SetData(value, Qt::EditRole);
                item.SetData(Tree("other"), program);
            },
            1},
        {"a cell showing the value already",
            [&value](StandardItem& item, int) { item.SetData(value, Qt::EditRole); }, 1},
        {"a cell holding the value as both already",
            [&value](StandardItem& item, int) {
                item.SetData(value, Qt::EditRole);
                item.SetData(value, program);
            },
            0},
        {"a cell the program set before",
            [&value](StandardItem& item, int) { item.SetProgramData(value); }, 0},
        {"a cell the program set to another value", [](StandardItem& item, int) { item.SetProgramData(Tree("old")); },
            1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StandardItemModel model;
        model.SetRowCount(1);
        model.SetColumnCount(1);
        auto* item = new StandardItem;
        model.SetItem(0, 0, item);
        // The starting state is made before the listener is connected, so its own signals are not
        // recorded.
        test.before(*item, model.ShareValues({{Qt::FontRole, QFont(QStringLiteral("Serif"), 13)}}));
        std::vector<std::pair<QString, QString>> seen;
        // Reads both values from inside the signal. An implementation that sent the signal after
        // writing the first of the two would record the old one here.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&model, &seen](const QModelIndex& at) {
            seen.emplace_back(model.data(at).value<HierarchyItem>().text,
                model.data(at, program).value<HierarchyItem>().text);
        });
        item->SetProgramData(value);
        // No signal comes when both values were already in place, and one comes otherwise, even
        // where two values change.
        ASSERT_EQ(static_cast<int>(seen.size()), test.changes);
        for (const auto& [shown, put] : seen) {
            EXPECT_EQ(shown, "name");
            EXPECT_EQ(put, "name");
        }
        EXPECT_EQ(item->GetData(Qt::EditRole), value);
        EXPECT_EQ(item->GetData(program), value);
    }
}

TEST_F(StandardItemModelTest, OutlineCellsHoldingTheirTextAloneReadAsCellsHoldingTheWholeValue)
{
    // Random steps on two models alike, one of which keeps the outline
    // marks of a column by row (SetOutlineColumn): every cell reads the
    // same under every role, by GetData, data() and a clone, its text by
    // FindData, and both models tell the same changes. The steps: the
    // program's values and the user's edits of outline values and of
    // others, removals, rows put in, taken out, moved and sorted, columns
    // put in and taken out before the outline column, items put in place
    // of others, and the outline column moved.
    constexpr int program = StandardItem::ProgramValueRole;
    constexpr int other = Qt::UserRole + 5;
    // Builds an outline value from its text, level, whether it has children and whether it is
    // expanded, so that values can differ in just one of these marks.
    const auto outline = [](const char* text, int level, bool children, bool expanded) {
        return QVariant::fromValue(HierarchyItem {QString::fromUtf8(text), level, children, expanded});
    };
    const std::vector<QVariant> values {outline("a", 0, false, true), outline("a", 1, false, true),
        outline("a", 0, true, true), outline("a", 0, true, false), outline("b", 2, true, false),
        outline("", 0, false, false), outline("deep", StandardItemModel::MaximumOutlineLevel + 1, false, true),
        // Ordered apart by the natural order of outlines and by that of texts.
        outline("a10", 1, false, true), outline("a9", 0, false, true),
        QVariant(QStringLiteral("a")), QVariant(3), QVariant()};
    const std::vector<int> roles {Qt::DisplayRole, Qt::EditRole, program, other};
    const auto same = [](const QVariant& a, const QVariant& b) {
        return a.isValid() == b.isValid() && (!a.isValid() || (a.userType() == b.userType() && a == b));
    };
    // The text FindData gives, as the fast readers take it.
    const auto foundText = [](const StandardItem* item, int role) {
        const QVariant* value = item ? item->FindData(role) : nullptr;
        if (!value) {
            return QStringLiteral("<none>");
        }
        // This question has to come before the data is read: where the item holds the text alone,
        // the variant's data is a string, and reading it as a whole outline value would be
        // invalid.
        if (item->HoldsOutlineText(value)) {
            return QStringLiteral("tree ") + *static_cast<const QString*>(value->constData());
        }
        if (value->userType() == qMetaTypeId<HierarchyItem>()) {
            return QStringLiteral("tree ") + static_cast<const HierarchyItem*>(value->constData())->text;
        }
        return value->toString();
    };
    // Counts the cells found holding their text alone, so the test can show at the end that this
    // form was used at all.
    int folded = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        StandardItemModel kept;
        StandardItemModel whole;
        StandardItemModel* const models[] = {&kept, &whole};
        for (StandardItemModel* model : models) {
            model->SetRowCount(6);
            model->SetColumnCount(3);
        }
        // The one difference between the two models. The second keeps its outline values whole and
        // serves as the measure.
        kept.SetOutlineColumn(1);
        // Where the outline column of the model that keeps marks is.
        int column = 1;
        QSignalSpy keptSpy(&kept, &QAbstractItemModel::dataChanged);
        QSignalSpy wholeSpy(&whole, &QAbstractItemModel::dataChanged);
        unsigned state = seed;
        const auto next = [&state](unsigned count) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % count;
        };
        // Compares the two models cell by cell. The signal counts at the end are totals since the
        // start of the run, so a signal too many or too few in any step shows from then on.
        const auto expectSame = [&](int step) {
            ASSERT_EQ(kept.rowCount(), whole.rowCount());
            ASSERT_EQ(kept.columnCount(), whole.columnCount());
            for (int row = 0; row < kept.rowCount(); ++row) {
                for (int c = 0; c < kept.columnCount(); ++c) {
                    const StandardItem* a = kept.FindItem(row, c);
                    const StandardItem* b = whole.FindItem(row, c);
                    ASSERT_EQ(a != nullptr, b != nullptr) << seed << " " << step;
                    for (const int role : roles) {
                        EXPECT_TRUE(same(kept.data(kept.index(row, c), role), whole.data(whole.index(row, c), role)))
                            << seed << " " << step << " " << row << " " << c << " " << role;
                        EXPECT_EQ(foundText(a, role), foundText(b, role)) << seed << " " << step << " " << role;
                    }
                    if (a) {
                        folded += a->HoldsOutlineText(a->FindData(Qt::DisplayRole)) ? 1 : 0;
                        // A clone stands outside the model and cannot reach the marks kept by row,
                        // so it must bring the whole value with it. It is compared with the item
                        // of the other model.
                        const std::unique_ptr<StandardItem> copy(a->Clone());
                        for (const int role : roles) {
                            EXPECT_TRUE(same(copy->GetData(role), b->GetData(role)))
                                << seed << " " << step << " clone " << role;
                        }
                    }
                }
            }
            EXPECT_EQ(keptSpy.count(), wholeSpy.count()) << seed << " " << step;
        };
        for (int step = 0; step < 80; ++step) {
            const QVariant value = values[next(static_cast<unsigned>(values.size()))];
            const unsigned kind = next(12);
            // The row count does not fall below 3, because a row is removed only when there are
            // more. The generator therefore has a valid divisor here.
            const int row = static_cast<int>(next(static_cast<unsigned>(kept.rowCount())));
            // Mostly the outline column, now and then another.
            const int c = next(4) == 0 ? static_cast<int>(next(static_cast<unsigned>(kept.columnCount()))) : column;
            // Drawn once for both models.
            const bool pick = next(2) == 0;
            // Chooses between putting in and taking out a first column. When the outline column is
            // itself column 0, a column is put in, since a removal would take the outline column
            // away.
            const bool insertColumn = pick || column == 0;
            for (StandardItemModel* model : models) {
                StandardItem* item = model->GetItem(row, c);
                // The first five kinds write to the item or remove from it and need one to exist.
                // It is made in both models, so they stay alike.
                if (!item && kind <= 4) {
                    item = new StandardItem;
                    model->SetItem(row, c, item);
                }
                switch (kind) {
                case 0:
                case 1:
                    item->SetProgramData(value);
                    break;
                case 2:
                    model->setData(model->index(row, c), value, Qt::EditRole);
                    break;
                case 3:
                    item->SetData(value, pick ? program : other);
                    break;
                case 4:
                    item->RemoveData(pick ? int(Qt::DisplayRole) : program);
                    break;
                case 5:
                    model->insertRows(row, 2);
                    break;
                case 6:
                    if (model->rowCount() > 3) {
                        model->removeRows(row, 1);
                    }
                    break;
                case 7:
                    model->moveRows({}, row, 1, {}, 0);
                    break;
                case 8:
                    model->Sort(c, pick ? Qt::AscendingOrder : Qt::DescendingOrder, {});
                    break;
                case 9:
                    if (insertColumn) {
                        model->insertColumns(0, 1);
                    } else {
                        model->removeColumns(0, 1);
                    }
                    break;
                case 10: {
                    auto* fresh = new StandardItem;
                    // The value is set while the item is still outside the model, so it is held
                    // whole at first. Placing it in the outline column must not change what it
                    // reads.
                    fresh->SetData(value, Qt::EditRole);
                    model->SetItem(row, c, fresh);
                    break;
                }
                default:
                    break;
                }
            }
            // The column put in or taken out was the first one, so the outline column moves by
            // one. The model has to follow by itself, which is checked below.
            if (kind == 9) {
                column += insertColumn ? 1 : -1;
            }
            // Moves the outline column of the one model to any column, even one with values of
            // other kinds. The other model gets no such call, so equal signal counts mean that the
            // move may not announce any change.
            if (kind == 11) {
                column = static_cast<int>(next(static_cast<unsigned>(kept.columnCount())));
                kept.SetOutlineColumn(column);
            }
            ASSERT_EQ(kept.GetOutlineColumn(), column) << seed << " " << step;
            expectSame(step);
        }
    }
    // The outline values were held as texts alone, not only as the whole.
    EXPECT_GT(folded, 1000);
}

TEST_F(StandardItemModelTest, RowTagsMoveAndGoWithTheirRowsAsValuesOfTheFirstColumnDo)
{
    // Random steps on two models alike: one keeps a number with each row as
    // its tag, the other holds the same number as a value of the row's
    // column-0 item. Every row must read the same number (-1 for none in
    // either) while rows are put in, taken out (their slots taken again by
    // the rows put in after), moved, sorted flat and in a tree, the grid
    // resized, and the first column taken out.
    constexpr int tagRole = Qt::UserRole + 7;
    // The measure for the tags: an ordinary value of the row's first item, which moves and goes
    // with that item. A missing item or value reads as -1, as a row without a tag does.
    const auto heldTag = [](const StandardItemModel& model, int row) {
        const StandardItem* item = model.FindItem(row, 0);
        const QVariant* value = item ? item->FindData(tagRole) : nullptr;
        return value ? value->toInt() : -1;
    };
    // Counts the checks that met a tag, to show that the runs did not compare empty rows alone.
    int tagged = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        StandardItemModel kept;
        StandardItemModel held;
        StandardItemModel* const models[] = {&kept, &held};
        for (StandardItemModel* model : models) {
            model->SetRowCount(8);
            model->SetColumnCount(3);
        }
        unsigned state = seed;
        const auto next = [&state](unsigned count) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % count;
        };
        // Checks the sizes first, since the loop uses the row numbers of one model for both. A
        // value in column 1 shows that the rows themselves are in the same order, so a wrong tag
        // can be told from a wrong row.
        const auto expectSame = [&](int step) {
            ASSERT_EQ(kept.rowCount(), held.rowCount()) << seed << " " << step;
            ASSERT_EQ(kept.columnCount(), held.columnCount()) << seed << " " << step;
            for (int row = 0; row < kept.rowCount(); ++row) {
                EXPECT_EQ(kept.GetRowTag(row), heldTag(held, row)) << seed << " " << step << " " << row;
                tagged += kept.GetRowTag(row) >= 0 ? 1 : 0;
                // The rows themselves stand alike in both.
                if (kept.columnCount() > 1) {
                    EXPECT_EQ(kept.GetCellData(row, 1, Qt::DisplayRole), held.GetCellData(row, 1, Qt::DisplayRole))
                        << seed << " " << step << " " << row;
                }
            }
            // Rows just outside the grid read as having no tag instead of throwing.
            EXPECT_EQ(kept.GetRowTag(-1), -1);
            EXPECT_EQ(kept.GetRowTag(kept.rowCount()), -1);
        };
        for (int step = 0; step < 120; ++step) {
            const unsigned kind = next(11);
            const int rows = kept.rowCount();
            const int row = rows > 0 ? static_cast<int>(next(static_cast<unsigned>(rows))) : 0;
            const int other = rows > 0 ? static_cast<int>(next(static_cast<unsigned>(rows))) : 0;
            // About one step in five uses -1, which takes a tag away. All draws are made before
            // the loop over the models, so both get the same numbers.
            const int tag = next(5) == 0 ? -1 : static_cast<int>(next(1000));
            const int count = 1 + static_cast<int>(next(3));
            const bool ascending = next(2) == 0;
            for (StandardItemModel* model : models) {
                const bool keeps = model == &kept;
                switch (kind) {
                case 0:
                case 1:
                case 2:
                    // The row's column-0 item is there in both, as it is
                    // for every row of a grid that names its rows' objects.
                    if (row < model->rowCount()) {
                        StandardItem* item = model->GetItem(row, 0);
                        if (!item) {
                            // The item is made in both models, though only one needs it for the
                            // number. Otherwise the two would differ in their column-0 items, on
                            // which hierarchy and sorting depend.
                            model->SetItem(row, 0, item = new StandardItem);
                        }
                        if (keeps) {
                            model->SetRowTag(row, tag);
                        } else if (tag >= 0) {
                            item->SetData(tag, tagRole);
                        } else {
                            item->RemoveData(tagRole);
                        }
                    }
                    break;
                case 3:
                    if (model->columnCount() > 1 && row < model->rowCount()) {
                        // Puts the number in column 1, which the sort step uses. Repeated numbers
                        // and unwritten cells are possible, so the order of equal rows matters as
                        // well.
                        model->setData(model->index(row, 1), tag, Qt::EditRole);
                    }
                    break;
                case 4:
                    model->insertRows(std::min(row, model->rowCount()), count);
                    break;
                case 5:
                    // At least one row stays. The start is lowered where the block would reach
                    // past the end: with eight rows, three to remove and row 7 chosen, min(7, 5)
                    // starts at row 5.
                    if (model->rowCount() > count) {
                        model->removeRows(std::min(row, model->rowCount() - count), count);
                    }
                    break;
                case 6:
                    if (rows > 1) {
                        model->moveRows({}, row, 1, {}, other);
                    }
                    break;
                case 7:
                    if (model->columnCount() > 1) {
                        model->Sort(1, ascending ? Qt::AscendingOrder : Qt::DescendingOrder, {});
                    }
                    break;
                case 8:
                    // A tree: the row goes under another one above it.
                    if (row < other && model->columnCount() > 0) {
                        StandardItem* parent = model->GetItem(row, 0);
                        StandardItem* child = model->GetItem(other, 0);
                        if (!parent) {
                            model->SetItem(row, 0, parent = new StandardItem);
                        }
                        if (!child) {
                            model->SetItem(other, 0, child = new StandardItem);
                        }
                        // Avoids a circle, in which a row would be below its own child, and takes
                        // only rows that are still at the top level.
                        if (!parent->IsChildOf(*child) && child->GetParent() == model->GetRootItem()) {
                            parent->SetChild(*child);
                        }
                    }
                    break;
                case 9:
                    // Grows or shrinks by up to three rows, but not below one. Rows cut off take
                    // their tags with them, so rows added later must not show an old number.
                    model->SetRowCount(ascending ? rows + count : std::max(1, rows - count));
                    break;
                default:
                    break;
                }
            }
            // Now and then the first column goes, and a column comes back
            // at the end.
            if (kind == 10 && next(3) == 0) {
                // In the one model the numbers go with the items of the first column, so in the
                // other the tags must go as well. The column added at the end keeps the number of
                // columns at three.
                for (StandardItemModel* model : models) {
                    model->removeColumns(0, 1);
                    model->insertColumns(model->columnCount(), 1);
                }
            }
            expectSame(step);
        }
    }
    // The rows held tags, not only none.
    EXPECT_GT(tagged, 2000);
}

TEST_F(StandardItemModelTest, AColumnOfOutlinesAndOtherValuesSortsAsTheWholeValuesDo)
{
    // Outlines ordered naturally (a9 before a10), texts and a number: the
    // order of the values themselves, as a model holding them whole sorts.
    const std::vector<QVariant> column {QVariant::fromValue(HierarchyItem {QStringLiteral("a10"), 0, false, true}),
        QVariant(QStringLiteral("a5")), QVariant::fromValue(HierarchyItem {QStringLiteral("a9"), 1, false, true}),
        QVariant(3), QVariant::fromValue(HierarchyItem {QStringLiteral("A1"), 0, true, false})};
    // Outlines order by their texts alone in the C locale, by collation
    // and as whole values in others.
    const QLocale previous;
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
    for (const auto& [locale, order] : {std::pair(QLocale::c(), Qt::AscendingOrder),
             std::pair(QLocale::c(), Qt::DescendingOrder),
             std::pair(QLocale(QLocale::English, QLocale::UnitedStates), Qt::AscendingOrder),
             std::pair(QLocale(QLocale::English, QLocale::UnitedStates), Qt::DescendingOrder)}) {
        // Set before the models are made and sorted, because the order of outline values depends
        // on it.
        QLocale::setDefault(locale);
        std::vector<QStringList> sorted;
        for (const bool keepsMarks : {true, false}) {
            StandardItemModel model;
            model.SetRowCount(static_cast<int>(column.size()));
            model.SetColumnCount(2);
            if (keepsMarks) {
                model.SetOutlineColumn(1);
            }
            for (int row = 0; row < model.rowCount(); ++row) {
                // Column 0 keeps the original row number, so after the sort it shows the order
                // reached in a form that does not depend on how column 1 is stored.
                model.setData(model.index(row, 0), row);
                auto* item = new StandardItem;
                model.SetItem(row, 1, item);
                item->SetProgramData(column[static_cast<std::size_t>(row)]);
            }
            model.Sort(1, order, {});
            sorted.push_back(Column(model, 0));
        }
        // The first result comes from the model that keeps marks, the second from the one with
        // whole values. No fixed order is written down, since collation can differ between
        // systems.
        EXPECT_EQ(sorted[0], sorted[1]) << locale.name().toStdString() << " " << order;
    }
}

// The shown value and the program's value start out as one and part at the first edit.
TEST_F(StandardItemModelTest, AnEditOfACellKeepsWhatTheProgramPutThere)
{
    StandardItemModel model;
    model.SetRowCount(1);
    model.SetColumnCount(1);
    auto* item = new StandardItem;
    model.SetItem(0, 0, item);
    item->SetProgramData(Tree("name"));
    // An edit through the model goes to the edit role, so it changes the shown value. The
    // program's value must still read "name", although both came from one call.
    model.setData(model.index(0, 0), Tree("typed"));
    EXPECT_EQ(model.data(model.index(0, 0)).value<HierarchyItem>().text, "typed");
    EXPECT_EQ(model.data(model.index(0, 0), StandardItem::ProgramValueRole).value<HierarchyItem>().text, "name");
    // The program puts its value back: both read it again.
    item->SetProgramData(Tree("again"));
    // An edit that equals the present value changes nothing and must not disturb the program's
    // value. The edit to "later" that follows parts the two again, and the program's stays
    // "again".
    model.setData(model.index(0, 0), Tree("again"));
    EXPECT_EQ(model.data(model.index(0, 0), StandardItem::ProgramValueRole).value<HierarchyItem>().text, "again");
    model.setData(model.index(0, 0), Tree("later"));
    EXPECT_EQ(model.data(model.index(0, 0), StandardItem::ProgramValueRole).value<HierarchyItem>().text, "again");
}

} // namespace
} // namespace hl::gui
