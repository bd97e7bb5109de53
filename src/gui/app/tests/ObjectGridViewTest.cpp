/*
 * Checks how the object grid lays out objects as rows and columns, how input in its cells becomes
 * objects and values, and how sorting, undo and rebuilding keep rows, positions and heights
 * together. The tests work on the sample's cut and fill tasks plus tasks they add, through a view
 * that counts requests for its settings. Per-view values such as row position and blank-row count
 * are properties of the objects, so the tests check both the stored values and the rows shown. Row
 * numbers are looked up afresh after a change that can move rows. Tests of pasted blocks silence
 * the model while they fill cells and then report the whole range in one call.
 */
#include "GraphicalViewTestSupport.h"
#include "ObjectGridTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/GanttViewSettings.h"
#include "serialization/Color.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::HierarchyItem;
using hl::gui::ObjectGridView;

// Name cells carry a HierarchyItem instead of a plain string, so typed names must come in the same
// type. Only the text is filled in; level and child state keep their defaults.
QVariant Name(const QString& text)
{
    HierarchyItem item;
    item.text = text;
    return QVariant::fromValue(item);
}

// A task grid that records what it would open instead of opening it.
class RecordingGridView : public ObjectGridView {
public:
    using ObjectGridView::ObjectGridView;
    void ShowSettings() override { ++settingsShown; }
    int settingsShown = 0;
};

class ObjectGridViewTest : public test::GridViewFixture {
protected:
    void SetUp() override { Open(std::make_unique<RecordingGridView>(m_manager, Task::ClassId())); }
    // The cast holds as long as m_view is the view SetUp opened. A test that opens a plain
    // ObjectGridView in its place must not call this.
    RecordingGridView& View() { return static_cast<RecordingGridView&>(*m_view); }
    int NameColumn() const { return ColumnOf(QStringLiteral("name")); }
    // The flag brings in nested tasks too, which is how TaskNamed finds a task several levels
    // down.
    std::vector<Task*> Tasks() { return Project().rootTask()->GetTasks(true); }
    // Name and comment columns; the cut, the fill and a new last task
    // "Alpha" commented "bravo", "charlie" and "alpha".
    Task* AddCommentedAlpha()
    {
        // The comments make the sorted order differ from the outline: ascending gives alpha, cut,
        // fill, while the outline has cut, fill, Alpha.
        SetColumns({"name", "comment"});
        Task* alpha = AddTask("Alpha");
        Edit(QStringLiteral("Comments"), [&] {
            Cut().SetProperty<std::string>("comment", "bravo");
            Fill().SetProperty<std::string>("comment", "charlie");
            alpha->SetProperty<std::string>("comment", "alpha");
        });
        return alpha;
    }
    // The second column current and nothing selected: the sorts sort all
    // rows by it.
    void MakeCommentColumnCurrent()
    {
        FocusGrid();
        // NoUpdate moves the current cell without selecting it, and clearing the selection
        // afterwards leaves the current cell alone. Column 1 is the comment only once a test has
        // set the columns to name and comment.
        Grid().selectionModel()->setCurrentIndex(Grid().GetModel()->index(0, 1), QItemSelectionModel::NoUpdate);
        Grid().clearSelection();
    }
    // Sorts by the comments ascending, then descending, undoes both and
    // redoes both, checking every row's position and the order each time.
    void SortUndoAndRedo();
    Task* TaskNamed(const std::string& name)
    {
        // The first match wins, so a test that creates several tasks of one name has to rename
        // each before it looks for the next. The result is null when no task has the name.
        for (Task* task : Tasks()) {
            if (task->name() == name) {
                return task;
            }
        }
        return nullptr;
    }
};

