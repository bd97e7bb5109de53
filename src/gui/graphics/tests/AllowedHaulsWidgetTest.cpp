/*
 * Runs an AllowedHaulsWidget for several kinds of task and compares the rows of its table, and the
 * haul exceptions it writes, with what the road network permits. The fixture extends the sample
 * document before a test body starts; a test then adds a panel to a PanelTestHost, has it
 * refreshed through Show and reads the table back as plain Row values. Check boxes are changed
 * through the table's model, and the outcome is read from the task itself. Row 0 is a material or
 * a problem text, so tasks start at row 1.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/AllowedHaulsWidget.h"
#include "gui/panels/CherryTable.h"
#include "gui/panels/HaulStatusTranslator.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QIcon>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Location;
using hl::domain::Material;
using hl::domain::Task;
using hl::gui::AllowedHaulsWidget;
using hl::gui::HaulStatusTranslator;

// Both ends of the range are tried from either side: 0 and 15 have a text, while -1 and 16 give an
// empty one.
TEST(HaulStatusTranslator, GivesTheTextOfEachCodeAndNothingOutsideThem)
{
    const HaulStatusTranslator& texts = HaulStatusTranslator::GetInstance();
    // Equal addresses show that repeated calls return one shared object.
    EXPECT_EQ(&texts, &HaulStatusTranslator::GetInstance());
    EXPECT_EQ(texts.GetText(0), QStringLiteral("OK"));
    EXPECT_EQ(texts.GetText(2), QStringLiteral("Task is a sum task"));
    EXPECT_EQ(texts.GetText(10), QStringLiteral("No route"));
    EXPECT_EQ(texts.GetText(15), QStringLiteral("Haul has been manually blocked"));
    for (int code = 1; code <= 15; ++code) {
        EXPECT_FALSE(texts.GetText(code).isEmpty()) << code;
    }
    EXPECT_TRUE(texts.GetText(16).isEmpty());
    EXPECT_TRUE(texts.GetText(-1).isEmpty());
}

// The sample's cut task with fill tasks on its own section, across the
// one-way intersection to Section B, and on a location that no road reaches;
// a second fill material only on that location.
class AllowedHaulsWidgetTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so the application and the sample document
    // already exist here.
    AllowedHaulsWidgetTest()
    {
        hl::gui::RegisterCustomTypes();
        const auto& sample = m_document.GetSample();
        m_document.Edit(QStringLiteral("Candidates"), [&] {
            hl::domain::test::AddSampleNetwork(sample);
            // The island has a centerline of its own, 100 long, and nothing here joins it to the
            // sample's network. Tasks at 0 to 50 and 50 to 100 therefore lie on a real location
            // and still have no route.
            auto* island = hl::serialization::Create<Location>(
                static_cast<hl::domain::Object*>(m_document.GetProject().rootLocation()));
            island->SetName("Island");
            island->GetProperty("centerline")->SetValue(
                std::any(Location::Centerline {{0.0, {5000.0, 5000.0}}, {100.0, {5100.0, 5000.0}}}));
            m_sand = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&m_document.GetProject()));
            m_sand->SetName("Sand");
            m_sand->GetProperty("unit")->SetValue(std::any(std::string("m3")));
            // With rock as its source, sand is a material the cut task could supply, so the
            // missing route is what keeps it out of the table.
            m_sand->AddOrUpdateSource(*sample.rock, 1.0);
            m_nearFill = AddTask("Near fill", *sample.fill, *sample.sectionA, 400, 500);
            m_islandFill = AddTask("Island fill", *sample.fill, *island, 0, 50);
            m_islandSand = AddTask("Island sand", *m_sand, *island, 50, 100);
        });
    }

    // Both callers run this inside a document edit. The task is handed back as a plain pointer
    // that the fixture never deletes.
    Task* AddTask(const std::string& name, Material& material, Location& location, double from, double to)
    {
        Task* task = hl::domain::test::AddSampleTask(m_document.GetProject(), material, location, from, to, 10);
        task->SetName(name);
        return task;
    }

    // The rows of the table: a material name, or a task with its check box.
    struct Row {
        QString material;
        // Null on a material row, which is how the two kinds of row are told apart.
        hl::domain::Object* task = nullptr;
        bool allowed = false;
        bool hasDistance = false;
        // Lets EXPECT_EQ compare whole vectors of rows; tasks are compared by address, not by
        // content.
        bool operator==(const Row&) const = default;
    };
    // Reads columns 0 to 3 of every row without asking which kind it is. QVariant gives a default
    // value where a cell holds no such type, so a material row comes out as its name, null, false,
    // false.
    static std::vector<Row> GetRows(const hl::gui::CherryTable& table)
    {
        std::vector<Row> rows;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            Row entry;
            entry.material = table.GetData(row, 0).value<hl::gui::HierarchyItem>().text;
            entry.task = hl::gui::ToObject(table.GetData(row, 1));
            entry.allowed = table.GetData(row, 2).toBool();
            entry.hasDistance = table.GetData(row, 3).value<hl::gui::NumberItem>().IsValid();
            rows.push_back(entry);
        }
        return rows;
    }

    // Shows the host and starts the panel's refresh, as the dialog does
    // when the tab becomes current.
    static void Show(test::PanelTestHost& host, AllowedHaulsWidget& panel)
    {
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The refresh is only scheduled here, so events must be processed before a test reads the
        // table.
        panel.ScheduleUpdate();
        QCoreApplication::processEvents();
    }

    // Sets the check box in column 2 as an edit of the model, then lets pending events run so that
    // the caller sees the result. The row index counts material rows too.
    static void Tick(hl::gui::CherryTable& table, int row, bool on)
    {
        table.GetModel()->setData(table.GetModel()->index(row, 2), on, Qt::EditRole);
        QCoreApplication::processEvents();
    }

    // Must stay the first member: members are initialised in the order of declaration, and the
    // application has to exist before the document is built. The comma expression drops the call's
    // result and stores true.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    Material* m_sand = nullptr;
    Task* m_nearFill = nullptr;
    Task* m_islandFill = nullptr;
    Task* m_islandSand = nullptr;
};

// Seen from a cut task, the table holds one group with two tasks, although four fill tasks exist.
// The two on the island are kept as candidates with a status but get no row.
TEST_F(AllowedHaulsWidgetTest, ACutTaskListsTheReachableFillTasksByMaterial)
{
    Task& cut = *m_document.GetSample().cutTask;
    test::PanelTestHost host;
    auto& panel = host.AddPanel<AllowedHaulsWidget>(cut);
    Show(host, panel);
    const hl::gui::CherryTable& table = *panel.GetTable();
    EXPECT_TRUE(table.isEnabled());
    EXPECT_TRUE(panel.GetToolBar()->isEnabled());
    // Sand is reached nowhere: no group. The island's fill has no route.
    const std::vector<Row> expected {
        {QStringLiteral("Fill"), nullptr, false, false},
        {QString(), m_document.GetSample().fillTask, true, true},
        {QString(), m_nearFill, true, true},
    };
    EXPECT_EQ(GetRows(table), expected);
    EXPECT_EQ(table.GetRowParent(1), 0);
    // Of the cells tried, only the check box of a task row can be edited; the task's name and the
    // material row cannot.
    EXPECT_TRUE(table.IsEditable(1, 2));
    EXPECT_FALSE(table.IsEditable(1, 1));
    EXPECT_FALSE(table.IsEditable(0, 0));
    // Candidates are keyed by material, then by task. Status 10 is the code whose text is "No
    // route"; at() throws if the entry is absent, so this also proves the task was considered.
    EXPECT_EQ(table.GetCandidates().at(m_sand).at(m_islandSand).status, 10);
    EXPECT_EQ(table.GetCandidates().at(m_document.GetSample().fill).at(m_islandFill).status, 10);
    EXPECT_EQ(table.GetPossibleTasks(), (hl::gui::CherryTable::TaskSet {m_document.GetSample().fillTask, m_nearFill}));
    EXPECT_FALSE(table.GetData(1, 4).isValid());
    test::SaveScreenshot(host, QStringLiteral("allowed-hauls"));
}

// The exceptions hold the denied tasks, so clearing a box adds a task and ticking it removes the
// task again.
TEST_F(AllowedHaulsWidgetTest, TheCheckBoxesAndBothCommandsEditTheHaulExceptions)
{
    Task& cut = *m_document.GetSample().cutTask;
    Task* fill = m_document.GetSample().fillTask;
    // Taken before the panel opens, as the base for counting the steps it leaves behind.
    const int steps = m_document.GetUndoCount();
    {
        // The inner scope destroys the host and panel before the exceptions and the undo history
        // are checked again.
        test::PanelTestHost host;
        auto& panel = host.AddPanel<AllowedHaulsWidget>(cut);
        Show(host, panel);
        hl::gui::CherryTable& table = *panel.GetTable();
        Tick(table, 1, false);
        EXPECT_EQ(cut.haulExceptions(), Task::Tasks {fill});
        // A denied task keeps its row, now unticked; otherwise it could not be allowed again from
        // here.
        ASSERT_EQ(GetRows(table).size(), 3U);
        EXPECT_FALSE(GetRows(table)[1].allowed);
        Tick(table, 1, true);
        EXPECT_TRUE(cut.haulExceptions().empty());

        panel.GetDenyAllAction()->trigger();
        EXPECT_EQ(cut.haulExceptions(), (Task::Tasks {fill, m_nearFill}));
        // The material row passes as well, since its allowed flag reads as false in any case.
        for (const Row& row : GetRows(table)) {
            EXPECT_FALSE(row.allowed);
        }
        EXPECT_EQ(GetRows(table).size(), 3U);
        panel.GetAllowAllAction()->trigger();
        EXPECT_TRUE(cut.haulExceptions().empty());
        Tick(table, 2, false);
        EXPECT_EQ(cut.haulExceptions(), Task::Tasks {m_nearFill});
        host.Accept();
    }
    EXPECT_EQ(cut.haulExceptions(), Task::Tasks {m_nearFill});
    // Three ticks and two commands were made in the panel, yet accepting the host adds a single
    // undo step.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    // That one undo brings back the state from before the panel opened, when there were no
    // exceptions.
    m_document.GetDocument().Undo();
    EXPECT_TRUE(cut.haulExceptions().empty());
}

// The same relation seen from the fill side: the rows are now sources, grouped under the material
// of the cut task.
TEST_F(AllowedHaulsWidgetTest, ADestinationListsTheCutTasksThatCanDeliverToIt)
{
    test::PanelTestHost host;
    auto& panel = host.AddPanel<AllowedHaulsWidget>(*m_nearFill);
    Show(host, panel);
    const std::vector<Row> expected {
        {QStringLiteral("Rock"), nullptr, false, false},
        {QString(), m_document.GetSample().cutTask, true, true},
    };
    EXPECT_EQ(GetRows(*panel.GetTable()), expected);
}

// The crusher turns rock into aggregate, and fill accepts aggregate as a source. The facility thus
// stands between the cut task and the fill tasks, and its table must show both directions.
TEST_F(AllowedHaulsWidgetTest, AFacilityListsWhatItTakesAndWhereItDelivers)
{
    const auto& sample = m_document.GetSample();
    Task* crusherTask = nullptr;
    m_document.Edit(QStringLiteral("Facility"), [&] {
        const auto makeMaterial = [&](const std::string& name) {
            auto* material =
                hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&m_document.GetProject()));
            material->SetName(name);
            material->GetProperty("unit")->SetValue(std::any(std::string("m3")));
            return material;
        };
        Material* aggregate = makeMaterial("Aggregate");
        Material* crusher = makeMaterial("Crusher");
        sample.fill->AddOrUpdateSource(*aggregate, 1.0);
        crusher->AddOrUpdateRefining(*sample.rock, *aggregate, 1.0);
        crusherTask = AddTask("Crusher site", *crusher, *sample.sectionA, 300, 310);
    });
    // The refining added above is what makes this material a facility; the checks below mean
    // nothing without it, so the test stops here if it fails.
    ASSERT_EQ(crusherTask->material()->massUsage(), hl::domain::MassUsage::Facility);
    test::PanelTestHost host;
    auto& panel = host.AddPanel<AllowedHaulsWidget>(*crusherTask);
    Show(host, panel);
    const std::vector<Row> rows = GetRows(*panel.GetTable());
    // Counts rows rather than looking for one, so a result of 1 also rules out a task listed
    // twice.
    const auto lists = [&rows](const hl::domain::Object* task) {
        return std::count_if(rows.begin(), rows.end(), [task](const Row& row) { return row.task == task; });
    };
    // The cut task delivers rock; the fill tasks take the aggregate.
    EXPECT_EQ(lists(sample.cutTask), 1);
    EXPECT_EQ(lists(m_nearFill), 1);
    // This task takes the same fill material as the near one, but its location has no route.
    EXPECT_EQ(lists(m_islandFill), 0);
}

TEST_F(AllowedHaulsWidgetTest, ATaskThatCannotHaulShowsItsProblemInPlaceOfTheList)
{
    Task* sum = nullptr;
    m_document.Edit(QStringLiteral("Sum task"), [&] {
        sum = hl::serialization::Create<Task>(m_document.GetProject());
        // Giving the task a child turns it into a sum task; the material, section and quantities
        // belong to the child.
        hl::serialization::Create<Task>(*sum, m_document.GetSample().rock, m_document.GetSample().sectionA)
            ->Add(0, 10, 10, false);
    });
    test::PanelTestHost host;
    auto& panel = host.AddPanel<AllowedHaulsWidget>(*sum);
    Show(host, panel);
    const hl::gui::CherryTable& table = *panel.GetTable();
    // The single row carries the message, so a failure here ends the test before the cell is read.
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetString(0, 0), QStringLiteral("Task is a sum task"));
    EXPECT_FALSE(table.GetData(0, 0, Qt::DecorationRole).value<QIcon>().isNull());
    // The message covers columns 0 to 4, the full range the task rows use.
    EXPECT_EQ(table.columnSpan(0, 0), 5);
    EXPECT_FALSE(table.showGrid());
    EXPECT_FALSE(table.isEnabled());
    EXPECT_FALSE(panel.GetToolBar()->isEnabled());
    test::SaveScreenshot(host, QStringLiteral("allowed-hauls-sum-task"));
}

} // namespace
