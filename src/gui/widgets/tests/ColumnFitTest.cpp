/*
 * Checks that columns end up wide enough for their headers and contents when a view is shown too
 * narrow for them. Trees opt in through FitColumnsWhenShown() before they are shown, while the
 * table widget is tested without that call. Sizes are read only after Settle() has run the pending
 * events.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/TableWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

class ColumnFitTest : public ::testing::Test {
protected:
    // Widgets need an application object, so it is ensured before a test body creates one.
    ColumnFitTest() { hl::gui::test::EnsureShellTestApplication(); }

    static void Settle()
    {
        // Handling one event can post another, so several turns are run before sizes are read.
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
        }
    }
};

TEST_F(ColumnFitTest, ATreeShownNarrowKeepsItsHeadersAndContentsWhole)
{
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Source/Destination"), QStringLiteral("Amount"),
        QStringLiteral("Source material")});
    // A stretched last section would take its width from the view and hide whether fitting worked.
    tree.header()->setStretchLastSection(false);
    // Three sections of 40 exactly fill the 120 pixel tree, so the headers start out cut.
    tree.header()->setDefaultSectionSize(40);
    hl::gui::FitColumnsWhenShown(tree);
    tree.resize(120, 200);
    tree.show();
    Settle();
    for (int column = 0; column < 3; ++column) {
        EXPECT_GE(tree.header()->sectionSize(column), tree.header()->sectionSizeHint(column)) << column;
    }
    // Rows made later widen their column again.
    auto* item = new QTreeWidgetItem(&tree);
    item->setText(1, QStringLiteral("12 345 678.90 m3 of gravel"));
    Settle();
    // QTreeView makes this method protected; the base class has it public, and the virtual call
    // still reaches the tree's version.
    EXPECT_GE(tree.header()->sectionSize(1), static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(1));
    // A column the user widened stays.
    tree.header()->resizeSection(0, 400);
    hl::gui::FitColumns(tree);
    EXPECT_EQ(tree.header()->sectionSize(0), 400);
}

TEST_F(ColumnFitTest, StretchedColumnsAreNoNarrowerThanTheWidestHeader)
{
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Location"), QStringLiteral("Color"), QStringLiteral("Stack Station")});
    tree.header()->setSectionResizeMode(QHeaderView::Stretch);
    hl::gui::FitColumnsWhenShown(tree);
    tree.resize(90, 200);
    tree.show();
    Settle();
    // Stretched sections share the width equally, about 30 pixels each here, so the longest header
    // sets the minimum for all three.
    const int widest = tree.header()->sectionSizeHint(2);
    for (int column = 0; column < 3; ++column) {
        EXPECT_GE(tree.header()->sectionSize(column), widest) << column;
    }

    hl::gui::TableWidget table;
    table.SetColumnCount(3);
    table.SetHorizontalHeaderLabels({QStringLiteral("Start station"), QStringLiteral("End station"),
        QStringLiteral("Quantity")});
    table.resize(120, 200);
    table.show();
    Settle();
    for (int column = 0; column < 3; ++column) {
        EXPECT_GE(table.horizontalHeader()->sectionSize(column), table.horizontalHeader()->sectionSizeHint(column))
            << column;
    }
}

} // namespace