TEST_F(ObjectGridViewTest, RowsFollowTheOutlineWithAddColumnLast)
{
    Task* parent = AddTask("Parent");
    Task* child = AddTask("Child", parent);
    const int n = static_cast<int>(m_view->GetColumns().size());
    ASSERT_GT(n, 0);
    ASSERT_GE(NameColumn(), 0);
    // The extra column behind the n real ones is Add column..., so its index is n. Row -1
    // addresses the header in the table's calls.
    EXPECT_EQ(Grid().GetColumnCount(), n + 1);
    EXPECT_EQ(Grid().GetString(-1, n), QStringLiteral("Add column..."));
    EXPECT_TRUE(Grid().IsItalic(-1, n));
    EXPECT_EQ(Grid().GetData(-1, NameColumn(), ObjectGridView::ObjectRole).toString(), QStringLiteral("name"));
    EXPECT_EQ(Grid().GetRowCount(), 5) << "cut, fill, parent, child and the new-object row";
    EXPECT_EQ(RowOf(*child), RowOf(*parent) + 1);
    EXPECT_EQ(Grid().GetRowParent(RowOf(*child)), RowOf(*parent));
    EXPECT_EQ(Grid().GetRowLevel(RowOf(*child)), 1);
    EXPECT_EQ(m_view->GetRowObject(LastRow()), nullptr);
    // Parents come directly before their children. The new-object row has no object and is left
    // out of this list, which has four entries for five rows.
    EXPECT_EQ(m_view->GetRowObjects(), (std::vector<hl::domain::Object*> {&Cut(), &Fill(), parent, child}));
    EXPECT_EQ(m_view->GetDisplayedObjects().size(), 4U);
    EXPECT_FALSE(Grid().IsEditable(0, n)) << "the Add column... column takes no input";
    // What the table's editing asks, in every row and the new-object row too.
    for (int row = 0; row <= LastRow(); ++row) {
        // The editing code asks the model's flags, not IsEditable, so both answers have to agree.
        // The Add column... cells must refuse input even in the new-object row, whose other cells
        // accept it.
        EXPECT_FALSE(Grid().model()->flags(Grid().model()->index(row, n)) & Qt::ItemIsEditable) << row;
        EXPECT_TRUE(Grid().model()->flags(Grid().model()->index(row, NameColumn())) & Qt::ItemIsEnabled) << row;
    }
    EXPECT_TRUE(Grid().IsEditable(LastRow(), NameColumn()));
    for (int column = 0; column < n; ++column) {
        EXPECT_EQ(Grid().columnWidth(column), 100) << column;
    }
    EXPECT_EQ(Grid().GetColumnWrapText(NameColumn()), true);
    test::SaveScreenshot(*m_view, QStringLiteral("object-grid-outline"));
}

TEST_F(ObjectGridViewTest, TheNameColumnShowsTheNameTheBarsShow)
{
    // A task an import left to automatic naming, and one whose stored name
    // no longer counts once automatic naming is switched on.
    Task* imported = AddTask("Imported");
    Edit(QStringLiteral("Autoname"), [&] {
        imported->SetAutoname(true);
        Fill().SetAutoname(true);
    });
    // The cell is compared with GetName(), which takes automatic naming into account, and not with
    // the stored name(). The cut, checked below, is the control without automatic naming.
    for (Task* task : {imported, &Fill()}) {
        ASSERT_FALSE(task->GetName().empty());
        EXPECT_EQ(CellText(RowOf(*task), NameColumn()).toStdString(), task->GetName());
    }
    EXPECT_EQ(CellText(RowOf(Cut()), NameColumn()).toStdString(), Cut().GetName());
}

TEST_F(ObjectGridViewTest, GridWithoutObjectsHasOnlyTheNewObjectRow)
{
    // The sample has no objects of this class. Open replaces the view made by SetUp, which is
    // destroyed in the process.
    auto view = std::make_unique<ObjectGridView>(m_manager, hl::domain::UsageBreak::ClassId());
    Open(std::move(view));
    EXPECT_EQ(Grid().GetRowCount(), 1);
    const int n = static_cast<int>(m_view->GetColumns().size());
    EXPECT_EQ(Grid().GetColumnCount(), n + 1);
    EXPECT_EQ(Grid().GetString(-1, n), QStringLiteral("Add column..."));
    test::SaveScreenshot(*m_view, QStringLiteral("object-grid-empty"));
}

