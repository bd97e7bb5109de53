/*
 * Checks a list of a view's drawings against the order kept in the view's settings, which the rows
 * show reversed: the last object drawn is the first row. The fixture puts four rectangles into the
 * settings and binds the list to the view. Tests then select rows, trigger actions by their text
 * or change the tree itself, and compare the refilled rows, the undo count and the description of
 * the last change. Row numbers refer to the list as last filled, so rows are selected again after
 * a command has reordered or refilled it.
 */
#include "DrawingTestSupport.h"
#include "GraphicalViewTestSupport.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/views/GraphicsListWidget.h"
#include "gui/widgets/ItemDelegate.h"

#include "domain/Location.h"
#include "presentation/Line.h"
#include "presentation/Rectangle.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicsListWidget;

class GraphicsListWidgetTest : public test::DrawingViewTest {
protected:
    GraphicsListWidgetTest()
    {
        Edit("Drawings", [this] {
            // Only the drawings made here, in front of the view's content.
            const auto order = Settings().graphicsObjects();
            // Walks a copy, because removing an object changes the settings' own list. Null
            // entries cannot be passed by reference and stay where they are.
            for (hl::domain::Object* object : order) {
                if (object) {
                    Settings().RemoveGraphicsObject(*object);
                }
            }
            for (int i = 0; i < 4; ++i) {
                auto* rectangle =
                    hl::serialization::Create<hl::presentation::Rectangle>(0.1 * i, 0.1, 0.1 * i + 0.05, 0.2, Settings());
                rectangle->SetName("R" + std::to_string(i));
                // Entry i is the rectangle named R followed by i, while the rows run the other
                // way: in the first filling, row 0 is m_drawings[3] and row 3 is m_drawings[0].
                m_drawings.push_back(rectangle);
            }
        });
        // Bound after the edit, so the first filling already sees the four rectangles.
        m_list.SetView(&m_view);
    }

    QTreeWidget& Tree() { return *m_list.GetTree(); }
    // The listed names, front-most first.
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 0; row < Tree().topLevelItemCount(); ++row) {
            rows << Tree().topLevelItem(row)->text(GraphicsListWidget::NameColumn);
        }
        return rows;
    }
    // Setting the same view again makes the list read the drawings afresh, so rows can be compared
    // right after a change.
    void Refill() { m_list.SetView(&m_view); }
    // Replaces the selection. The row numbers must exist, as topLevelItem gives null for others.
    void SelectRows(std::initializer_list<int> rows)
    {
        Tree().clearSelection();
        for (int row : rows) {
            Tree().topLevelItem(row)->setSelected(true);
        }
    }
    void Trigger(const char* text)
    {
        QAction* action = m_list.GetAction(QString::fromUtf8(text));
        // Returns from this helper only; the test body goes on after a missing action.
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
        Refill();
    }

    std::vector<hl::presentation::Rectangle*> m_drawings;
    // A member of this fixture is destroyed before the base class, so the list goes before the
    // view it was given.
    GraphicsListWidget m_list;
};

