/*
 * Drives the tables for dependencies, production rates, actuals and polygon points as a user
 * would, and checks the objects behind them after each edit. Type writes one cell through the
 * table's model, Delete selects a range of cells and emits the delete signal, and both then run
 * pending events so that the table has caught up before the next check. The fixture holds the
 * sample document, and tests change it through Edit when they need more objects than the sample
 * has. Steps within a test build on each other: row numbers and expected values depend on what
 * earlier steps left.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/ActualsWidget.h"
#include "gui/panels/DependencyWidget.h"
#include "gui/panels/PolygonPointsWidget.h"
#include "gui/panels/ResourceWidget.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Dependency.h"
#include "domain/MaterialDependency.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Dependency;
using hl::domain::DependencyType;
using hl::domain::Task;

// Each table with its protected hooks in reach.
template <class Table>
class Exposed : public Table {
public:
    using Table::Table;
    using Table::MakeContextMenu;

    // Builds a new menu on each call and returns only its texts, since the menu is destroyed on
    // return. MakeContextMenu can be called by its bare name because of the using-declaration
    // above; a name from a base that depends on the template parameter would not be found
    // otherwise.
    QStringList GetMenuTexts()
    {
        QStringList texts;
        const std::unique_ptr<QMenu> menu = MakeContextMenu();
        for (const QAction* action : menu->actions()) {
            texts << action->text();
        }
        return texts;
    }
};

class ObjectTablesTest : public ::testing::Test {
protected:
    // The cells hand over objects and numbers inside QVariant, so the custom types are registered
    // before any test body builds a table.
    ObjectTablesTest() { hl::gui::RegisterCustomTypes(); }

    const hl::domain::test::SampleProject& GetSample() const { return m_document.GetSample(); }

    // Must return void, as ASSERT_TRUE needs it. A window that never appears ends only this
    // helper, and the calling test goes on.
    static void Show(QWidget& widget)
    {
        widget.resize(600, 240);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QCoreApplication::processEvents();
    }

    // Takes the path of a finished cell editor, setData with the edit role. The result of setData
    // is not checked here, so a refused value shows only in what the caller expects afterwards.
    static void Type(hl::gui::TableWidget& table, int row, int column, const QVariant& value)
    {
        table.GetModel()->setData(table.GetModel()->index(row, column), value, Qt::EditRole);
        QCoreApplication::processEvents();
    }

    // The bounds are inclusive: 0, 0, 2, 1 covers three rows of two columns. Any earlier selection
    // is dropped first so that it cannot add cells to the range.
    static void Delete(hl::gui::TableWidget& table, int firstRow, int firstColumn, int lastRow, int lastColumn)
    {
        table.clearSelection();
        table.Select(firstRow, firstColumn, lastRow, lastColumn);
        Q_EMIT table.DeletePressed();
        QCoreApplication::processEvents();
    }

    // Members are initialised in the order of declaration, so this one must stay ahead of
    // m_document to have the application ready when the document is built. The comma expression
    // turns the call into a value the initialiser can hold.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
};

TEST_F(ObjectTablesTest, ATaskChosenInTheEmptyRowMakesAHardFinishStartDependency)
{
    Task& fill = *GetSample().fillTask;
    // True lists the predecessors of the task, false its successors; the header text checked below
    // tells the two modes apart.
    Exposed<hl::gui::DependencyWidget> table(fill, true, nullptr);
    Show(table);
    EXPECT_EQ(table.GetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Predecessor"));
    // A task without predecessors still has one row, the empty one for new entries. Filling it
    // makes the dependency and brings a new empty row, hence two rows further down.
    ASSERT_EQ(table.GetRowCount(), 1);
    Type(table, 0, 0, hl::gui::ToQVariant(GetSample().cutTask));
    ASSERT_EQ(fill.predecessors().size(), 1U);
    const Dependency& dependency = *fill.predecessors().front();
    EXPECT_EQ(dependency.GetPredecessor(), GetSample().cutTask);
    EXPECT_EQ(dependency.type(), DependencyType::FinishStart);
    EXPECT_EQ(dependency.delay(), hl::date::TimeDuration::FromSeconds(0));
    EXPECT_TRUE(dependency.min());
    EXPECT_TRUE(dependency.hard());
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(hl::gui::ToObject(table.GetData(0, 0)), GetSample().cutTask);
    // One cell answers with two objects: the default role gives the task at the other end, this
    // role the dependency the row stands for.
    EXPECT_EQ(hl::gui::ToObject(table.GetData(0, 0, Qt::UserRole + 100)), &dependency);
    test::SaveScreenshot(table, QStringLiteral("dependency-table"));
}

TEST_F(ObjectTablesTest, EditingADependencyRowReplacesTheDependency)
{
    Task& cut = *GetSample().cutTask;
    Task& fill = *GetSample().fillTask;
    // The shared starting point of all cases below: start to start, minimum and hard both on, so
    // that every edit changes something.
    m_document.Edit(QStringLiteral("Link"), [&] {
        hl::serialization::Create<Dependency>(cut, fill, DependencyType::StartStart,
            hl::date::TimeDuration::FromSeconds(0), true, true);
    });
    // In successor mode of the cut task: cell, value, then type, minimum, hard.
    struct Case {
        const char* name;
        int column;
        QVariant value;
        DependencyType type;
        bool minimum;
        bool hard;
    };
    // Each row is checked against the starting dependency, not against the row before it, because
    // the loop undoes every edit. Switching minimum off gives false for both flags, while
    // switching hard off leaves minimum on.
    const std::vector<Case> cases {
        {"minimum off clears hard too", 3, false, DependencyType::StartStart, false, false},
        {"type", 1, static_cast<int>(DependencyType::FinishFinish), DependencyType::FinishFinish, true, true},
        {"hard off", 4, false, DependencyType::StartStart, true, false},
    };
    Exposed<hl::gui::DependencyWidget> table(cut, false, nullptr);
    Show(table);
    EXPECT_EQ(table.GetModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Successor"));
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        // Copied by value because the edit takes this dependency out of the list. A different id
        // after the edit shows that the object was replaced, and the same id after Undo shows that
        // the old one is back.
        const boost::uuids::uuid before = cut.successors().front()->GetObjectId();
        const int steps = m_document.GetUndoCount();
        Type(table, 0, edit.column, edit.value);
        ASSERT_EQ(cut.successors().size(), 1U);
        const Dependency& dependency = *cut.successors().front();
        EXPECT_NE(dependency.GetObjectId(), before);
        EXPECT_EQ(dependency.successor(), &fill);
        EXPECT_EQ(dependency.type(), edit.type);
        EXPECT_EQ(dependency.min(), edit.minimum);
        EXPECT_EQ(dependency.hard(), edit.hard);
        // Dropping the old dependency and making the new one have to count as a single step,
        // otherwise the one Undo below would not bring the old one back.
        EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
        m_document.GetDocument().Undo();
        ASSERT_EQ(cut.successors().size(), 1U);
        EXPECT_EQ(cut.successors().front()->GetObjectId(), before);
        // The undo did not come from the table, so an update is requested and carried out before
        // the next case types into row 0.
        table.ScheduleUpdate();
        QCoreApplication::processEvents();
    }

    // Clearing the task cell keeps the dependency as it was.
    const boost::uuids::uuid kept = cut.successors().front()->GetObjectId();
    // The cast gives the null an object pointer type, so the cell receives a value of the kind it
    // holds, only without an object.
    Type(table, 0, 0, hl::gui::ToQVariant(static_cast<const hl::domain::Object*>(nullptr)));
    ASSERT_EQ(cut.successors().size(), 1U);
    EXPECT_EQ(cut.successors().front()->GetObjectId(), kept);
    EXPECT_EQ(hl::gui::ToObject(table.GetData(0, 0)), &fill);

    // A dependency on the task itself is refused with a warning.
    Type(table, 0, 0, hl::gui::ToQVariant(&cut));
    EXPECT_EQ(test::TakeMessageBoxTexts().size(), 1U);
    EXPECT_EQ(cut.successors().front()->GetObjectId(), kept);

    // The range covers columns 1 to 3 and leaves out the task cell, yet the whole dependency goes.
    Delete(table, 0, 1, 0, 3);
    EXPECT_TRUE(cut.successors().empty());
}

TEST_F(ObjectTablesTest, MaterialDependenciesShowReadOnlyAndSurviveDelete)
{
    // Fill over the stations of the cut task waits for it.
    Task* fillPointer = nullptr;
    // The fill material is made to follow the rock by 3600 seconds, and the new fill task is laid
    // where the cut task works. The pointer leaves the lambda through fillPointer.
    m_document.Edit(QStringLiteral("Material order"), [&] {
        GetSample().fill->SetPredecessor(*GetSample().rock, hl::date::TimeDuration::FromSeconds(3600));
        fillPointer = hl::domain::test::AddSampleTask(
            m_document.GetProject(), *GetSample().fill, *GetSample().sectionA, 100, 200, 1);
    });
    Task& fill = *fillPointer;
    // A precondition: without a derived dependency the table would show only its empty row, and
    // the checks below would say nothing.
    ASSERT_FALSE(hl::domain::GetMaterialDependencies(m_document.GetProject()).empty());
    Exposed<hl::gui::DependencyWidget> table(fill, true, nullptr);
    Show(table);
    // The derived dependency and the empty row for new entries.
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(hl::gui::ToObject(table.GetData(0, 0)), GetSample().cutTask);
    EXPECT_EQ(table.GetString(0, 1), QStringLiteral("Material"));
    EXPECT_FALSE(table.GetString(0, 2).isEmpty());
    for (int column = 0; column < 5; ++column) {
        EXPECT_FALSE(table.IsEditable(0, column)) << column;
    }
    // The range spans all five columns, so this is a delete of the full row. An unchanged count
    // shows that not even an empty undo step was recorded.
    const int steps = m_document.GetUndoCount();
    Delete(table, 0, 0, 0, 4);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(table.GetString(0, 1), QStringLiteral("Material"));
}

TEST_F(ObjectTablesTest, ProductionRatesAreEditedPerHourAndStoredPerSecond)
{
    hl::domain::Resource* resource = nullptr;
    m_document.Edit(QStringLiteral("Resource"), [&] {
        resource = hl::serialization::Create<hl::domain::Resource>(
            static_cast<hl::domain::Object*>(&m_document.GetProject()));
    });
    // A material without an entry reads as 0, the same as a stored zero. The row count has to tell
    // whether an entry still has its row.
    const auto rate = [&](const hl::domain::Material* material) {
        const auto found = resource->productionRates().find(material);
        return found == resource->productionRates().end() ? 0.0 : found->second;
    };
    Exposed<hl::gui::ResourceWidget> table(*resource, nullptr);
    Show(table);
    Type(table, 0, 0, hl::gui::ToQVariant(GetSample().rock));
    // Choosing a material alone already stores a rate, one cubic metre per hour, which is 1/3600
    // per second.
    EXPECT_DOUBLE_EQ(rate(GetSample().rock), 1.0 / 3600);
    // 36 per hour divided by 3600 seconds is 0.01 per second; the cell multiplies back and shows
    // 36.
    Type(table, 0, 1, 36.0);
    EXPECT_DOUBLE_EQ(rate(GetSample().rock), 0.01);
    const auto shown = table.GetData(0, 1).value<hl::gui::NumberItem>();
    EXPECT_DOUBLE_EQ(*shown.value, 36);
    EXPECT_EQ(shown.unit, QStringLiteral("m3/h"));

    // Moving the rate to the other material is one step.
    const int steps = m_document.GetUndoCount();
    Type(table, 0, 0, hl::gui::ToQVariant(GetSample().fill));
    EXPECT_DOUBLE_EQ(rate(GetSample().rock), 0.0);
    EXPECT_DOUBLE_EQ(rate(GetSample().fill), 0.01);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    ASSERT_EQ(table.GetRowCount(), 2);

    // A rate of zero takes the material off the table: of the two rows only the empty one stays.
    Type(table, 0, 1, 0.0);
    EXPECT_DOUBLE_EQ(rate(GetSample().fill), 0.0);
    EXPECT_EQ(table.GetRowCount(), 1);

    // A negative rate is refused.
    Type(table, 0, 0, hl::gui::ToQVariant(GetSample().rock));
    Type(table, 0, 1, -1.0);
    EXPECT_EQ(test::TakeMessageBoxTexts().size(), 1U);
    // The refused value leaves the rate that choosing the rock had set, not zero.
    EXPECT_DOUBLE_EQ(rate(GetSample().rock), 1.0 / 3600);
    Delete(table, 0, 0, 0, 1);
    EXPECT_DOUBLE_EQ(rate(GetSample().rock), 0.0);
}

TEST_F(ObjectTablesTest, ActualsAreEditedAsOneListAndDisabledForSumTasks)
{
    Task& cut = *GetSample().cutTask;
    Exposed<hl::gui::ActualsWidget> table(cut, nullptr);
    Show(table);
    EXPECT_TRUE(table.isEnabled());
    EXPECT_FALSE(table.GetMenuTexts().contains(QStringLiteral("Insert")));
    // A start alone is enough for an entry: the end becomes 101, one past the start, the amount 0,
    // and both times stay unset.
    Type(table, 0, 0, 100.0);
    ASSERT_EQ(cut.actuals().size(), 1U);
    // A copy, so that the names bound below refer to this local value and not into the list that
    // the next edits change.
    const Task::Actual actual = cut.actuals().front();
    const auto& [start, end, amount, startTime, finishTime] = actual;
    EXPECT_DOUBLE_EQ(start, 100);
    EXPECT_DOUBLE_EQ(end, 101);
    EXPECT_DOUBLE_EQ(amount, 0);
    EXPECT_FALSE(startTime.IsValid());
    EXPECT_FALSE(finishTime.IsValid());

    Type(table, 0, 2, 50.0);
    // Row 1 is the empty row that followed the first entry, so this adds a second actual.
    Type(table, 1, 0, 200.0);
    ASSERT_EQ(cut.actuals().size(), 2U);
    EXPECT_DOUBLE_EQ(std::get<2>(cut.actuals().front()), 50);
    Delete(table, 0, 0, 1, 1);
    EXPECT_TRUE(cut.actuals().empty());

    Task* sum = nullptr;
    m_document.Edit(QStringLiteral("Sum task"), [&] {
        // The child created under the task is what makes it a sum task; the child itself is not
        // needed afterwards.
        sum = hl::serialization::Create<Task>(m_document.GetProject());
        hl::serialization::Create<Task>(*sum);
    });
    hl::gui::ActualsWidget sumTable(*sum, nullptr);
    Show(sumTable);
    EXPECT_FALSE(sumTable.isEnabled());
}

TEST_F(ObjectTablesTest, PolygonPointsAreEditedDeletedAndInsertedByRow)
{
    using Points = hl::presentation::Polygon::Points;
    hl::presentation::Polygon* polygon = nullptr;
    m_document.Edit(QStringLiteral("Polygon"), [&] {
        polygon = hl::serialization::Create<hl::presentation::Polygon>(
            Points {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, *hl::gui::GetSettings()->mapViewSettings());
    });
    Exposed<hl::gui::PolygonPointsWidget> table(*polygon, nullptr);
    Show(table);
    // Four corners and the empty row for new points.
    ASSERT_EQ(table.GetRowCount(), 5);
    // Column 0 holds x and column 1 holds y, so the second corner moves from (10, 0) to (20, 0).
    Type(table, 1, 0, 20.0);
    EXPECT_EQ(polygon->points()[1], hl::geometry::Point(20, 0));
    // Row 4 is the empty row. Typing only y adds a point whose x is 0, giving (0, 5).
    Type(table, 4, 1, 5.0);
    ASSERT_EQ(polygon->points().size(), 5U);
    EXPECT_EQ(polygon->points()[4], hl::geometry::Point(0, 5));

    // Both cells of one row: exactly that point.
    Delete(table, 4, 0, 4, 1);
    EXPECT_EQ(polygon->points(), (Points {{0, 0}, {20, 0}, {10, 10}, {0, 10}}));
    // Three rows of four points: the highest goes, three stay.
    Delete(table, 0, 0, 2, 1);
    EXPECT_EQ(polygon->points(), (Points {{0, 0}, {20, 0}, {0, 10}}));

    // Insert before the current row, and at the end without one.
    table.setCurrentIndex(table.GetModel()->index(1, 0));
    Q_EMIT table.InsertPressed();
    QCoreApplication::processEvents();
    EXPECT_EQ(polygon->points(), (Points {{0, 0}, {0, 0}, {20, 0}, {0, 10}}));
    table.setCurrentIndex({});
    Q_EMIT table.InsertPressed();
    QCoreApplication::processEvents();
    // The added point is (0, 0) although the last one was (0, 10), so a new point does not copy
    // its neighbour.
    EXPECT_EQ(polygon->points(), (Points {{0, 0}, {0, 0}, {20, 0}, {0, 10}, {0, 0}}));
    EXPECT_TRUE(test::TakeMessageBoxTexts().empty());
}

TEST_F(ObjectTablesTest, CancellingTheHostRestoresEveryTableEdit)
{
    Task& fill = *GetSample().fillTask;
    const int steps = m_document.GetUndoCount();
    {
        // The host lives only in this block and is destroyed without its edits being accepted,
        // which is what rolls them back. The panel references it returns must not be used past the
        // block.
        test::PanelTestHost host;
        auto& dependencies = host.AddPanel<hl::gui::DependencyWidget>(fill, true);
        auto& actuals = host.AddPanel<hl::gui::ActualsWidget>(fill);
        Show(host);
        Type(dependencies, 0, 0, hl::gui::ToQVariant(GetSample().cutTask));
        Type(actuals, 0, 0, 10.0);
        EXPECT_EQ(fill.predecessors().size(), 1U);
        EXPECT_EQ(fill.actuals().size(), 1U);
        test::SaveScreenshot(host, QStringLiteral("object-tables-host"));
    }
    EXPECT_TRUE(fill.predecessors().empty());
    EXPECT_TRUE(fill.actuals().empty());
    // The rollback leaves no undo step behind, neither for the edits nor for taking them back.
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

} // namespace