TEST_F(ObjectGridViewTest, TypingInTheNewObjectRowCreatesOneOuterObject)
{
    SetColumns({"name", "comment"});
    const std::size_t before = Tasks().size();
    const int undo = UndoCount();
    // The typed name reaches the view through the model's change signal, and creating the task and
    // naming it must count as a single undo step.
    Type(LastRow(), 0, Name(QStringLiteral("Excavation")));
    Rebuild();
    ASSERT_EQ(Tasks().size(), before + 1);
    Task* created = Tasks().back();
    EXPECT_EQ(created->name(), "Excavation");
    EXPECT_EQ(created->parent(), Project().rootTask());
    EXPECT_EQ(LastStep(), QStringLiteral("Modify object"));
    EXPECT_EQ(UndoCount(), undo + 1);

    // A pasted row: every cell goes to the one object the first one made.
    const int row = LastRow();
    {
        // Without the blocker the first SetData would reach the view alone and create a task
        // before the second cell was filled. The blocker ends with this scope, and the call after
        // it hands over both cells as one range.
        const QSignalBlocker blocker(Grid().GetModel());
        Grid().SetData(row, 0, Name(QStringLiteral("Hauling")));
        Grid().SetData(row, 1, QStringLiteral("from the pit"));
    }
    m_view->OnGridItemRangeChanged(row, row, 0, 1);
    Rebuild();
    ASSERT_EQ(Tasks().size(), before + 2);
    EXPECT_EQ(Tasks().back()->name(), "Hauling");
    EXPECT_EQ(Tasks().back()->comment(), "from the pit");

}

TEST_F(ObjectGridViewTest, LeadingBlanksShiftTheOutline)
{
    Task* top = AddTask("Top");
    Task* middle = AddTask("Middle", top);
    struct Case {
        int blanks;
        Task* parent;
    };
    // Four blanks make one level and a rest below four does not count: 8 gives level 2 under
    // Middle, 4 gives level 1 under Top, and 3 gives level 0 under the root task. The deepest case
    // comes first, while Middle is still the row just above the new-object row.
    for (const Case& c : {Case {8, middle}, Case {4, top}, Case {3, nullptr}}) {
        const QString text = QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("New");
        const int row = LastRow();
        Type(row, NameColumn(), Name(text));
        Rebuild();
        Task* created = TaskNamed("New");
        ASSERT_NE(created, nullptr) << c.blanks;
        EXPECT_EQ(created->name(), "New") << "stored without the blanks";
        EXPECT_EQ(created->parent(), c.parent ? static_cast<hl::domain::Object*>(c.parent) : Project().rootTask())
            << c.blanks;
        // Frees the name New, so that the next round's lookup cannot return this task.
        Edit(QStringLiteral("Rename"), [&] { created->SetName("Done"); });
    }
}

