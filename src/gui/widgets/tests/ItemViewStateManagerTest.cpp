/*
 * Checks how ItemViewStateManager carries column widths, scroll positions, expanded rows and the
 * sort indicator of a view across a refill and between sessions through QSettings. The tests
 * follow the manager's cycle: the first Save only arms it, Restore applies the state, and a later
 * Save records what the view shows. Stored values are prepared before the manager is made and read
 * back once its scope has ended. Each fixture works under its own settings key, so no test sees
 * the state of another.
 */
#include "ShellTestApplication.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/ItemViewStateManager.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <boost/uuid/random_generator.hpp>

#include <memory>

namespace {

using hl::gui::ItemViewStateManager;

// QSettings stores a list as a QVariantList, so the numbers are wrapped one by one.
QVariantList ToVariantList(const std::vector<int>& values)
{
    QVariantList list;
    for (const int value : values) {
        list.push_back(value);
    }
    return list;
}

// Gives an empty vector if nothing is stored. Each entry goes through toInt because some settings
// formats hand numbers back as texts.
std::vector<int> StoredWidths(const QString& key)
{
    std::vector<int> widths;
    for (const QVariant& width : QSettings().value(key + QStringLiteral("/columnWidths")).toList()) {
        widths.push_back(width.toInt());
    }
    return widths;
}

class ViewStateFixture : public ::testing::Test {
protected:
    ViewStateFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        // The counter is shared by all fixtures of the run and raised first, giving
        // ViewStateTest1, ViewStateTest2 and so on. The same names come up in the next run, so
        // whatever that run finds under the key is removed, with all its subkeys.
        m_key = QStringLiteral("ViewStateTest%1").arg(++s_count);
        QSettings().remove(m_key);
    }

    // A table of the given columns with interactive sections.
    std::unique_ptr<QTableView> MakeTable(int columns)
    {
        auto table = std::make_unique<QTableView>();
        // The table shows the fixture's one model without owning it, so making another table
        // resizes the model for both.
        table->setModel(&m_model);
        m_model.setColumnCount(columns);
        m_model.setRowCount(30);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        table->resize(300, 200);
        return table;
    }

    // Parents "a" .. "d", each with two children; keys are the texts.
    std::unique_ptr<QTreeView> MakeTree()
    {
        auto tree = std::make_unique<QTreeView>();
        FillTree();
        tree->setModel(&m_model);
        return tree;
    }

    // Also serves as the refill: clear() deletes all items, which makes the view forget its
    // expanded rows and invalidates old indexes. The texts come back the same, and they are what
    // the manager recognises rows by.
    void FillTree()
    {
        m_model.clear();
        for (const char* name : {"a", "b", "c", "d"}) {
            auto* parent = new QStandardItem(QString::fromLatin1(name));
            parent->appendRow(new QStandardItem(QString::fromLatin1(name) + QStringLiteral("1")));
            parent->appendRow(new QStandardItem(QString::fromLatin1(name) + QStringLiteral("2")));
            m_model.appendRow(parent);
        }
    }

    static inline int s_count = 0;
    QString m_key;
    QStandardItemModel m_model;
};

