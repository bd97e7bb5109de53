/*
 * Checks the list builder, in which the user moves items from an available side, a list or a tree,
 * to an ordered selected side. The tests fill both sides, select rows and call the same add and
 * remove methods for every layout, then compare the item lists and the signals sent to the owner.
 * An available list gives up the items that are added, while an available tree keeps them. Which
 * items may be added depends on their data and on their group flag, so the helpers build items
 * with and without both. The last test saves pictures of the dialog and of the vertical layout.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/ListBuilderDialog.h"
#include "gui/widgets/ListBuilderWidget.h"
#include "gui/widgets/OrderWidgetBase.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

using hl::gui::ListBuilderItem;
using hl::gui::ListBuilderWidget;

// Uses each text as its own data as well, which makes the items addable and lets the signals be
// compared with plain texts. The final false marks a row that is no group.
std::vector<ListBuilderItem> MakeBuilderItems(const QStringList& texts)
{
    std::vector<ListBuilderItem> items;
    for (const QString& text : texts) {
        items.push_back({text, text, {}, {}, {}, false});
    }
    return items;
}

QStringList BuilderTexts(const std::vector<ListBuilderItem>& items)
{
    QStringList texts;
    for (const ListBuilderItem& item : items) {
        texts.append(item.text);
    }
    return texts;
}

// Sets the state of every row, so an earlier selection never remains. Rows are found by text
// because the widget sorts the available side, and a row number would depend on that order.
void SelectAvailableTexts(ListBuilderWidget& builder, const QStringList& texts)
{
    QListWidget* list = builder.GetAvailableList();
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row) {
        list->item(row)->setSelected(texts.contains(list->item(row)->text()));
    }
}

class ListBuilderFixture : public ::testing::Test {
protected:
    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    ListBuilderWidget m_builder {ListBuilderWidget::AvailableList | ListBuilderWidget::SelectedList};
};

TEST_F(ListBuilderFixture, AddingMovesTheItemsToTheEndInTheirOrderAndTellsChangedFirst)
{
    m_builder.SetAvailableItems(MakeBuilderItems({"e", "c", "a", "d", "b"}));
    // The items went in as e, c, a, d, b, so the available side sorts them by text and does not
    // keep the order given.
    EXPECT_EQ(BuilderTexts(m_builder.GetAvailableItems()), (QStringList {"a", "b", "c", "d", "e"}));
    QStringList heard;
    // Both receivers write into one list, which is how the order of the two different signals
    // becomes visible.
    QObject::connect(&m_builder, &ListBuilderWidget::ItemAdded, &m_builder, [&heard](const QStringList& data) {
        heard.append(QStringLiteral("added ") + data.join(QLatin1Char(',')));
    });
    // An owner connected before the Changed receiver still hears Changed after.
    QObject::connect(&m_builder, &ListBuilderWidget::Changed, [&heard] { heard.append(QStringLiteral("changed")); });
    SelectAvailableTexts(m_builder, {"b", "d"});
    EXPECT_TRUE(m_builder.GetAddButton()->isEnabled());
    m_builder.AddSelectedItems();

    EXPECT_EQ(BuilderTexts(m_builder.GetSelectedItems()), (QStringList {"b", "d"}));
    // The added rows come out selected, with the first of them current. That is why
    // RemoveSelectedItems further down takes back exactly b and d without a new selection.
    EXPECT_EQ(m_builder.GetSelectedWidget()->GetSelectedRows(), (std::vector<int> {0, 1}));
    EXPECT_EQ(m_builder.GetSelectedWidget()->GetCurrentRow(), 0);
    EXPECT_EQ(BuilderTexts(m_builder.GetAvailableItems()), (QStringList {"a", "c", "e"}));
    // Changed comes first, so an owner that handles ItemAdded finds the change already told. The
    // data arrives as d, b although the rows stand as b, d, so its order says nothing about the
    // order shown.
    EXPECT_EQ(heard, (QStringList {"changed", "added d,b"}));

    QSignalSpy removed(&m_builder, &ListBuilderWidget::ItemRemoved);
    m_builder.RemoveSelectedItems();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(m_builder.GetSelectedItems().empty());
    // Removed items return to their sorted places, not to the end.
    EXPECT_EQ(BuilderTexts(m_builder.GetAvailableItems()), (QStringList {"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(m_builder.GetRemoveButton()->isEnabled());
    m_builder.RemoveSelectedItems();
    EXPECT_EQ(removed.count(), 1) << "nothing to remove, nothing told";
}

// The place of insertion follows the selection on the selected side. With row 1 of x, y, z
// selected, "a" becomes row 2; with rows 0 and 1 it is again the last one that counts. No
// selection, or the last row, puts it at the end.
TEST_F(ListBuilderFixture, AddingGoesInBehindTheLastSelectedRow)
{
    const struct {
        std::vector<int> selected;
        QStringList result;
    } cases[] = {
        {{1}, {"x", "y", "a", "z"}},
        {{0, 1}, {"x", "y", "a", "z"}},
        {{}, {"x", "y", "z", "a"}},
        {{2}, {"x", "y", "z", "a"}},
    };
    for (const auto& each : cases) {
        // Adding took "a" out of the available list, so both sides are filled anew for each case.
        m_builder.SetAvailableItems(MakeBuilderItems({"a"}));
        m_builder.SetSelectedItems(MakeBuilderItems({"x", "y", "z"}));
        m_builder.GetSelectedWidget()->ClearSelection();
        for (const int row : each.selected) {
            m_builder.GetSelectedWidget()->SetRowSelected(row, true);
        }
        SelectAvailableTexts(m_builder, {"a"});
        m_builder.AddSelectedItems();
        EXPECT_EQ(BuilderTexts(m_builder.GetSelectedItems()), each.result) << each.result.join(',').toStdString();
    }
}

TEST_F(ListBuilderFixture, TheFilterIgnoresCaseAndClearingShowsEverything)
{
    m_builder.SetAvailableItems(MakeBuilderItems({"xyz", "CAB", "abc"}));
    // A filtered row is hidden, not removed, so findItems still finds it. The text has to exist in
    // the list, as front() needs at least one match.
    const auto hidden = [this](const QString& text) {
        return m_builder.GetAvailableList()->findItems(text, Qt::MatchExactly).front()->isHidden();
    };
    // "CAB" contains "ab" once case is ignored, and the match may lie in the middle of the text;
    // "xyz" has no such part.
    QTest::keyClicks(m_builder.GetFilterEdit(), QStringLiteral("ab"));
    EXPECT_TRUE(hidden("xyz"));
    EXPECT_FALSE(hidden("CAB"));
    EXPECT_FALSE(hidden("abc"));
    m_builder.GetFilterEdit()->clear();
    EXPECT_FALSE(hidden("xyz"));
}

TEST_F(ListBuilderFixture, ItemsWithoutDataAreNeverAdded)
{
    std::vector<ListBuilderItem> items = MakeBuilderItems({"a", "b"});
    // An invalid QVariant means that the item has nothing to hand over. It can still be selected,
    // but it does not enable the Add button.
    items[1].data = QVariant();
    m_builder.SetAvailableItems(items);
    SelectAvailableTexts(m_builder, {"b"});
    EXPECT_FALSE(m_builder.GetAddButton()->isEnabled());
    QSignalSpy added(&m_builder, &ListBuilderWidget::ItemAdded);
    // Called past the disabled button, the method still sends ItemAdded, with an empty list. A
    // receiver has to cope with that.
    m_builder.AddSelectedItems();
    ASSERT_EQ(added.count(), 1);
    EXPECT_TRUE(added.front().front().toStringList().isEmpty());
    EXPECT_TRUE(m_builder.GetSelectedItems().empty());
}

TEST_F(ListBuilderFixture, ResetOnlyTellsTheOwner)
{
    m_builder.SetAvailableItems(MakeBuilderItems({"a", "b"}));
    m_builder.SetSelectedItems(MakeBuilderItems({"c"}));
    QSignalSpy reset(&m_builder, &ListBuilderWidget::ItemsReset);
    QSignalSpy changed(&m_builder, &ListBuilderWidget::Changed);
    // Reset puts nothing back by itself. Each signal comes once and both sides stay as they are,
    // so refilling them is up to the owner.
    m_builder.Reset();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(BuilderTexts(m_builder.GetSelectedItems()), QStringList {"c"});
    EXPECT_EQ(BuilderTexts(m_builder.GetAvailableItems()), (QStringList {"a", "b"}));
}

TEST(ListBuilderWithoutSelectedSide, KeepsNothingAndAlwaysOffersRemove)
{
    hl::gui::test::EnsureShellTestApplication();
    ListBuilderWidget builder(ListBuilderWidget::AvailableList | ListBuilderWidget::ResetButton);
    builder.SetAvailableItems(MakeBuilderItems({"a", "b"}));
    // There is no selected side to hold the item, so it is dropped without an error.
    builder.SetSelectedItems(MakeBuilderItems({"c"}));
    EXPECT_TRUE(builder.GetSelectedItems().empty());
    // With no selection to go by, the Remove button stays enabled, and a click is passed on as
    // ItemRemoved for the owner to act upon.
    EXPECT_TRUE(builder.GetRemoveButton()->isEnabled());
    QSignalSpy removed(&builder, &ListBuilderWidget::ItemRemoved);
    builder.GetRemoveButton()->click();
    EXPECT_EQ(removed.count(), 1);
    QSignalSpy added(&builder, &ListBuilderWidget::ItemAdded);
    SelectAvailableTexts(builder, {"a"});
    builder.AddSelectedItems();
    ASSERT_EQ(added.count(), 1);
    // Adding works as a message too: the data of "a" is told although no list here takes it in.
    EXPECT_EQ(added.front().front().toStringList(), QStringList {"a"});
}

// A tree of a group without data, a row with data and their children.
std::vector<ListBuilderItem> MakeBuilderTree()
{
    // The group flag and the data are independent. "Group" has the flag and no data, while "Other"
    // and "Sub group" have both, which lets the tests tell the two conditions apart.
    ListBuilderItem group {QStringLiteral("Group"), {}, {}, {}, {}, true};
    ListBuilderItem child {QStringLiteral("Child"), QStringLiteral("child"), {}, {}, {}, false};
    child.children.push_back({QStringLiteral("Grandchild"), QStringLiteral("grandchild"), {}, {}, {}, false});
    // push_back copies the item, so a child needs its own children before it is put into its
    // parent. Later changes to it would not reach the copy.
    group.children.push_back(child);
    ListBuilderItem subGroup {QStringLiteral("Sub group"), QStringLiteral("10"), {}, {}, {}, true};
    subGroup.children.push_back({QStringLiteral("Deep"), QStringLiteral("deep"), {}, {}, {}, false});
    ListBuilderItem other {QStringLiteral("Other"), QStringLiteral("-1"), {}, {}, {}, true};
    other.children.push_back(subGroup);
    ListBuilderItem parent {QStringLiteral("Parent"), QStringLiteral("parent"), {}, {}, {}, false};
    parent.children.push_back({QStringLiteral("xyz"), QStringLiteral("xyz"), {}, {}, {}, false});
    return {group, other, parent};
}

// Searches all levels in the first column and returns the first match, or null. The texts in the
// tree are unique, so the first match is the only one.
QTreeWidgetItem* FindBuilderTreeItem(const ListBuilderWidget& builder, const QString& text)
{
    const QList<QTreeWidgetItem*> found =
        builder.GetAvailableTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.front();
}

// An added row is named by its path, because without the tree around it "Deep" would not say where
// it belongs. "Group" has no data and is left out of the path, so its child reads "Child"; "Other"
// and "Sub group" have data and appear in "Other > Sub group > Deep".
TEST(ListBuilderTree, AddedRowsShowTheirPathAndTheTreeKeepsThem)
{
    hl::gui::test::EnsureShellTestApplication();
    ListBuilderWidget builder(ListBuilderWidget::AvailableTree | ListBuilderWidget::SelectedList);
    builder.SetAvailableItems(MakeBuilderTree());
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Child", "Child"},
        {"Grandchild", "Child > Grandchild"},
        {"Deep", "Other > Sub group > Deep"},
        {"xyz", "Parent > xyz"},
        {"Parent", "Parent"},
    };
    for (const auto& each : cases) {
        // Empties the selected side, so that the one item found later is the one this case has
        // added.
        builder.SetSelectedItems({});
        builder.GetAvailableTree()->clearSelection();
        QTreeWidgetItem* item = FindBuilderTreeItem(builder, QString::fromLatin1(each.text));
        ASSERT_NE(item, nullptr) << each.text;
        item->setSelected(true);
        builder.AddSelectedItems();
        const std::vector<ListBuilderItem> selected = builder.GetSelectedItems();
        ASSERT_EQ(selected.size(), 1U) << each.text;
        EXPECT_EQ(selected.front().text, QString::fromLatin1(each.shown));
        // Only the text is extended by the path; the data stays that of the tree row. The pointer
        // is still valid after adding because the tree keeps its rows.
        EXPECT_EQ(selected.front().data, item->data(0, Qt::UserRole));
        EXPECT_NE(FindBuilderTreeItem(builder, QString::fromLatin1(each.text)), nullptr) << each.text;
    }
}

// Two of the three rows have data, so it is the group flag that keeps them from being added.
TEST(ListBuilderTree, GroupRowsAloneCannotBeAdded)
{
    hl::gui::test::EnsureShellTestApplication();
    ListBuilderWidget builder(ListBuilderWidget::AvailableTree | ListBuilderWidget::SelectedList);
    builder.SetAvailableItems(MakeBuilderTree());
    for (const char* text : {"Group", "Other", "Sub group"}) {
        FindBuilderTreeItem(builder, QString::fromLatin1(text))->setSelected(true);
    }
    EXPECT_FALSE(builder.GetAddButton()->isEnabled());
    QSignalSpy added(&builder, &ListBuilderWidget::ItemAdded);
    builder.AddSelectedItems();
    ASSERT_EQ(added.count(), 1);
    EXPECT_TRUE(added.front().front().toStringList().isEmpty());
    EXPECT_TRUE(builder.GetSelectedItems().empty());
    // The groups are still selected here. One addable row among them is enough to enable the
    // button.
    FindBuilderTreeItem(builder, QStringLiteral("Deep"))->setSelected(true);
    EXPECT_TRUE(builder.GetAddButton()->isEnabled());
}

TEST(ListBuilderTree, StartsCollapsedAndAFilterTypedAndClearedLeavesItExpanded)
{
    hl::gui::test::EnsureShellTestApplication();
    ListBuilderWidget builder(ListBuilderWidget::AvailableTree | ListBuilderWidget::SelectedList);
    builder.SetAvailableItems(MakeBuilderTree());
    QTreeWidget* tree = builder.GetAvailableTree();
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        EXPECT_FALSE(tree->topLevelItem(row)->isExpanded());
    }
    // The capitals match "xyz", as case is ignored in the tree too. "Group" has no match in itself
    // or below it and is hidden.
    QTest::keyClicks(builder.GetFilterEdit(), QStringLiteral("XY"));
    EXPECT_FALSE(FindBuilderTreeItem(builder, QStringLiteral("xyz"))->isHidden());
    EXPECT_TRUE(FindBuilderTreeItem(builder, QStringLiteral("Group"))->isHidden());
    builder.GetFilterEdit()->clear();
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        // Clearing the filter shows all rows again but does not restore the collapsed start: even
        // rows the filter had hidden end up expanded.
        EXPECT_TRUE(tree->topLevelItem(row)->isExpanded());
        EXPECT_FALSE(tree->topLevelItem(row)->isHidden());
    }
}

TEST(ListBuilderPicture, DialogShowsBothSidesFilterAndArrows)
{
    hl::gui::test::EnsureShellTestApplication();
    hl::gui::ListBuilderDialog dialog(MakeBuilderItems({"Copy", "Paste", "Cut", "Undo"}), MakeBuilderItems({"Save"}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Items"));
    dialog.resize(520, 320);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The picture is for looking at. The test itself only requires that the dialog can be drawn
    // and the file written.
    EXPECT_TRUE(dialog.grab().save(hl::gui::test::GetTestArtifactsFolder() + "/list_builder_dialog.png"));

    ListBuilderWidget vertical(ListBuilderWidget::AvailableTree | ListBuilderWidget::SelectedList
                               | ListBuilderWidget::ResetButton | ListBuilderWidget::VerticalLayout);
    vertical.SetAvailableItems(MakeBuilderTree());
    // In the vertical layout the button carries a word, so its meaning does not rest on an arrow
    // alone.
    EXPECT_EQ(vertical.GetAddButton()->text(), QStringLiteral("Add"));
    vertical.resize(300, 480);
    vertical.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vertical));
    EXPECT_TRUE(vertical.grab().save(hl::gui::test::GetTestArtifactsFolder() + "/list_builder_vertical.png"));
}

} // namespace