TEST_F(ObjectGridViewTest, BlankRowsStayAboveTheirObjectAndSplitWhenFilled)
{
    SetColumns({"name", "comment"});
    Edit(QStringLiteral("Comments"), [&] {
        Cut().SetProperty<std::string>("comment", "alpha");
        Fill().SetProperty<std::string>("comment", "bravo");
    });
    SetObjectInt(Fill(), QStringLiteral("emptyRows"), 2);
    int fillRow = RowOf(Fill());
    // The rows are cut 0, blank 1, blank 2, fill 3 and the new-object row 4.
    ASSERT_EQ(Grid().GetRowCount(), 5);
    EXPECT_EQ(m_view->GetRowObject(fillRow - 1), nullptr);
    EXPECT_EQ(m_view->GetRowObject(fillRow - 2), nullptr);
    test::SaveScreenshot(*m_view, QStringLiteral("object-grid-blank-rows"));

    // Sorting by comment, descending, puts the fill first; its blank rows go along.
    MakeCommentColumnCurrent();
    SelectRows({});
    m_view->SortDescending();
    Rebuild();
    fillRow = RowOf(Fill());
    // Bravo comes before alpha in descending order, so the fill follows its two blank rows 0 and 1
    // and lands on row 2.
    ASSERT_EQ(fillRow, 2);
    EXPECT_EQ(m_view->GetRowObject(0), nullptr);
    EXPECT_EQ(m_view->GetRowObject(1), nullptr);
    EXPECT_EQ(LastStep(), QStringLiteral("Change row order"));
    for (hl::domain::Object* object : m_view->GetRowObjects()) {
        // GetObjectInt returns -1000 for a value that is not stored, so any other number proves
        // that the sort wrote a position.
        EXPECT_NE(GetObjectInt(*object, QStringLiteral("row")), -1000) << "every object has a row position";
    }

    // Filling the upper blank row: the new object takes no blank rows.
    Type(0, 0, Name(QStringLiteral("Upper")));
    Rebuild();
    Task* upper = TaskNamed("Upper");
    ASSERT_NE(upper, nullptr);
    // A filled blank row splits the count at its place. Row 0 had no blank row above it, so Upper
    // gets 0, and the one blank row left below it stays with the fill.
    EXPECT_EQ(GetObjectInt(*upper, QStringLiteral("emptyRows"), 0), 0);
    EXPECT_EQ(GetObjectInt(Fill(), QStringLiteral("emptyRows")), 1);
    EXPECT_EQ(RowOf(*upper), 0);
    EXPECT_EQ(RowOf(Fill()), 2);

    // The lower one of two: the new object keeps one, the old none.
    SetObjectInt(Cut(), QStringLiteral("emptyRows"), 2);
    const int cutRow = RowOf(Cut());
    // The cut's two blank rows are directly above it. Filling the lower one leaves the upper one
    // above Lower, so Lower takes a count of 1 and the cut drops to 0.
    Type(cutRow - 1, 0, Name(QStringLiteral("Lower")));
    Rebuild();
    Task* lower = TaskNamed("Lower");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(GetObjectInt(*lower, QStringLiteral("emptyRows"), 0), 1);
    EXPECT_EQ(GetObjectInt(Cut(), QStringLiteral("emptyRows")), 0);
}

// Most rows share the header's default height, so a sort only carries the
// others along; each row keeps its own height through the sort and the
// rebuild after it, and blank rows keep the table's first height.
TEST_F(ObjectGridViewTest, RowHeightsTravelWithTheirRowsThroughASort)
{
    Task* alpha = AddCommentedAlpha();
    SetObjectInt(Fill(), QStringLiteral("rowHeight"), 60);
    SetObjectInt(Fill(), QStringLiteral("emptyRows"), 1);
    // The row is looked up on each call, because the sorts below move the objects while the lambda
    // is in use.
    const auto heightOf = [this](const hl::domain::Object& object) { return Grid().rowHeight(RowOf(object)); };
    const int fitted = heightOf(Cut());
    ASSERT_EQ(heightOf(*alpha), fitted);
    ASSERT_EQ(heightOf(Fill()), 60);
    // Blank rows and the new-object row have no object that could store a height, so they are held
    // to the table's base height.
    const int blank = Grid().GetBaseRowHeight();
    ASSERT_EQ(Grid().rowHeight(RowOf(Fill()) - 1), blank);

    MakeCommentColumnCurrent();
    // The first round checks the heights as the sort itself moves them, the second those after a
    // rebuild. A sort that left the heights behind could go unnoticed if only the rebuilt grid
    // were checked.
    for (bool rebuilt : {false, true}) {
        m_view->SortDescending();
        if (rebuilt) {
            Rebuild();
        }
        // The order is blank 0, fill 1, cut 2, Alpha 3 and the new-object row 4.
        ASSERT_EQ(RowOf(Fill()), 1) << "charlie sorts first, below its blank row";
        EXPECT_EQ(Grid().rowHeight(0), blank) << rebuilt;
        EXPECT_EQ(heightOf(Fill()), 60) << rebuilt;
        EXPECT_EQ(heightOf(Cut()), fitted) << rebuilt;
        EXPECT_EQ(heightOf(*alpha), fitted) << rebuilt;
        EXPECT_EQ(Grid().rowHeight(Grid().GetRowCount() - 1), blank) << "the new-object row, " << rebuilt;
        m_view->SortAscending();
        EXPECT_EQ(heightOf(Fill()), 60) << rebuilt;
        EXPECT_EQ(Grid().rowHeight(RowOf(Fill()) - 1), blank) << rebuilt;
    }
}

