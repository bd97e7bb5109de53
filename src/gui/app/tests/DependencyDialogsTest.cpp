/*
 * Tests the two dialogs that make dependencies in bulk: one links every allowed pair between two
 * groups of tasks, the other links a list of tasks one after another. The tests build tasks by way
 * of document edits, set the dialog's widgets directly, accept it, and compare the project's links
 * with an expected set. GetLinks gives that set, Order reads the chain dialog's list. The last
 * test uses another fixture, because it needs an open Gantt view whose rows decide the order.
 */
#include "ModalTestSupport.h"
#include "ObjectGridTestSupport.h"
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/ChainTasksDialog.h"
#include "gui/dialogs/DependencyCreatorDialog.h"
#include "gui/framework/Conversions.h"
#include "gui/views/GanttView.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/OrderWidgetBase.h"

#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <set>
#include <tuple>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::domain::Dependency;
using hl::domain::DependencyType;
using hl::domain::Task;
using hl::gui::ChainTasksDialog;
using hl::gui::DependencyCreatorDialog;

// (predecessor, successor, type) of every dependency of the project.
using Links = std::set<std::tuple<const Task*, const Task*, DependencyType>>;

class DependencyDialogsTest : public test::TaskDialogTest {
protected:
    // Walks the successors of each task, so a link is found from its predecessor's side. Delay,
    // minimum and hard are not part of the tuple; tests that care about them read them from the
    // links.
    Links GetLinks()
    {
        Links links;
        for (const Task* task : Project().GetTasks(true)) {
            for (const Dependency* link : task->successors()) {
                links.emplace(task, link->successor(), link->type());
            }
        }
        return links;
    }
    // Makes the link in an edit step of its own, with no delay. The pointer is handed out through
    // the captured variable, since the edit runs the lambda before it returns.
    Dependency* Link(Task& from, Task& to, DependencyType type = DependencyType::FinishStart)
    {
        Dependency* link = nullptr;
        m_document.Edit(QStringLiteral("Link"), [&] {
            link = hl::serialization::Create<Dependency>(
                from, to, type, hl::date::TimeDuration::FromSeconds(0), true, true);
        });
        return link;
    }
    // The task hangs directly under the root task and gets no material or location here, as
    // chaining looks at start times.
    Task* AddTimed(const std::string& name, const Date& start)
    {
        Task* task = nullptr;
        m_document.Edit(QStringLiteral("Timed task"), [&] {
            task = hl::serialization::Create<Task>(*Project().rootTask());
            task->SetName(name);
            task->SetProperty("startTime", start);
        });
        return task;
    }
    // The tasks in the order the dialog shows them. An item that is not a task would come out as
    // null and fail the comparison.
    static std::vector<const Task*> Order(const ChainTasksDialog& dialog)
    {
        std::vector<const Task*> tasks;
        for (const auto& item : dialog.GetOrderWidget()->GetItems()) {
            tasks.push_back(dynamic_cast<const Task*>(hl::gui::ToObject(item.data)));
        }
        return tasks;
    }
    static void Choose(DependencyCreatorDialog& dialog, const hl::domain::Object* predecessors,
        const hl::domain::Object* successors)
    {
        dialog.GetPredecessorBox()->SetCurrentObject(predecessors);
        dialog.GetSuccessorBox()->SetCurrentObject(successors);
    }
};