TEST_F(ViewStateFixture, StoredWidthsApplyToTheColumnsThereAreAndSkipMinusOne)
{
    struct Case {
        const char* name;
        std::vector<int> stored;
        // 254 is 255 without its lowest bit. With it the stored widths are ignored and each column
        // stays at its default.
        int parts;
        std::vector<int> expectedShown; // -2: left at the default width
    };
    const std::vector<Case> cases = {
        {"five widths on three columns", {40, 50, 60, 70, 80}, 255, {40, 50, 60}},
        {"minus one is skipped", {40, -1, 60}, 255, {40, -2, 60}},
        {"widths are not a part", {40, 50, 60}, 254, {-2, -2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a key of its own, since the manager writes to it and would otherwise
        // change the start of the next case.
        const QString key = m_key + QString::fromLatin1(c.name).remove(' ');
        QSettings().setValue(key + QStringLiteral("/columnWidths"), ToVariantList(c.stored));
        auto table = MakeTable(3);
        // Read before the manager exists, so it is the width no stored value has touched.
        const int defaultWidth = table->horizontalHeader()->sectionSize(1);
        {
            // The inner scope ends the manager while the table still lives, and before the stored
            // widths are counted. Five stored widths on three columns thus shrink to three
            // entries.
            ItemViewStateManager manager(table.get(), key, nullptr, c.parts);
            manager.Save();
            manager.Restore();
            for (int column = 0; column < 3; ++column) {
                const int expected = c.expectedShown[static_cast<std::size_t>(column)];
                EXPECT_EQ(table->columnWidth(column), expected == -2 ? defaultWidth : expected) << column;
            }
            manager.Save();
        }
        // The next save stores the widths of the columns the view has.
        EXPECT_EQ(StoredWidths(key).size(), 3u);
    }
}

TEST_F(ViewStateFixture, RestoreBeforeTheFirstSaveAppliesTheLoadedStateAgainAfterIt)
{
    QSettings().setValue(m_key + QStringLiteral("/columnWidths"), ToVariantList({70, 80}));
    auto table = MakeTable(2);
    ItemViewStateManager manager(table.get(), m_key);
    manager.Restore();
    EXPECT_EQ(table->columnWidth(0), 70);
    // The width of 120 must not be recorded, as the Save after it comes first and only arms. The
    // second Restore therefore brings back the loaded 70.
    table->setColumnWidth(0, 120);
    manager.Save(); // only arms
    manager.Restore();
    EXPECT_EQ(table->columnWidth(0), 70);
}

TEST_F(ViewStateFixture, ScrollPositionsComeBackAfterARefill)
{
    auto table = MakeTable(12);
    // Scroll bars have a range only once the table is laid out. Twelve columns and 30 rows are
    // more than 300 by 200 pixels can show, so 7 and 3 are reachable positions.
    table->show();
    ItemViewStateManager manager(table.get(), m_key);
    manager.Save();
    manager.Restore();
    table->verticalScrollBar()->setValue(7);
    table->horizontalScrollBar()->setValue(3);
    manager.Save();
    // A recording Save turns auto scroll off, so that the view does not move by itself during the
    // refill; Restore turns it on again.
    EXPECT_FALSE(table->hasAutoScroll());
    // Emptying the model takes the scroll range away, and with it the position, just as reloading
    // data does.
    m_model.setRowCount(0);
    m_model.setRowCount(30);
    table->verticalScrollBar()->setValue(0);
    manager.Restore();
    EXPECT_EQ(table->verticalScrollBar()->value(), 7);
    EXPECT_EQ(table->horizontalScrollBar()->value(), 3);
    EXPECT_TRUE(table->hasAutoScroll());
}

TEST_F(ViewStateFixture, ATableRecordsNoExpandedRows)
{
    auto table = MakeTable(2);
    m_model.setItem(0, 0, new QStandardItem(QStringLiteral("row")));
    {
        ItemViewStateManager manager(table.get(), m_key);
        manager.Save();
        manager.Restore();
        manager.Save();
        EXPECT_EQ(manager.GetExpandedCount(), 0u);
    }
    EXPECT_TRUE(QSettings().value(m_key + QStringLiteral("/expanded")).toMap().isEmpty());
}

TEST_F(ViewStateFixture, ExpandedTreeRowsSurviveARefillAndRowsNoLongerShownKeepTheirEntry)
{
    auto tree = MakeTree();
    ItemViewStateManager manager(tree.get(), m_key);
    manager.Save();
    manager.Restore();
    tree->expand(m_model.index(1, 0));
    tree->expand(m_model.index(3, 0));
    manager.Save();
    FillTree();
    // Row 3 is "d", which was expanded. With the row gone Restore has nothing to open, but the
    // entry stays at true in case the row returns.
    m_model.removeRow(3);
    manager.Restore();
    EXPECT_FALSE(tree->isExpanded(m_model.index(0, 0)));
    EXPECT_TRUE(tree->isExpanded(m_model.index(1, 0)));
    EXPECT_EQ(manager.GetExpanded(QStringLiteral("d")), std::optional<bool>(true));
}

TEST_F(ViewStateFixture, AnObjectRowIsKeyedByItsObjectId)
{
    hl::gui::RegisterCustomTypes();
    const boost::uuids::uuid id = boost::uuids::random_generator()();
    hl::gui::ObjectItem item;
    item.objectId = id;
    QStandardItem cell;
    cell.setData(QVariant::fromValue(item), Qt::UserRole);
    cell.setData(QStringLiteral("shown name"), Qt::DisplayRole);
    // The model takes ownership of an item that lives on the stack. The takeRow below releases it
    // again; without that the model would try to delete it.
    m_model.appendRow(&cell);
    const QString itemKey = ItemViewStateManager::GetItemKey(m_model.index(0, 0));
    m_model.takeRow(0);
    EXPECT_EQ(itemKey, hl::gui::ToQUuid(id).toString(QUuid::WithBraces));
    // 36 characters of the id and two braces. The display text set above plays no part in the key.
    EXPECT_EQ(itemKey.size(), 38);
}

TEST_F(ViewStateFixture, ADestroyedViewLeavesTheStateTheUserLastSawInTheSettings)
{
    auto table = MakeTable(3);
    table->show();
    {
        ItemViewStateManager manager(table.get(), m_key);
        manager.Save();
        manager.Restore();
        // The user widens a column and scrolls; then the view goes first.
        table->setColumnWidth(1, 155);
        table->verticalScrollBar()->setValue(5);
        // No Save runs between the user's changes and the end of the view, so the manager must get
        // hold of 155 and 5 without being asked. Save afterwards is harmless, while Restore
        // without a view throws.
        table.reset();
        manager.Save();
        EXPECT_THROW(manager.Restore(), std::runtime_error);
    }
    const std::vector<int> widths = StoredWidths(m_key);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[1], 155);
    EXPECT_EQ(QSettings().value(m_key + QStringLiteral("/scrollY")).toInt(), 5);
}

TEST_F(ViewStateFixture, OnlyTheMostRecentExpandedEntriesAreKept)
{
    QVariantMap old;
    // Fills the store to its limit, so each row the tree adds has to push out an old entry.
    for (int i = 0; i < static_cast<int>(ItemViewStateManager::MaxExpandedEntries); ++i) {
        old.insert(QStringLiteral("old%1").arg(i), true);
    }
    QSettings().setValue(m_key + QStringLiteral("/expanded"), old);
    auto tree = MakeTree();
    {
        ItemViewStateManager manager(tree.get(), m_key);
        manager.Save();
        manager.Restore();
        tree->expand(m_model.index(0, 0));
        manager.Save();
    }
    const QVariantMap stored = QSettings().value(m_key + QStringLiteral("/expanded")).toMap();
    EXPECT_EQ(stored.size(), static_cast<int>(ItemViewStateManager::MaxExpandedEntries));
    // Only "a" was expanded, yet collapsed rows and children are recorded too. They count as seen
    // and take precedence over the old entries.
    for (const char* seen : {"a", "a1", "b", "d2"}) {
        EXPECT_TRUE(stored.contains(QString::fromLatin1(seen))) << seen;
    }
    EXPECT_TRUE(stored.value(QStringLiteral("a")).toBool());
}

TEST_F(ViewStateFixture, ASortSectionWithoutOrderRestoresNoIndicator)
{
    // A section is stored without its order. Half an indicator is not applied, so the header keeps
    // section 2.
    QSettings().setValue(m_key + QStringLiteral("/sortIndicatorSection"), 1);
    auto table = MakeTable(3);
    table->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    ItemViewStateManager manager(table.get(), m_key);
    manager.Restore();
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 2);
}

} // namespace