TEST_F(ObjectGridViewTest, ClearSortReturnsToOutlineOrder)
{
    Task* alpha = AddCommentedAlpha();
    ASSERT_EQ(m_view->GetRowObjects().back(), alpha);
    MakeCommentColumnCurrent();
    m_view->SortAscending();
    Rebuild();
    EXPECT_EQ(m_view->GetRowObjects().front(), alpha) << "alpha sorts first";
    m_view->ClearSort();
    Rebuild();
    EXPECT_EQ(LastStep(), QStringLiteral("Clear row order"));
    EXPECT_EQ(m_view->GetRowObjects().back(), alpha);
    for (hl::domain::Object* object : m_view->GetRowObjects()) {
        // The value -1000 means that the property is not stored: clearing the sort removes the
        // positions instead of writing the outline order into them.
        EXPECT_EQ(GetObjectInt(*object, QStringLiteral("row")), -1000);
    }
}

void ObjectGridViewTest::SortUndoAndRedo()
{
    const auto positions = [this] {
        std::vector<std::pair<hl::domain::Object*, int>> rows;
        for (hl::domain::Object* object : m_view->GetRowObjects()) {
            rows.emplace_back(object, GetObjectInt(*object, QStringLiteral("row")));
        }
        // Sorting the pairs by object pointer makes two results comparable whatever order the rows
        // are shown in. The display order is recorded separately through GetRowObjects.
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    hl::gui::Document& document = m_document.GetDocument();
    const auto& history = document.GetStateManager().GetHistoryManager();
    // The stored state of every object is what storing it whole gives.
    const auto expectStoredWhole = [&](const char* when) {
        for (hl::domain::Object* object : m_view->GetRowObjects()) {
            // A throwaway snapshot stores the object from scratch and is compared with the
            // history's accumulated state. A sort step that recorded too little of an object would
            // show up here, even if the grid looked right.
            hl::serialization::Snapshot whole(hl::serialization::Snapshot::Tag {}, "whole", nullptr, 1);
            whole.StoreObject(*object);
            EXPECT_TRUE(history.GetFullSnapshot().GetObject(object->GetObjectId())
                == whole.GetObject(object->GetObjectId()))
                << object->name() << " " << when;
        }
    };
    MakeCommentColumnCurrent();
    const auto unsorted = positions();
    const std::vector<hl::domain::Object*> unsortedOrder = m_view->GetRowObjects();
    m_view->SortAscending();
    Rebuild();
    EXPECT_EQ(LastStep(), QStringLiteral("Change row order"));
    expectStoredWhole("sorted ascending");
    const auto ascending = positions();
    const std::vector<hl::domain::Object*> ascendingOrder = m_view->GetRowObjects();
    for (const auto& [object, row] : ascending) {
        EXPECT_GE(row, 0) << "every object has a row position";
    }
    m_view->SortDescending();
    Rebuild();
    const auto descending = positions();
    const std::vector<hl::domain::Object*> descendingOrder = m_view->GetRowObjects();
    // If both sorts gave the same order, the undo checks below could not tell one state from the
    // other, so the test stops here.
    ASSERT_NE(ascendingOrder, descendingOrder);
    expectStoredWhole("sorted descending");

    // The first undo takes back the descending sort and the second the ascending one. Positions
    // and order are checked separately, since right positions do not prove that the view shows
    // them.
    document.Undo();
    Rebuild();
    EXPECT_EQ(positions(), ascending);
    EXPECT_EQ(m_view->GetRowObjects(), ascendingOrder);
    document.Undo();
    Rebuild();
    EXPECT_EQ(positions(), unsorted);
    EXPECT_EQ(m_view->GetRowObjects(), unsortedOrder);
    // Both steps are redone before the one rebuild, so the view has to catch up with two changes
    // at once.
    document.Redo();
    document.Redo();
    Rebuild();
    EXPECT_EQ(positions(), descending);
    EXPECT_EQ(m_view->GetRowObjects(), descendingOrder);
    EXPECT_EQ(LastStep(), QStringLiteral("Change row order"));
    expectStoredWhole("redone");
}

// Sorting stores a position on every row object in one step; undo and redo
// bring back exactly the positions, and the order, of either side. So they
// do for thousands of rows, whose step is stored on several threads.
TEST_F(ObjectGridViewTest, UndoAndRedoOfASortReturnTheRowPositionsExactly)
{
    SetColumns({"name", "comment"});
    Task* parent = AddTask("Parent");
    AddTask("Child", parent);
    AddTask("Alpha");
    Edit(QStringLiteral("Comments"), [&] {
        // The comments are deliberately out of order, so neither sort direction is likely to match
        // the outline, and one of the tasks is nested under another.
        const char* comments[] = {"delta", "bravo", "echo", "alpha", "charlie"};
        std::size_t next = 0;
        for (Task* task : Tasks()) {
            task->SetProperty<std::string>("comment", comments[next++ % 5]);
        }
    });
    SortUndoAndRedo();
}

TEST_F(ObjectGridViewTest, UndoAndRedoOfASortOfThousandsOfRowsReturnTheRowPositionsExactly)
{
    SetColumns({"name", "comment"});
    // One edit for all the tasks gives one step and one rebuild. AddTask would rebuild the view
    // 5000 times.
    Edit(QStringLiteral("Tasks"), [&] {
        for (int i = 0; i < 5000; ++i) {
            Task* task = hl::serialization::Create<Task>(*Project().rootTask());
            task->SetName("Task " + std::to_string(i));
            // 7919 has no factor in common with 5000, so each number from 0 to 4999 occurs exactly
            // once, in scattered order: i = 1 gives 2919 and i = 2 gives 838. The largest product,
            // 4999 * 7919, is about 39.6 million and fits an int.
            task->SetProperty<std::string>("comment", std::to_string(i * 7919 % 5000));
        }
    });
    SortUndoAndRedo();
}

// A cell value as a readable text, with its type.
QString Describe(const QVariant& value)
{
    QString text;
    if (value.userType() == qMetaTypeId<HierarchyItem>()) {
        const auto item = value.value<HierarchyItem>();
        text = QStringLiteral("%1 %2 %3 %4").arg(item.text).arg(item.level).arg(item.hasChildren).arg(item.expanded);
    } else if (value.userType() == QMetaType::QFont) {
        text = value.value<QFont>().toString();
    } else if (value.userType() == QMetaType::QBrush) {
        const auto brush = value.value<QBrush>();
        // The colour keeps its alpha, and the style tells a brush that paints nothing from a solid
        // one of the same colour. Solid yellow becomes #ffffff00 followed by 1.
        text = brush.color().name(QColor::HexArgb) + QString::number(brush.style());
    } else {
        text = value.toString();
    }
    // The type name in front keeps values of different types apart when their texts are equal.
    return QString::fromLatin1(value.typeName()) + QLatin1Char(':') + text;
}

// Every cell's values, fonts, brushes and flags, row by row.
QStringList CellContents(const hl::gui::GraphicalView::Table& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            // Display and edit values are taken separately, as a cell may show something other
            // than what it offers for editing.
            for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::FontRole), int(Qt::ForegroundRole),
                     int(Qt::BackgroundRole)}) {
                cells.push_back(Describe(grid.GetData(row, column, role)));
            }
            cells.push_back(QString::number(grid.IsEditable(row, column)));
        }
        // Height and expansion belong to the row, so they are added once after its cells.
        cells.push_back(QString::number(grid.rowHeight(row)));
        cells.push_back(QString::number(grid.IsRowExpanded(row)));
        rows.push_back(cells.join(QLatin1Char('|')));
    }
    return rows;
}