TEST_F(DependencyDialogsTest, WithoutAGroupTheListsStayEmptyAndOkMakesNothing)
{
    const Links before = GetLinks();
    DependencyCreatorDialog dialog(nullptr);
    EXPECT_TRUE(dialog.GetCountLabel()->text().isEmpty());
    EXPECT_EQ(dialog.GetTypeBox()->currentText(), "Finish-Start");
    // The item data is the enumeration's number, which the findData calls in the other tests rely
    // on to pick a type.
    EXPECT_EQ(dialog.GetTypeBox()->currentData().toInt(), 2);
    EXPECT_TRUE(dialog.GetMinimumBox()->isChecked());
    EXPECT_TRUE(dialog.GetHardBox()->isChecked());
    dialog.GetPredecessorBox()->SetCurrentObject(Sample().rock);
    // The sample has one task of rock. With one side chosen the label turns from empty to a count
    // of 0, because there is no pair yet.
    EXPECT_EQ(dialog.GetPredecessorList()->count(), 1);
    EXPECT_EQ(dialog.GetSuccessorList()->count(), 0);
    EXPECT_EQ(dialog.GetCountLabel()->text(), "0 dependencies will be created");
    // OK still accepts the dialog when the count is 0; it just makes no link.
    EXPECT_TRUE(test::RunModal(dialog, [&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }));
    EXPECT_EQ(GetLinks(), before);
}

TEST_F(DependencyDialogsTest, TheCountFollowsTheGroupsAndTheRules)
{
    // Rock: the sample's cut on Section A and three on the road; fill: the
    // sample's fill on Section B and one on the road that the test moves.
    Task* first = AddTask("First", *Sample().rock, *Sample().road, 0.0, 100.0);
    Task* second = AddTask("Second", *Sample().rock, *Sample().road, 100.0, 200.0);
    AddTask("Third", *Sample().rock, *Sample().road, 500.0, 600.0);
    Task* fill = AddTask("Fill", *Sample().fill, *Sample().road, 100.0, 200.0);
    Link(*first, *second);
    DependencyCreatorDialog dialog(nullptr);
    // Sets both groups, the restriction and the minimum, then reads the count. The type is left as
    // it is, so Finish-Start applies until the type box is changed further down. Restriction 0 is
    // none, 1 the same location, 2 overlapping stations.
    const auto count = [&dialog](const hl::domain::Object* predecessors, const hl::domain::Object* successors,
                           int restriction, bool minimum) {
        Choose(dialog, predecessors, successors);
        dialog.GetRestrictionBox()->setCurrentIndex(restriction);
        dialog.GetMinimumBox()->setChecked(minimum);
        return dialog.GetCount();
    };
    // One material on both sides: every ordered pair of two tasks, less the
    // pair already linked Finish-Start.
    EXPECT_EQ(count(Sample().rock, Sample().rock, 0, false), 4 * 3 - 1);
    // Second before First would close a loop with the link First to Second.
    EXPECT_EQ(count(Sample().rock, Sample().rock, 0, true), 4 * 3 - 2);
    // Three rock tasks share the road, which gives 6 ordered pairs. First to Second is linked
    // already and Second to First would close a loop, so 4 remain.
    EXPECT_EQ(count(Sample().rock, Sample().rock, 1, true), 3 * 2 - 2) << "Section A's cut alone there";
    // The road holds First, Second, Third and Fill: 12 pairs less the linked one. Without the
    // minimum the reverse pair is allowed.
    EXPECT_EQ(count(Sample().road, Sample().road, 1, false), 4 * 3 - 1);
    // Overlapping stations: First (0 to 100) only touches Fill (100 to 200).
    EXPECT_EQ(count(Sample().rock, Sample().fill, 2, false), 1) << "Second over Fill";
    // Fill now runs from 90 to 200, so First, which ends at 100, overlaps it by 10.
    m_document.Edit(QStringLiteral("Move"), [&] { fill->SetStartStation(90.0); });
    // Choosing the road and then the fill again makes the dialog count anew with the moved task.
    dialog.GetSuccessorBox()->SetCurrentObject(Sample().road);
    dialog.GetSuccessorBox()->SetCurrentObject(Sample().fill);
    EXPECT_EQ(dialog.GetCount(), 2) << "First and Second over Fill from 90";
    EXPECT_EQ(dialog.GetCountLabel()->text(), "2 dependencies will be created");
    // Another type is no second link of a pair.
    dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(static_cast<int>(DependencyType::StartStart)));
    // The link from First to Second is Finish-Start, so it takes nothing away from the 12 pairs
    // when the type is Start-Start.
    EXPECT_EQ(count(Sample().rock, Sample().rock, 0, false), 4 * 3);
    test::SaveScreenshot(dialog, QStringLiteral("DependencyCreatorDialog"));
}