TEST_F(GraphicsListWidgetTest, TheFirstRowIsDrawnLastAndBackgroundCannotBeSelected)
{
    EXPECT_EQ(Rows(), QStringList({"R3", "R2", "R1", "R0", "Background"}));
    QTreeWidgetItem& background = *Tree().topLevelItem(4);
    // A disabled row cannot be picked by the user. No row checked here takes a drop onto itself,
    // so a dragged row lands between others and the list stays flat.
    EXPECT_FALSE(background.flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(background.flags() & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(Tree().topLevelItem(0)->flags() & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(Tree().topLevelItem(0)->data(GraphicsListWidget::VisibleColumn, Qt::EditRole).toBool());
    EXPECT_FALSE(Tree().topLevelItem(0)->data(GraphicsListWidget::LockedColumn, Qt::EditRole).toBool());
    m_list.resize(400, 200);
    test::SaveScreenshot(m_list, "GraphicsListWidget-pane");

    // A null view is a valid state: the list empties and disables itself.
    m_list.SetView(nullptr);
    EXPECT_FALSE(m_list.isEnabled());
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
}

TEST_F(GraphicsListWidgetTest, OrderCommandsAtTheEndsChangeNothingAndKeepNeighboursInOrder)
{
    SelectRows({0});
    Trigger("Bring forward");
    EXPECT_EQ(Rows(), QStringList({"R3", "R2", "R1", "R0", "Background"}));
    SelectRows({4});
    SelectRows({3});
    // R0 sits right in front of Background and steps behind it, so Background has a place in the
    // order like a drawing. The second call finds R0 in the last row and changes nothing.
    Trigger("Send backward");
    EXPECT_EQ(Rows(), QStringList({"R3", "R2", "R1", "Background", "R0"}));
    Trigger("Send backward");
    EXPECT_EQ(Rows(), QStringList({"R3", "R2", "R1", "Background", "R0"}));

    // Two neighbours move together and keep their order.
    SelectRows({1, 2});
    Trigger("Bring forward");
    EXPECT_EQ(Rows(), QStringList({"R2", "R1", "R3", "Background", "R0"}));
    // The pair is already in front. R2 cannot move, and R1 must then not step over it, or the two
    // would change places.
    SelectRows({0, 1});
    Trigger("Bring forward");
    EXPECT_EQ(Rows(), QStringList({"R2", "R1", "R3", "Background", "R0"}));
    EXPECT_EQ(LastChange(), "Bring forward");
    // R1 and R3 step behind Background. Moving R1 first would merely swap it with R3; taking the
    // rear one first gives R2, R1, Background, R3 and then R2, Background, R1, R3.
    SelectRows({1, 2});
    Trigger("Send backward");
    EXPECT_EQ(Rows(), QStringList({"R2", "Background", "R1", "R3", "R0"}));
}

TEST_F(GraphicsListWidgetTest, DraggingTheLastRowToTheTopDrawsItLast)
{
    const int steps = m_document.GetUndoCount();
    // What the tree does on an internal move.
    QTreeWidgetItem* last = Tree().takeTopLevelItem(3);
    // Taking and inserting are two changes to the tree, yet they have to end as one undo step, and
    // the moment without the row must not remove the drawing.
    Tree().insertTopLevelItem(0, last);
    Refill();
    EXPECT_EQ(Rows(), QStringList({"R0", "R3", "R2", "R1", "Background"}));
    // The front-most row is the last entry of the settings' list.
    EXPECT_EQ(Settings().graphicsObjects().back(), m_drawings[0]);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastChange(), "Change: Order");
}

TEST_F(GraphicsListWidgetTest, ALocationWithoutPolygonPointsIsNotListed)
{
    hl::domain::Location* road = m_document.GetSample().road;
    Edit("Order", [&] {
        road->SetPolygonPoints({});
        Settings().AddGraphicsObject(*road);
    });
    ASSERT_TRUE(road->polygon().empty());
    // Makes sure that the road is in the drawing order, so its absence from the rows comes from
    // the missing points alone.
    ASSERT_GE(Settings().GetGraphicsObjectIndex(road), 0);
    Refill();
    EXPECT_FALSE(Rows().contains(QString::fromStdString(road->GetName())));
    // The order is left as it is; points alone bring the row back.
    Edit("Polygon", [&] { road->SetPolygonPoints({{0, 0}, {1, 0}, {1, 1}}); });
    Refill();
    EXPECT_TRUE(Rows().contains(QString::fromStdString(road->GetName())));
}

TEST_F(GraphicsListWidgetTest, TogglingAnUnselectedRowChangesOnlyItsObject)
{
    // Rows 0 to 2 are R3, R2 and R1, which leaves row 3, R0, unselected.
    SelectRows({0, 1, 2});
    ASSERT_NE(Tree().itemDelegate(), nullptr);
    auto* delegate = qobject_cast<hl::gui::ItemDelegate*>(Tree().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const int steps = m_document.GetUndoCount();
    // The delegate's signal is emitted directly in place of a click on the box, with false as the
    // new value for R0.
    Q_EMIT delegate->Toggled(Tree().model()->index(3, GraphicsListWidget::VisibleColumn), false);
    EXPECT_FALSE(hl::gui::GetObjectVisible(m_view, *m_drawings[0]));
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(hl::gui::GetObjectVisible(m_view, *m_drawings[static_cast<std::size_t>(i)])) << i;
    }
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastChange(), "Change: Visible");

    // On a selected row it acts on the whole selection.
    Q_EMIT delegate->Toggled(Tree().model()->index(0, GraphicsListWidget::LockedColumn), true);
    // Relies on the selection made at the start, as nothing has refilled the list since. Toggling
    // row 0 therefore locks R3, R2 and R1 but not R0.
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(hl::gui::GetObjectLocked(m_view, *m_drawings[static_cast<std::size_t>(i)])) << i;
    }
    EXPECT_FALSE(hl::gui::GetObjectLocked(m_view, *m_drawings[0]));
}

TEST_F(GraphicsListWidgetTest, EachCommandIsOneStepAndTheSelectionFollowsTheView)
{
    SelectRows({0, 1});
    // Selecting rows reaches the view at once, without a refill.
    EXPECT_EQ(m_view.GetSelection(), hl::gui::ObjectSet({m_drawings[3], m_drawings[2]}));
    const int steps = m_document.GetUndoCount();
    Trigger("Hide");
    EXPECT_EQ(LastChange(), "Hide graphics");
    EXPECT_FALSE(hl::gui::GetObjectVisible(m_view, *m_drawings[3]));
    // Trigger has refilled the list, so the rows are selected afresh before the next command.
    SelectRows({0, 1});
    Trigger("Lock");
    EXPECT_EQ(LastChange(), "Lock graphics");
    // Two commands on two drawings each count as two steps, not four.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 2);
    // Changing the text of the item is enough to rename the object in a step of its own.
    Tree().topLevelItem(0)->setText(GraphicsListWidget::NameColumn, "Front");
    EXPECT_EQ(m_drawings[3]->GetName(), "Front");
    EXPECT_EQ(LastChange(), "Change: Name");

    // The opposite direction: objects chosen from outside select their rows and replace the
    // earlier selection.
    m_list.SelectObjects({m_drawings[0]});
    EXPECT_EQ(Tree().selectedItems().size(), 1);
    EXPECT_EQ(Tree().selectedItems().front()->text(0), "R0");
}

} // namespace