TEST_F(ObjectGridViewTest, AnEditOfValuesAndFormatsShowsWhatAWholeRebuildShows)
{
    Task* alpha = AddCommentedAlpha();
    Task* child = AddTask("Child", alpha);
    // The fill's cell of its links names the task renamed below.
    SetColumns({"name", "comment", "predecessors"});
    Edit(QStringLiteral("Link"), [&] {
        // This makes Alpha the predecessor of the fill. Renaming Alpha then has to refresh a cell
        // in the fill's row, although the fill itself is not edited.
        hl::serialization::Create<hl::domain::Dependency>(*alpha, Fill(), hl::domain::DependencyType::FinishStart,
            hl::date::TimeDuration::FromSeconds(0), true, false);
    });
    const std::string bold = m_view->MakeSettingsKey(QStringLiteral("comment/bold")).toStdString();
    const std::string background = m_view->MakeSettingsKey(QStringLiteral("name/backgroundColor")).toStdString();
    Edit(QStringLiteral("Formats"), [&] {
        alpha->SetProperty<bool>(bold, true);
        alpha->SetProperty<hl::serialization::Color>(background, hl::serialization::Color(0xffffff00u));
        child->SetProperty<std::string>("comment", "delta");
    });
    // Confirms that the formats reached the grid; otherwise their disappearance after the next
    // edit would prove nothing.
    ASSERT_TRUE(Grid().IsBold(RowOf(*alpha), 1));
    // One step mixes changed values, removed formats and an added format on two tasks, so an
    // update limited to the changed rows has to handle them all together.
    Edit(QStringLiteral("Values"), [&] {
        alpha->SetProperty<std::string>("comment", "echo");
        alpha->SetName("Alpha 2");
        alpha->RemoveDynamicProperty(bold);
        alpha->RemoveDynamicProperty(background);
        child->SetProperty<bool>(bold, true);
    });
    EXPECT_EQ(CellText(RowOf(*alpha), 1), QStringLiteral("echo"));
    EXPECT_EQ(Grid().GetData(RowOf(*alpha), NameColumn()).value<HierarchyItem>().text, QStringLiteral("Alpha 2"));
    EXPECT_FALSE(Grid().IsBold(RowOf(*alpha), 1));
    EXPECT_TRUE(Grid().IsBold(RowOf(*child), 1));
    // The contents are taken before the next Rebuild, while the grid still shows what the edit's
    // own update produced.
    const auto edited = CellContents(Grid());
    // Nothing changed since: the view is built whole.
    Rebuild();
    const auto rebuilt = CellContents(Grid());
    // A different row count ends the test here, which keeps the loop below within both lists.
    ASSERT_EQ(edited.size(), rebuilt.size());
    for (int row = 0; row < edited.size(); ++row) {
        EXPECT_EQ(edited[row].toStdString(), rebuilt[row].toStdString()) << row;
    }
}

