/*
 * Tests the panel that shows location layouts as a tree, with main locations on the first level
 * and their side locations one level below. Tests change tree items or trigger the panel's
 * actions, then read the outcome from the layout objects, the undo count and the name of the
 * newest history step. Layouts change at once, but the tree is rebuilt later from the event loop,
 * so tests call Settle() and look items up again before they go on. Modal dialogs get their answer
 * prepared before the action that opens them.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PanelTestDialog.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/LocationLayoutWidget.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/LocationLayout.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <set>

namespace {

namespace test = hl::gui::test;
using hl::domain::Location;
using hl::gui::LocationLayoutWidget;
using hl::presentation::LocationLayout;

// Starts from two main layouts, the road and section A, with section B as side location of the
// road.
class LocationLayoutPanel : public ::testing::Test {
protected:
    LocationLayoutPanel()
    {
        hl::gui::RegisterCustomTypes();
        const auto& sample = m_document.GetSample();
        m_document.Edit(QStringLiteral("Layouts"), [&] {
            // The root layout belongs to the settings object if there is one, and otherwise to the
            // project.
            hl::domain::Object* owner = hl::gui::GetSettings();
            if (owner == nullptr) {
                owner = &m_document.GetProject();
            }
            m_root = hl::serialization::Create<LocationLayout>(owner);
            m_road = hl::serialization::Create<LocationLayout>(*m_root, *sample.road);
            m_sectionA = hl::serialization::Create<LocationLayout>(*m_root, *sample.sectionA);
            m_side = hl::serialization::Create<LocationLayout>(*m_road, *sample.sectionB);
            // Gives the side layout a station on its parent that tests can recognise, and no stack
            // station, which the tree shows as an unticked box.
            m_side->SetStationParent(250.0);
            m_side->SetStackStation(std::nullopt);
        });
        // Created after the edit, so the first tree already holds these layouts.
        m_panel = std::make_unique<LocationLayoutWidget>(*m_root, nullptr);
        m_panel->resize(640, 260);
    }

    QTreeWidget& Tree() { return *m_panel->GetTree(); }
    // Walks the tree at every depth and returns null when the layout has no row. The result should
    // not be kept across Settle(), since a rebuild may replace the items.
    QTreeWidgetItem* Item(const LocationLayout* layout)
    {
        for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
            if (LocationLayoutWidget::GetItemLayout(**it) == layout) {
                return *it;
            }
        }
        return nullptr;
    }
    std::string LastStep()
    {
        return m_document.GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName();
    }
    // Runs the panel's deferred rebuild.
    void Settle() { QCoreApplication::processEvents(); }

    // Replaces the selection. Each layout must have a row, because the item found is used without
    // a check.
    void Select(std::initializer_list<const LocationLayout*> layouts)
    {
        Tree().clearSelection();
        for (const LocationLayout* layout : layouts) {
            Item(layout)->setSelected(true);
        }
    }

    // Runs the application setup for its effect. As the first member it is initialized before the
    // document and before the panel, which is a widget.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    LocationLayout* m_root = nullptr;
    LocationLayout* m_road = nullptr;
    LocationLayout* m_sectionA = nullptr;
    LocationLayout* m_side = nullptr;
    // Declared last and so destroyed first, while the document with the layouts it shows still
    // exists.
    std::unique_ptr<LocationLayoutWidget> m_panel;
};

TEST_F(LocationLayoutPanel, ShowsMainRowsWithTheirSideRowsBelow)
{
    ASSERT_EQ(Tree().topLevelItemCount(), 2);
    EXPECT_EQ(LocationLayoutWidget::GetItemLayout(*Tree().topLevelItem(0)), m_road);
    EXPECT_EQ(LocationLayoutWidget::GetItemLayout(*Tree().topLevelItem(1)), m_sectionA);
    QTreeWidgetItem* road = Tree().topLevelItem(0);
    ASSERT_EQ(road->childCount(), 1);
    EXPECT_EQ(LocationLayoutWidget::GetItemLayout(*road->child(0)), m_side);
    EXPECT_TRUE(road->isExpanded());
    // Stations only on side rows; the scale as a percentage everywhere.
    EXPECT_FALSE(road->data(LocationLayoutWidget::StationColumn, Qt::EditRole).isValid());
    const auto station = road->child(0)->data(LocationLayoutWidget::StationColumn, Qt::EditRole).value<hl::gui::NumberItem>();
    EXPECT_EQ(station.value, 250.0);
    EXPECT_EQ(station.unit, QStringLiteral("m"));
    // A percentage item carries the ratio, so 1.0 stands for 100 percent.
    const auto scale = road->data(LocationLayoutWidget::ScaleColumn, Qt::EditRole).value<hl::gui::NumberItem>();
    EXPECT_EQ(scale.value, 1.0);
    EXPECT_EQ(scale.type, hl::gui::NumberItem::Percentage);
    EXPECT_EQ(road->child(0)->checkState(LocationLayoutWidget::StackStationColumn), Qt::Unchecked);
    m_panel->show();
    test::SaveScreenshot(*m_panel, QStringLiteral("location-layout-side-rows"));
}

TEST_F(LocationLayoutPanel, ScaleIsStoredAsARatioAndAnEmptyScaleIsRefused)
{
    hl::gui::NumberItem half;
    half.value = 0.5;
    half.type = hl::gui::NumberItem::Percentage;
    // Setting the cell's data is what an editor does on closing. The panel stores the value during
    // this call, so the layout can be checked before the rebuild.
    Item(m_sectionA)->setData(LocationLayoutWidget::ScaleColumn, Qt::EditRole, QVariant::fromValue(half));
    EXPECT_DOUBLE_EQ(m_sectionA->scale(), 0.5);
    EXPECT_EQ(LastStep(), "Change: Scale");
    Settle();

    // Taken after the accepted change, so an unchanged count shows that the refused one recorded
    // nothing.
    const int steps = m_document.GetUndoCount();
    // An item without a value stands for a cell the user has emptied.
    hl::gui::NumberItem empty;
    empty.type = hl::gui::NumberItem::Percentage;
    Item(m_sectionA)->setData(LocationLayoutWidget::ScaleColumn, Qt::EditRole, QVariant::fromValue(empty));
    EXPECT_DOUBLE_EQ(m_sectionA->scale(), 0.5);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(test::TakeMessageBoxTexts().size(), 1u);
    // After the refusal the rebuild has to bring the stored 0.5 back into the cell that was just
    // emptied.
    Settle();
    EXPECT_EQ(Item(m_sectionA)->data(LocationLayoutWidget::ScaleColumn, Qt::EditRole).value<hl::gui::NumberItem>().value,
        0.5);
}

TEST_F(LocationLayoutPanel, StationCellsOpenEditorsOnSideRowsOnly)
{
    struct Case {
        const char* name;
        bool side;
        int column;
        bool edits;
    };
    // A main row can have its scale edited but not its station, stack station or location; a side
    // row also opens its station and stack cells.
    const Case cases[] = {
        {"main station", false, LocationLayoutWidget::StationColumn, false},
        {"main stack", false, LocationLayoutWidget::StackStationColumn, false},
        {"main location", false, LocationLayoutWidget::LocationColumn, false},
        {"main scale", false, LocationLayoutWidget::ScaleColumn, true},
        {"side station", true, LocationLayoutWidget::StationColumn, true},
        {"side stack", true, LocationLayoutWidget::StackStationColumn, true},
    };
    for (const Case& each : cases) {
        // A fresh panel for each case keeps an editor opened by the previous one from being
        // counted.
        m_panel = std::make_unique<LocationLayoutWidget>(*m_root, nullptr);
        m_panel->show();
        // Emits the tree's signal directly, so the case depends on the panel's handling and not on
        // where the mouse would have to click.
        Q_EMIT Tree().itemDoubleClicked(Item(each.side ? m_side : m_road), each.column);
        EXPECT_EQ(test::IsEditing(Tree()), each.edits) << each.name;
    }
}

TEST_F(LocationLayoutPanel, TickingStackStationStoresTheCellAndUntickingClearsIt)
{
    QTreeWidgetItem* side = Item(m_side);
    side->setData(LocationLayoutWidget::StackStationColumn, Qt::EditRole, 120.0);
    EXPECT_FALSE(m_side->stackStation().has_value()) << "the value alone stores nothing while unticked";
    Settle();
    // The rebuild may have replaced the row, so the item is looked up again before use.
    side = Item(m_side);
    {
        // Blocks the tree's signals so that the panel does not react to the number alone. The cell
        // still shows 120 when the box is ticked, and ticking has to pick it up from there.
        const QSignalBlocker blocker(Tree());
        side->setData(LocationLayoutWidget::StackStationColumn, Qt::EditRole, 120.0);
    }
    side->setCheckState(LocationLayoutWidget::StackStationColumn, Qt::Checked);
    EXPECT_EQ(m_side->stackStation(), std::optional<double>(120.0));
    EXPECT_EQ(LastStep(), "Change: Stack");
    Settle();
    // Unticking clears the stored value altogether; it does not become 0.
    Item(m_side)->setCheckState(LocationLayoutWidget::StackStationColumn, Qt::Unchecked);
    EXPECT_FALSE(m_side->stackStation().has_value());

    Settle();
    Item(m_side)->setData(LocationLayoutWidget::StationColumn, Qt::EditRole, 75.0);
    EXPECT_DOUBLE_EQ(m_side->stationParent(), 75.0);
    EXPECT_EQ(LastStep(), "Change: Station");
}

TEST_F(LocationLayoutPanel, AddLocationsOffersWhatIsNotYetThereAndAppends)
{
    const auto& sample = m_document.GetSample();
    // A location without any layout, so it must be among those offered.
    Location* extra = nullptr;
    m_document.Edit(QStringLiteral("Location"), [&] {
        extra = hl::serialization::Create<Location>(m_document.GetProject());
        extra->SetName("Extra");
    });
    std::set<const hl::domain::Object*> offered;
    // Notes everything the dialog offers, but selects the new location alone before accepting.
    test::AnswerNextModal<hl::gui::ObjectSelectionDialog>([&](hl::gui::ObjectSelectionDialog* dialog) {
        for (QTreeWidgetItemIterator it(dialog->GetTree()); *it != nullptr; ++it) {
            const hl::domain::Object* object = hl::gui::ObjectSelectionDialog::GetItemObject(**it);
            offered.insert(object);
            (*it)->setSelected(object == extra);
        }
        dialog->accept();
    });
    // Without a selection the chosen locations are added on the first level. The road and section
    // A already have main layouts and are left out, while section B has just a side layout and is
    // still offered.
    Tree().clearSelection();
    m_panel->GetAddAction()->trigger();
    EXPECT_EQ(offered.count(sample.road), 0U);
    EXPECT_EQ(offered.count(sample.sectionA), 0U);
    EXPECT_EQ(offered.count(sample.sectionB), 1U) << "a side location is no main location";
    EXPECT_EQ(offered.count(extra), 1U);
    // The two main layouts of the fixture plus the new one, which has to come last.
    ASSERT_EQ(m_root->GetChildLayouts().size(), 3U);
    EXPECT_EQ(m_root->GetChildLayouts().back()->location(), extra);
    EXPECT_EQ(LastStep(), "Add location layouts");

    // With a main row selected the chosen ones become its side locations.
    Settle();
    // The new location has a main layout by now and can still be chosen here, because it is added
    // below section A, where it is not present yet.
    Select({m_sectionA});
    test::AnswerNextModal<hl::gui::ObjectSelectionDialog>([&](hl::gui::ObjectSelectionDialog* dialog) {
        for (QTreeWidgetItemIterator it(dialog->GetTree()); *it != nullptr; ++it) {
            (*it)->setSelected(hl::gui::ObjectSelectionDialog::GetItemObject(**it) == extra);
        }
        dialog->accept();
    });
    m_panel->GetAddAction()->trigger();
    ASSERT_EQ(m_sectionA->GetChildLayouts().size(), 1U);
    EXPECT_EQ(m_sectionA->GetChildLayouts().front()->location(), extra);
    EXPECT_TRUE(m_sectionA->GetChildLayouts().front()->IsSideLocation());
}

TEST_F(LocationLayoutPanel, InsertSideLocationsNeedsAnIntersection)
{
    const auto& sample = m_document.GetSample();
    Select({m_sectionA});
    // Whether section A has intersections is asked of the sample and not assumed, so the check
    // holds either way: the action is enabled exactly when there are some.
    const bool sectionAHasIntersections = !sample.sectionA->GetIntersections(true, true).empty();
    EXPECT_EQ(m_panel->GetInsertSideAction()->isEnabled(), sectionAHasIntersections);
    Select({m_side});
    EXPECT_FALSE(m_panel->GetInsertSideAction()->isEnabled()) << "side rows do not count";

    Location* branch = nullptr;
    m_document.Edit(QStringLiteral("Branch"), [&] {
        // The road's layout is destroyed with its side layout and created again without any, so
        // inserting starts from an empty list. The fixture's m_side belonged to the old layout and
        // is not used from here on.
        m_road->Destroy();
        branch = hl::serialization::Create<Location>(m_document.GetProject());
        branch->SetName("Branch");
        // Joins the branch to the road at station 300, which gives the road at least one
        // intersection to insert from.
        hl::serialization::Create<hl::domain::Intersection>(*sample.road, 300.0, *branch, 0.0, 0.0, true);
        m_road = hl::serialization::Create<LocationLayout>(*m_root, *sample.road);
    });
    // The layouts were changed outside the panel, so the tree is rebuilt explicitly before a row
    // is selected.
    m_panel->Update();
    Select({m_road});
    ASSERT_TRUE(m_panel->GetInsertSideAction()->isEnabled());
    const std::unique_ptr<QMenu> menu = m_panel->MakeContextMenu();
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        entries.append(action->text());
    }
    EXPECT_EQ(entries, (QStringList {"Add locations", "Insert side locations", "Remove locations"}));
    m_panel->GetInsertSideAction()->trigger();
    const std::vector<LocationLayout*> sides = m_road->GetChildLayouts();
    ASSERT_FALSE(sides.empty());
    // Looks for the branch anywhere in the list, since the road may have further intersections
    // that bring side locations of their own.
    EXPECT_TRUE(std::any_of(sides.begin(), sides.end(), [&](const LocationLayout* side) { return side->location() == branch; }));

    // A main layout with side layouts keeps them.
    const std::size_t count = sides.size();
    Settle();
    // Marks an existing side layout with station 999. If inserting again recreated the layouts,
    // the count might still match but the mark would be lost.
    m_document.Edit(QStringLiteral("Move"), [&] { sides.front()->SetStationParent(999.0); });
    m_panel->Update();
    Select({m_road});
    m_panel->GetInsertSideAction()->trigger();
    EXPECT_EQ(m_road->GetChildLayouts().size(), count);
    EXPECT_DOUBLE_EQ(m_road->GetChildLayouts().front()->stationParent(), 999.0);
}

TEST_F(LocationLayoutPanel, RemovingAMainRowTakesItsSideRowsInOneStep)
{
    const int steps = m_document.GetUndoCount();
    // The side row is selected together with its main row. It goes away with its parent, so it
    // must not be removed a second time, and the whole removal has to remain one undo step.
    Select({m_road, m_side});
    m_panel->GetRemoveAction()->trigger();
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Remove location layouts");
    // Checked first because front() needs an element.
    ASSERT_EQ(m_root->GetChildLayouts().size(), 1U);
    EXPECT_EQ(m_root->GetChildLayouts().front(), m_sectionA);
    Settle();
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
    Tree().clearSelection();
    // With nothing selected there is nothing to remove.
    EXPECT_FALSE(m_panel->GetRemoveAction()->isEnabled());
}

TEST_F(LocationLayoutPanel, DroppedRowsJoinTheMainLocationOfTheRowTheyLandOn)
{
    // The tree moves the dragged item itself; the panel follows the move.
    QTreeWidgetItem* moved = Tree().takeTopLevelItem(1);
    // Landing on a side row cannot nest any deeper, so the layout joins that row's main location,
    // the road, behind the existing side layout.
    Item(m_side)->addChild(moved);
    EXPECT_EQ(m_sectionA->parent(), m_road);
    ASSERT_EQ(m_road->GetChildLayouts().size(), 2U);
    EXPECT_EQ(m_road->children().back(), m_sectionA) << "last of the side locations";
    EXPECT_EQ(LastStep(), "Change: Order");
    Settle();
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
    // The item was dropped below the side row; the rebuild puts it directly below the road,
    // matching the layouts.
    EXPECT_EQ(Item(m_sectionA)->parent(), Item(m_road));

    // Back to the first level, before the road.
    QTreeWidgetItem* side = Item(m_sectionA);
    // The way back takes two moves as well, and the row index of the insertion decides the order:
    // index 0 places section A before the road.
    side->parent()->removeChild(side);
    Tree().insertTopLevelItem(0, side);
    EXPECT_EQ(m_root->GetChildLayouts().front(), m_sectionA);
    EXPECT_TRUE(m_sectionA->IsMainLocation());
}

TEST_F(LocationLayoutPanel, AMainLocationWithSideLocationsIsNeverDroppedUnderAnother)
{
    const int steps = m_document.GetUndoCount();
    // With the road taken out, row 0 is section A. Adding the road there would put the road's own
    // side location on a third level.
    QTreeWidgetItem* road = Tree().takeTopLevelItem(0);
    Tree().topLevelItem(0)->addChild(road);
    // A refused move leaves both parents alone and records no step, and the user gets one message.
    EXPECT_EQ(m_road->parent(), m_root);
    EXPECT_EQ(m_side->parent(), m_road);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(test::TakeMessageBoxTexts(), std::vector<QString> {"Side location of side location is not supported"});
    Settle();
    // The tree has already moved its item by then, so the rebuild from the unchanged layouts is
    // what restores two main rows.
    EXPECT_EQ(Tree().topLevelItemCount(), 2);
}

// Filling the rows sets cell data just as an edit does, and the panel must not take that for a
// user's change. Two updates in a row followed by Settle() cover direct as well as deferred
// rebuilds.
TEST_F(LocationLayoutPanel, RebuildingRecordsNoStep)
{
    const int steps = m_document.GetUndoCount();
    m_panel->Update();
    m_panel->Update();
    Settle();
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

} // namespace
