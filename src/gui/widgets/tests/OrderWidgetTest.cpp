/*
 * Checks that the list and the tree version of the order widget behave alike, by running each
 * parameterized test once for either kind. Rows carry their starting position as data, so the
 * order after a move or a drop reads directly as a permutation of 0, 1, 2 and so on. Signal spies
 * count the reports of a changed order, since when and how often they come is tested as much as
 * the order itself. A last test covers the adapter on a bare tree widget.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/OrderWidgetBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

enum class OrderViewKind { List, Tree };

std::unique_ptr<hl::gui::OrderWidgetBase> MakeOrderWidgetOf(OrderViewKind kind, int rows)
{
    // A QWidget can't be created before the application object exists, so this must come first.
    hl::gui::test::EnsureShellTestApplication();
    std::unique_ptr<hl::gui::OrderWidgetBase> widget;
    if (kind == OrderViewKind::List) {
        widget = std::make_unique<hl::gui::ListOrderWidget>();
    } else {
        widget = std::make_unique<hl::gui::TreeOrderWidget>();
    }
    std::vector<hl::gui::ListWidgetAdapterItem> items;
    for (int row = 0; row < rows; ++row) {
        items.push_back({QString::number(row), row, {}, QStringLiteral("tip %1").arg(row)});
    }
    widget->SetItems(items);
    return widget;
}

// The data of every row, in order.
std::vector<int> OrderOfRows(const hl::gui::OrderWidgetBase& widget)
{
    // A row lost in a move shortens this result and a doubled one repeats its number, so comparing
    // it with the expected order catches both.
    std::vector<int> order;
    for (const hl::gui::ListWidgetAdapterItem& item : widget.GetItems()) {
        order.push_back(item.data.toInt());
    }
    return order;
}

void SelectOrderRows(hl::gui::OrderWidgetBase& widget, const std::vector<int>& rows)
{
    // Selecting a row below adds to the selection, so earlier rows have to be cleared first.
    widget.ClearSelection();
    for (const int row : rows) {
        widget.SetRowSelected(row, true);
    }
}

class OrderWidgetByKind : public ::testing::TestWithParam<OrderViewKind> {};

TEST_P(OrderWidgetByKind, ButtonsFollowTheSelection)
{
    // Top and bottom need just a selection, and stay enabled even when the selected row is already
    // at that end. Up also needs the first row unselected and down the last one: with rows 0 and 5
    // of 6 selected, both are off.
    const struct {
        int rows;
        std::vector<int> selected;
        bool top, up, down, bottom;
    } cases[] = {
        {0, {}, false, false, false, false},
        {3, {}, false, false, false, false},
        {3, {0}, true, false, true, true},
        {3, {2}, true, true, false, true},
        {6, {2, 4}, true, true, true, true},
        {6, {0, 5}, true, false, false, true},
    };
    for (const auto& each : cases) {
        const auto widget = MakeOrderWidgetOf(GetParam(), each.rows);
        SelectOrderRows(*widget, each.selected);
        const std::string name = std::to_string(each.rows) + " rows, " + std::to_string(each.selected.size());
        EXPECT_EQ(widget->GetTopButton()->isEnabled(), each.top) << name;
        EXPECT_EQ(widget->GetUpButton()->isEnabled(), each.up) << name;
        EXPECT_EQ(widget->GetDownButton()->isEnabled(), each.down) << name;
        EXPECT_EQ(widget->GetBottomButton()->isEnabled(), each.bottom) << name;
    }
}

TEST_P(OrderWidgetByKind, MovesKeepTheRowsSelectedAndReportOnce)
{
    using Move = void (hl::gui::OrderWidgetBase::*)();
    // Rows 2 and 4 of six are moved. Up swaps each with the row before it, giving 0 2 1 4 3 5 with
    // the selection at 1 and 3. To the top they go as a block in their row order, 2 before 4,
    // although 4 was selected first.
    const struct {
        const char* name;
        Move move;
        std::vector<int> order;
        std::vector<int> selected;
    } cases[] = {
        {"up", &hl::gui::OrderWidgetBase::MoveUp, {0, 2, 1, 4, 3, 5}, {1, 3}},
        {"top", &hl::gui::OrderWidgetBase::MoveToTop, {2, 4, 0, 1, 3, 5}, {0, 1}},
        {"down", &hl::gui::OrderWidgetBase::MoveDown, {0, 1, 3, 2, 5, 4}, {3, 5}},
        {"bottom", &hl::gui::OrderWidgetBase::MoveToBottom, {0, 1, 3, 5, 2, 4}, {4, 5}},
    };
    for (const auto& each : cases) {
        const auto widget = MakeOrderWidgetOf(GetParam(), 6);
        SelectOrderRows(*widget, {4, 2});
        widget->SetCurrentRow(4);
        // Making row 4 current may have reduced the selection to that row, so row 2 is selected
        // again afterwards.
        widget->SetRowSelected(2, true);
        // Connected after the setup, so the count covers the move alone.
        QSignalSpy changed(widget.get(), &hl::gui::OrderWidgetBase::OrderChanged);
        (widget.get()->*each.move)();
        EXPECT_EQ(OrderOfRows(*widget), each.order) << each.name;
        EXPECT_EQ(widget->GetSelectedRows(), each.selected) << each.name;
        // The current row must follow its item, not its position: after a move up it is row 3,
        // which still holds 4.
        EXPECT_EQ(widget->GetItems()[static_cast<std::size_t>(widget->GetCurrentRow())].data.toInt(), 4) << each.name;
        EXPECT_EQ(changed.count(), 1) << each.name;
    }
}

// A report does not prove that the order differs: with the last row selected, moving down stays
// silent, while moving to the bottom reports once and leaves 0 1 2 3 as it was.
TEST_P(OrderWidgetByKind, AtTheEndDownDoesNothingAndBottomStillReports)
{
    const auto widget = MakeOrderWidgetOf(GetParam(), 4);
    SelectOrderRows(*widget, {3});
    EXPECT_FALSE(widget->GetDownButton()->isEnabled());
    EXPECT_TRUE(widget->GetBottomButton()->isEnabled());
    QSignalSpy changed(widget.get(), &hl::gui::OrderWidgetBase::OrderChanged);
    widget->MoveDown();
    EXPECT_EQ(changed.count(), 0);
    widget->MoveToBottom();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(OrderOfRows(*widget), (std::vector<int> {0, 1, 2, 3}));
}

TEST_P(OrderWidgetByKind, FillingNeverReportsAChangeOfOrder)
{
    const auto widget = MakeOrderWidgetOf(GetParam(), 0);
    QSignalSpy changed(widget.get(), &hl::gui::OrderWidgetBase::OrderChanged);
    widget->AddItem({QStringLiteral("a"), 1, {}, {}});
    widget->AddItem({QStringLiteral("c"), 3, {}, {}});
    widget->InsertItem(1, {QStringLiteral("b"), 2, {}, {}});
    EXPECT_EQ(OrderOfRows(*widget), (std::vector<int> {1, 2, 3}));
    const hl::gui::ListWidgetAdapterItem taken = widget->TakeItem(0);
    EXPECT_EQ(taken.text, QStringLiteral("a"));
    widget->RemoveItem(0);
    // One row is left here, so 7 is out of range: removing it changes nothing, and taking it
    // yields an item without text.
    widget->RemoveItem(7);
    EXPECT_EQ(widget->TakeItem(7).text, QString());
    EXPECT_EQ(OrderOfRows(*widget), std::vector<int> {3});
    // Emptying the widget also has to update the buttons, as no selection is left.
    widget->SetItems({});
    EXPECT_EQ(widget->GetCount(), 0);
    EXPECT_FALSE(widget->GetTopButton()->isEnabled());
    EXPECT_EQ(changed.count(), 0);
}

TEST_P(OrderWidgetByKind, SelectedRowsComeAscendingWhateverTheOrderOfSelecting)
{
    const auto widget = MakeOrderWidgetOf(GetParam(), 5);
    SelectOrderRows(*widget, {4, 1, 3});
    EXPECT_EQ(widget->GetSelectedRows(), (std::vector<int> {1, 3, 4}));
}

// A drop lands between rows, never inside one: no row goes missing, and the
// order is reported once the rows have moved.
TEST_P(OrderWidgetByKind, ADropMovesTheSelectedRowsBetweenRowsAndReportsAfterwards)
{
    // Row 3 of five is dragged each time. A drop on the middle of row 1 lands before it, giving 0
    // 3 1 2 4, and one near the bottom of row 4 lands after it. A target row of -1 stands for the
    // free space under the rows, where the drop appends.
    const struct {
        const char* name;
        int targetRow;
        // Where in the target row's height the drop happens, from its top.
        double height;
        std::vector<int> order;
    } cases[] = {
        {"onto the middle of row 1", 1, 0.5, {0, 3, 1, 2, 4}},
        {"onto the top of row 0", 0, 0.1, {3, 0, 1, 2, 4}},
        {"onto the bottom of row 4", 4, 0.9, {0, 1, 2, 4, 3}},
        {"below every row", -1, 0.0, {0, 1, 2, 4, 3}},
    };
    for (const auto& each : cases) {
        const auto widget = MakeOrderWidgetOf(GetParam(), 5);
        widget->resize(300, 400);
        widget->show();
        // The drop points come from the rows' rectangles on screen, so the window must be shown
        // and laid out before they are computed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        SelectOrderRows(*widget, {3});
        auto* view = static_cast<QAbstractItemView*>(widget->GetView());
        // Two pixels above the lower edge of the viewport; the height of 400 set above leaves free
        // space there under five rows.
        QPoint point(10, view->viewport()->height() - 2);
        if (each.targetRow >= 0) {
            const QRect rect = view->visualRect(view->model()->index(each.targetRow, 0));
            point = QPoint(rect.left() + 5, rect.top() + static_cast<int>(rect.height() * each.height));
        }
        QSignalSpy changed(widget.get(), &hl::gui::OrderWidgetBase::OrderChanged);
        QMimeData mime;
        QDropEvent drop(point, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Outside a real drag the application routes no drop to the view.
        EXPECT_TRUE(widget->eventFilter(view->viewport(), &drop)) << each.name;
        // The rows have already moved when the filter returns, but the signal comes later from the
        // event loop. A listener therefore never sees a half-finished drop.
        EXPECT_EQ(changed.count(), 0) << each.name;
        EXPECT_EQ(OrderOfRows(*widget), each.order) << each.name;
        // Runs the event loop until the signal arrives, for at most a second; the count after it
        // rules out a second report.
        EXPECT_TRUE(changed.wait(1000)) << each.name;
        EXPECT_EQ(changed.count(), 1) << each.name;
        // A tree could take a drop as a child of the target row, which would remove it from the
        // top level, so no row may have children afterwards.
        if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                EXPECT_EQ(tree->topLevelItem(row)->childCount(), 0) << each.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ListAndTree, OrderWidgetByKind, ::testing::Values(OrderViewKind::List, OrderViewKind::Tree));

TEST(ListWidgetAdapterTest, TreeRowsCarryAllFourFieldsInTheFirstColumn)
{
    hl::gui::test::EnsureShellTestApplication();
    QTreeWidget tree;
    tree.setColumnCount(2);
    hl::gui::ListWidgetAdapter adapter(&tree);
    adapter.AddItem({QStringLiteral("Name"), QStringLiteral("name"), {}, QStringLiteral("The name")});
    // A different text in the second column shows that the adapter reads the row back from the
    // first.
    tree.topLevelItem(0)->setText(1, QStringLiteral("other column"));
    const hl::gui::ListWidgetAdapterItem item = adapter.GetItem(0);
    EXPECT_EQ(item.text, QStringLiteral("Name"));
    EXPECT_EQ(item.data, QVariant(QStringLiteral("name")));
    EXPECT_EQ(item.toolTip, QStringLiteral("The name"));
    // Adding a row does not make it current; -1 means that there is no current row.
    EXPECT_EQ(adapter.GetCurrentRow(), -1);
    adapter.SetCurrentRow(0);
    EXPECT_EQ(adapter.GetCurrentRow(), 0);
}

} // namespace