TEST_F(ObjectGridViewTest, DoubleClickOpensTheDialogOfObjectRowsOnly)
{
    std::vector<hl::domain::Object*> opened;
    // The runner is shared by the whole program, so the previous one is kept and put back at the
    // end. The replacement holds a reference to the local list and must not stay installed after
    // the test returns.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [&opened](hl::domain::Object& object, QWidget*) { opened.push_back(&object); });
    SetObjectInt(Fill(), QStringLiteral("emptyRows"), 1);
    // The signal is emitted directly, without a mouse event. The blank row above the fill and the
    // new-object row have no object, so only the fill's row may add to the list.
    Q_EMIT Grid().ItemDoubleClicked(RowOf(Fill()) - 1, 0);
    EXPECT_TRUE(opened.empty());
    Q_EMIT Grid().ItemDoubleClicked(RowOf(Fill()), 0);
    EXPECT_EQ(opened, std::vector<hl::domain::Object*> {&Fill()});
    Q_EMIT Grid().ItemDoubleClicked(LastRow(), 0);
    EXPECT_EQ(opened.size(), 1U);
    hl::gui::SetObjectDialogRunner(previous);
}

TEST_F(ObjectGridViewTest, AddColumnHeaderOpensTheSettings)
{
    const int n = static_cast<int>(m_view->GetColumns().size());
    Q_EMIT Grid().horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(View().settingsShown, 0);
    // Section n is the Add column... header, directly behind the last real column. InsertColumn
    // leads to the same settings, so the count goes on to 2.
    Q_EMIT Grid().horizontalHeader()->sectionClicked(n);
    EXPECT_EQ(View().settingsShown, 1);
    m_view->InsertColumn();
    EXPECT_EQ(View().settingsShown, 2);
}