TEST_F(DependencyDialogsTest, OkMakesTheCountedLinksWithTheChosenSettingsInOneStep)
{
    Task* first = AddTask("First", *Sample().rock, *Sample().road, 0.0, 100.0);
    Task* second = AddTask("Second", *Sample().fill, *Sample().road, 100.0, 200.0);
    Task* third = AddTask("Third", *Sample().fill, *Sample().road, 200.0, 300.0);
    DependencyCreatorDialog dialog(nullptr);
    Choose(dialog, Sample().road, Sample().fill);
    // Same location, which leaves out the sample's fill on Section B.
    dialog.GetRestrictionBox()->setCurrentIndex(1);
    dialog.GetTypeBox()->setCurrentIndex(dialog.GetTypeBox()->findData(static_cast<int>(DependencyType::StartStart)));
    dialog.GetDelayEdit()->SetDuration(hl::date::TimeDuration::FromHours(8.0));
    dialog.GetMinimumBox()->setChecked(false);
    // Three predecessors on the road times two fills is 6, less the two pairs of a task with
    // itself.
    EXPECT_EQ(dialog.GetCount(), 4) << "First to both fills on the road, and the two fills to each other";
    // The box stays checked although the minimum is off, yet the links made below are not hard.
    // The rule shows in the links, not in the box.
    EXPECT_TRUE(dialog.GetHardBox()->isChecked());
    EXPECT_TRUE(test::RunModal(dialog, [&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }));
    EXPECT_EQ(LastStep(), "Dependency Creator");
    // Second to Third and Third to Second are both expected: without the minimum, such a loop is
    // allowed.
    const Links expected {{first, second, DependencyType::StartStart}, {first, third, DependencyType::StartStart},
        {second, third, DependencyType::StartStart}, {third, second, DependencyType::StartStart}};
    EXPECT_EQ(GetLinks(), expected);
    for (const Dependency* link : first->successors()) {
        EXPECT_FALSE(link->min());
        EXPECT_FALSE(link->hard()) << "no hard link without minimum";
        EXPECT_EQ(link->delay(), hl::date::TimeDuration::FromHours(8.0));
    }
}

TEST_F(DependencyDialogsTest, ChainingLinksEachTaskToTheNextByStartTime)
{
    Task* late = AddTimed("Late", Date(2024, 6, 3, 7));
    Task* early = AddTimed("Early", Date(2024, 5, 6, 7));
    Task* middle = AddTimed("Middle", Date(2024, 5, 20, 7));
    // Given out of start order and with a material among the tasks, which the dialog must leave
    // out.
    ChainTasksDialog dialog({late, early, middle, Sample().rock}, nullptr, nullptr);
    ASSERT_EQ(Order(dialog), (std::vector<const Task*> {early, middle, late}));
    EXPECT_EQ(dialog.GetOrderWidget()->GetItems().front().text, "Early");
    test::SaveScreenshot(dialog, QStringLiteral("ChainTasksDialog"));
    // Row 2 is Late, so the list becomes Late, Early, Middle.
    dialog.GetOrderWidget()->SetCurrentRow(2);
    dialog.GetOrderWidget()->MoveToTop();
    dialog.accept();
    EXPECT_EQ(LastStep(), "Chain tasks");
    // Three tasks give two links. Late now precedes Early despite its later start: on accept the
    // list decides, not the dates.
    EXPECT_EQ(GetLinks(), (Links {{late, early, DependencyType::FinishStart}, {early, middle, DependencyType::FinishStart}}));
    for (const Dependency* link : early->successors()) {
        EXPECT_TRUE(link->min());
        EXPECT_TRUE(link->hard());
        EXPECT_EQ(link->delay(), hl::date::TimeDuration::FromSeconds(0));
    }
}

TEST_F(DependencyDialogsTest, EqualStartsKeepTheSelectionsOrder)
{
    Task* a = AddTimed("A", Date(2024, 5, 6, 7));
    Task* b = AddTimed("B", Date(2024, 5, 6, 7));
    Task* c = AddTimed("C", Date(2024, 5, 1, 7));
    // The set may iterate in another order than the one written here, so the expected order of A
    // and B is read from the set itself.
    const hl::gui::ObjectSet selection {a, b, c};
    // C starts five days before the others and comes first whatever its place in the set.
    std::vector<const Task*> expected {c};
    for (hl::domain::Object* object : selection) {
        if (object != c) {
            expected.push_back(static_cast<const Task*>(object));
        }
    }
    EXPECT_EQ(Order(ChainTasksDialog(selection, nullptr, nullptr)), expected);
}

TEST_F(DependencyDialogsTest, ALoopFailsTheWholeChainAndAnExistingLinkIsNotDoubled)
{
    Task* a = AddTimed("A", Date(2024, 5, 6, 7));
    Task* b = AddTimed("B", Date(2024, 5, 7, 7));
    Task* c = AddTimed("C", Date(2024, 5, 8, 7));
    Link(*a, *b);
    {
        ChainTasksDialog dialog({a, b, c}, nullptr, nullptr);
        // The chain asks for A to B and B to C. The first exists already, so only the second is
        // new.
        dialog.accept();
    }
    EXPECT_EQ(GetLinks(), (Links {{a, b, DependencyType::FinishStart}, {b, c, DependencyType::FinishStart}}));

    Task* d = AddTimed("D", Date(2024, 5, 9, 7));
    ChainTasksDialog dialog({d, a}, nullptr, nullptr);
    ASSERT_EQ(Order(dialog), (std::vector<const Task*> {a, d}));
    dialog.GetOrderWidget()->SetCurrentRow(1);
    dialog.GetOrderWidget()->MoveToTop();
    // Made after the dialog has its order D, A, so the loop first shows on accept.
    Link(*a, *d);
    // Taken after the link from A to D, so an equal text afterwards means that the failed chain
    // left nothing behind.
    const std::string linked = GetStoredText();
    try {
        // The exception leaves accept itself, so code that calls it directly has to be ready to
        // catch it.
        dialog.accept();
        ADD_FAILURE() << "D before A closes a loop";
    } catch (const hl::domain::Exception& error) {
        EXPECT_EQ(error.GetCode(), hl::domain::ExceptionCode::CIRCULAR_DEPENDENCY);
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "open for another order";
    EXPECT_EQ(GetStoredText(), linked);
}

// A fixture of its own, because the chain dialog is given a real view here instead of null.
class ChainInGanttTest : public test::GridViewFixture {
};

TEST_F(ChainInGanttTest, TheGanttRowsSetTheFirstOrder)
{
    Open(std::make_unique<hl::gui::GanttView>(m_manager));
    Task* late = AddTask("Late first row");
    Task* early = AddTask("Early second row");
    Edit(QStringLiteral("Starts"), [&] {
        late->SetProperty("startTime", Date(2024, 6, 3, 7));
        early->SetProperty("startTime", Date(2024, 5, 6, 7));
    });
    // The rows must run against the start times. If both gave the same order, the test could not
    // tell which one the dialog used.
    ASSERT_LT(RowOf(*late), RowOf(*early));
    // With the Gantt view passed in, row order replaces the start times that decide when the view
    // is null.
    ChainTasksDialog dialog({early, late}, nullptr, m_view.get());
    const auto items = dialog.GetOrderWidget()->GetItems();
    // Fatal, because the lines below index both items.
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].text, "Late first row");
    EXPECT_EQ(items[1].text, "Early second row");
}

} // namespace