TEST_F(ObjectGridViewTest, KeysArePerView)
{
    EXPECT_EQ(m_view->GetRowKey(), QStringLiteral("Task/row"));
    EXPECT_EQ(m_view->GetEmptyRowsKey(), QStringLiteral("Task/emptyRows"));
    // Both views show task rows, but the Gantt view puts its own prefix on its keys. The same task
    // can therefore have a different position in each view.
    ObjectGridView gantt(m_manager, hl::presentation::GanttViewSettings::ClassId());
    gantt.Update();
    EXPECT_EQ(gantt.GetRowClassId(), Task::ClassId());
    EXPECT_EQ(gantt.GetRowKey(), QStringLiteral("GanttView/row"));
}

TEST_F(ObjectGridViewTest, CollapsedParentHidesItsChildren)
{
    Task* parent = AddTask("Parent");
    Task* child = AddTask("Child", parent);
    Edit(QStringLiteral("Collapse"),
        [&] { parent->SetProperty<bool>(m_view->GetExpandedKey().toStdString(), false); });
    // The child still has a row, which is why RowOf can be used on it.
    EXPECT_TRUE(Grid().isRowHidden(RowOf(*child)));
    // Saving the row order must not bring a hidden child back: after the rebuild the child is
    // still not visible, while its parent is.
    m_view->SaveRowOrder();
    Rebuild();
    EXPECT_FALSE(m_view->IsObjectVisible(*child));
    EXPECT_TRUE(m_view->IsObjectVisible(*parent));
}

TEST_F(ObjectGridViewTest, RefusedCellRollsBackTheWholeBlock)
{
    // A property name the property framework refuses fails the last cell.
    SetColumns({"name", "comment", "note[1]"});
    const std::size_t before = Tasks().size();
    const int undo = UndoCount();
    const int row = LastRow();
    {
        // The model is silenced while the cells are filled, so the view first hears of them as one
        // range of three.
        const QSignalBlocker blocker(Grid().GetModel());
        Grid().SetData(row, 0, Name(QStringLiteral("Late")));
        Grid().SetData(row, 1, QStringLiteral("first"));
        Grid().SetData(row, 2, QStringLiteral("refused"));
    }
    try {
        // The first two cells are acceptable and the task is created for them before the third is
        // refused. The exception must undo all of that, which leaves neither a task nor an undo
        // step behind.
        m_view->OnGridItemRangeChanged(row, row, 0, 2);
        ADD_FAILURE() << "the refused cell fails the block";
    } catch (const std::exception& error) {
        EXPECT_NE(QString::fromUtf8(error.what()), QString());
    }
    Rebuild();
    EXPECT_EQ(Tasks().size(), before) << "the task made for the block is gone too";
    EXPECT_EQ(UndoCount(), undo);
}

} // namespace
