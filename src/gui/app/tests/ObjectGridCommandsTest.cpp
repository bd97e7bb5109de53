/*
 * Runs the grid's row, column, outline, format and expand commands on a shown task grid and checks
 * what they leave in the plan, the grid and the undo history. A test selects rows or cells through
 * the fixture, calls a command on the view and rebuilds before it reads the grid, because commands
 * can shift the rows below them. The rows start as the sample's cut and fill tasks, followed by
 * the new-object row, which stands for no object. An unchanged undo count shows that a command did
 * nothing; the last step's name shows which change it recorded.
 */
#include "GraphicalViewTestSupport.h"
#include "ObjectGridTestSupport.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ValueTypes.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Project.h"
#include "domain/Task.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::ObjectGridView;

class ObjectGridCommandsTest : public test::GridViewFixture {
protected:
    void SetUp() override
    {
        Open(std::make_unique<ObjectGridView>(m_manager, Task::ClassId()));
        // Fixing the columns lets the tests address them by number: name is 0, comment is 1 and
        // the Add column... column is 2.
        SetColumns({"name", "comment"});
    }
    std::vector<Task*> Tasks() { return Project().rootTask()->GetTasks(true); }
    // The default is 0 instead of the fixture's -1000, because an object without a stored count
    // simply has no blank rows above it.
    int EmptyRows(const hl::domain::Object& object) { return GetObjectInt(object, QStringLiteral("emptyRows"), 0); }
};

TEST_F(ObjectGridCommandsTest, InsertRowAddsBlankRowsAboveTheNextObject)
{
    SetObjectInt(Fill(), QStringLiteral("emptyRows"), 1);
    // The rows are cut 0, blank 1, fill 2 and new-object 3, so fillRow is 2 and rows 1 to 3 get
    // selected.
    const int fillRow = RowOf(Fill());
    // The blank row above the fill, the fill and the new-object row.
    SelectRows({fillRow - 1, fillRow, fillRow + 1});
    m_view->InsertRow();
    Rebuild();
    // Each selected row adds one blank row, whatever its kind, and all of them are counted on the
    // first object at or below the selection: 1 + 3 = 4.
    EXPECT_EQ(EmptyRows(Fill()), 4);
    EXPECT_EQ(LastStep(), QStringLiteral("Insert rows"));

    // Only the new-object row selected: no object at or below it.
    const int undo = UndoCount();
    SelectRows({LastRow()});
    m_view->InsertRow();
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(ObjectGridCommandsTest, DeleteRowDropsBlankRowsAndObjects)
{
    SetObjectInt(Fill(), QStringLiteral("emptyRows"), 2);
    // The rows are cut 0, blank 1, blank 2 and fill 3. Only blank row 2 is selected, so the fill's
    // count drops from 2 to 1 and the fill itself stays.
    SelectRows({RowOf(Fill()) - 1});
    m_view->DeleteRow();
    Rebuild();
    EXPECT_EQ(EmptyRows(Fill()), 1);
    EXPECT_EQ(LastStep(), QStringLiteral("Delete rows"));

    // Two object rows: both go; the fill's blank row goes with it.
    Task* extra = AddTask("Extra");
    Task* last = AddTask("Last");
    SetObjectInt(*last, QStringLiteral("emptyRows"), 1);
    // The rows are now cut 0, blank 1, fill 2, Extra 3, blank 4 and Last 5. The fill's own blank
    // row is left out of the selection on purpose for the check below.
    SelectRows({RowOf(Fill()), RowOf(*extra)});
    const std::size_t before = Tasks().size();
    m_view->DeleteRow();
    Rebuild();
    EXPECT_EQ(Tasks().size(), before - 2);
    // Last moves from row 5 to row 2, below the cut and its own blank row. It would be at row 3 if
    // the fill's blank row had been passed on to it.
    EXPECT_EQ(RowOf(*last), RowOf(Cut()) + 2) << "the blank row of an object that stays is kept";
    EXPECT_EQ(EmptyRows(*last), 1);

    // The new-object row alone: nothing happens.
    const int undo = UndoCount();
    SelectRows({LastRow()});
    m_view->DeleteRow();
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(ObjectGridCommandsTest, DeleteRowChangesOnlyObjectsThatStay)
{
    Task* gone = AddTask("Gone");
    SetObjectInt(*gone, QStringLiteral("emptyRows"), 1);
    Task* stays = AddTask("Stays");
    // The blank row belongs to Gone and is selected together with it. Its count disappears with
    // its owner and must not end up on Stays, the next object below.
    SelectRows({RowOf(*gone) - 1, RowOf(*gone)});
    m_view->DeleteRow();
    Rebuild();
    EXPECT_EQ(RowOf(*stays), RowOf(Fill()) + 1);
    EXPECT_EQ(EmptyRows(*stays), 0);
}

TEST_F(ObjectGridCommandsTest, ColumnsCannotAllGoNorMoveBehindAddColumn)
{
    // A whole-row selection touches every column, so this asks for the removal of all of them at
    // once.
    SelectRows({0});
    m_view->DeleteColumn();
    Rebuild();
    EXPECT_EQ(m_view->GetColumns(), (QStringList {"name", "comment"})) << "the last columns stay";

    // Index 2 is the place of the Add column... column. The name column therefore ends up last
    // among the real columns, just before it.
    m_view->MoveGridColumn(0, 2);
    Rebuild();
    EXPECT_EQ(m_view->GetColumns(), (QStringList {"comment", "name"}));
    EXPECT_EQ(LastStep(), QStringLiteral("Move column"));
    m_view->MoveGridColumn(2, 0);
    Rebuild();
    EXPECT_EQ(m_view->GetColumns(), (QStringList {"comment", "name"})) << "Add column... does not move";

    // After the move column 0 is the comment, so the name is what remains.
    SelectCells({0}, 0);
    m_view->DeleteColumn();
    Rebuild();
    EXPECT_EQ(m_view->GetColumns(), (QStringList {"name"}));
}

TEST_F(ObjectGridCommandsTest, IndentAndOutdentFollowTheOutline)
{
    SelectRows({RowOf(Cut())});
    m_view->Indent();
    Rebuild();
    EXPECT_EQ(Cut().parent(), Project().rootTask()) << "no row above the first";
    m_view->Outdent();
    Rebuild();
    EXPECT_EQ(Cut().parent(), Project().rootTask()) << "already outermost";

    Task* a = AddTask("A", &Fill());
    Task* b = AddTask("B", &Fill());
    Task* c = AddTask("C", &Fill());
    // The rows are cut 0, fill 1, A 2, B 3 and C 4. When A leaves the fill, B and C can keep their
    // places below it only by becoming its children.
    SelectRows({RowOf(*a)});
    m_view->Outdent();
    Rebuild();
    EXPECT_EQ(LastStep(), QStringLiteral("Outdent objects"));
    EXPECT_EQ(a->parent(), Project().rootTask());
    EXPECT_EQ(b->parent(), a) << "following siblings become children";
    EXPECT_EQ(c->parent(), a);

    SelectRows({RowOf(*a)});
    // A is outermost again and the fill is the nearest row above it on the same level, so the fill
    // becomes its parent.
    m_view->Indent();
    Rebuild();
    EXPECT_EQ(a->parent(), &Fill());
    EXPECT_EQ(LastStep(), QStringLiteral("Indent objects"));
}

TEST_F(ObjectGridCommandsTest, CellFormatsAreStoredPerView)
{
    // This row number holds for the whole test, since formats and heights do not move rows.
    const int row = RowOf(Fill());
    SelectCells({row}, 0);
    m_view->SetGridBold(true);
    EXPECT_EQ(LastStep(), QStringLiteral("Change cell property: bold"));
    Rebuild();
    EXPECT_TRUE(Grid().IsBold(row, 0));
    EXPECT_FALSE(Grid().IsBold(row, 1));

    SetObjectInt(Fill(), QStringLiteral("rowHeight"), 60);
    EXPECT_EQ(Grid().rowHeight(row), 60);
    SelectCells({row}, 0);
    const int undo = UndoCount();
    m_view->SetGridFontSize(20);
    // With a stored row height the font size takes two steps: the format itself, then the reset of
    // the height from 60 to -1. The -1 is a stored value; a missing property would read as -1000.
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(LastStep(), QStringLiteral("Change row property: rowHeight"));
    EXPECT_EQ(GetObjectInt(Fill(), QStringLiteral("rowHeight")), -1) << "the row fits its contents again";
    Rebuild();
    EXPECT_EQ(Grid().GetFontSize(row, 0), 20);

    SelectCells({row}, 0);
    m_view->SetGridBackgroundColor(QColor(Qt::yellow));
    Rebuild();
    EXPECT_EQ(Grid().GetBackground(row, 0).color(), QColor(Qt::yellow));
    // The format is a property of the task itself. Its key joins the view's prefix, the column and
    // the format, which lets other views and columns have formats of their own.
    const std::string key = m_view->MakeSettingsKey(QStringLiteral("name/backgroundColor")).toStdString();
    SelectCells({row}, 0);
    // An invalid QColor stands for no colour. The property must be gone afterwards, not merely
    // hold an empty colour.
    m_view->SetGridBackgroundColor(QColor());
    Rebuild();
    EXPECT_EQ(Fill().GetProperty(key), nullptr) << "no colour removes the stored one";
    EXPECT_EQ(Grid().GetBackground(row, 0).style(), Qt::NoBrush);
    EXPECT_EQ(LastStep(), QStringLiteral("Change cell property: backgroundColor"));
    test::SaveScreenshot(*m_view, QStringLiteral("object-grid-formats"));
}

TEST_F(ObjectGridCommandsTest, CellFontsAndTextColoursAreThoseOfTheSetters)
{
    // Cells of many format combinations, side by side with cells alike: each
    // must get the font the table's own setters make from a fresh cell and
    // the text brush of its colour, however many cells share them.
    struct Case {
        // Fields left at their defaults mean that the setter is not called: an empty family, size
        // 0 and an invalid colour leave the cell with the application's font settings and black
        // text.
        const char* name;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString family;
        int size = 0;
        QColor foreground;
    };
    const std::vector<Case> cases {
        {"plain"},
        {"plain again"},
        {"bold", true},
        {"bold again", true},
        {"italic underlined", false, true, true},
        {"family", false, false, false, QStringLiteral("Courier")},
        {"size", false, false, false, {}, 17},
        {"coloured", false, false, false, {}, 0, QColor(Qt::red)},
        {"everything", true, true, true, QStringLiteral("Courier"), 9, QColor(Qt::blue)},
        {"plain last"},
    };
    std::vector<Task*> tasks;
    for (const Case& cell : cases) {
        tasks.push_back(AddTask(cell.name));
    }
    Rebuild();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& cell = cases[i];
        // Both columns get the same format, so the name cell with its outline item and the plain
        // comment cell are held to the same font.
        for (int column : {0, 1}) {
            SelectCells({RowOf(*tasks[i])}, column);
            if (cell.bold) {
                m_view->SetGridBold(true);
            }
            if (cell.italic) {
                m_view->SetGridItalic(true);
            }
            if (cell.underline) {
                m_view->SetGridUnderline(true);
            }
            if (!cell.family.isEmpty()) {
                m_view->SetGridFontFamily(cell.family);
            }
            if (cell.size > 0) {
                m_view->SetGridFontSize(cell.size);
            }
            if (cell.foreground.isValid()) {
                m_view->SetGridForegroundColor(cell.foreground);
            }
        }
    }
    // All formats are in place before any cell is read, so cells with different formats stand in
    // the grid together when they are compared.
    Rebuild();
    const hl::gui::ApplicationSettings& application = hl::gui::GetApplicationSettings();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& cell = cases[i];
        hl::gui::TableWidget reference;
        reference.SetRowCount(1);
        reference.SetColumnCount(1);
        if (cell.bold) {
            reference.SetBold(0, 0, true);
        }
        if (cell.italic) {
            reference.SetItalic(0, 0, true);
        }
        if (cell.underline) {
            reference.SetUnderline(0, 0, true);
        }
        // Family and size are set in every case, because a grid cell without its own takes them
        // from the application settings.
        reference.SetFontFamily(0, 0, cell.family.isEmpty() ? application.fontFamily : cell.family);
        reference.SetFontSize(0, 0, cell.size > 0 ? cell.size : application.fontSize);
        const QFont expected = reference.GetData(0, 0, Qt::FontRole).value<QFont>();
        const QColor colour = cell.foreground.isValid() ? cell.foreground : QColor(Qt::black);
        const int row = RowOf(*tasks[i]);
        for (int column : {0, 1}) {
            const QFont font = Grid().GetData(row, column, Qt::FontRole).value<QFont>();
            EXPECT_EQ(font, expected) << cell.name << ", column " << column;
            // QFont's equality leaves out which attributes were set explicitly. The resolve mask
            // holds that, so it is compared on its own.
            EXPECT_EQ(font.resolve(), expected.resolve()) << cell.name << ", column " << column;
            EXPECT_EQ(font.toString(), expected.toString()) << cell.name << ", column " << column;
            EXPECT_EQ(Grid().GetForeground(row, column), QBrush(colour)) << cell.name << ", column " << column;
        }
    }
}

TEST_F(ObjectGridCommandsTest, ExpandCollapseAndWrap)
{
    Task* child = AddTask("Child", &Fill());
    m_view->Select({&Fill()});
    m_view->Collapse();
    Rebuild();
    EXPECT_EQ(LastStep(), QStringLiteral("Collapse"));
    // Collapsing hides the child's row without removing it, so RowOf still finds it.
    EXPECT_TRUE(Grid().isRowHidden(RowOf(*child)));
    m_view->ExpandAll();
    Rebuild();
    EXPECT_EQ(LastStep(), QStringLiteral("Expand all"));
    EXPECT_FALSE(Grid().isRowHidden(RowOf(*child)));

    SelectCells({0}, 0);
    m_view->WrapText();
    Rebuild();
    // A freshly opened grid wraps its name column, so a single call is expected to switch wrapping
    // off.
    EXPECT_FALSE(Grid().GetColumnWrapText(0));
    EXPECT_EQ(LastStep(), QStringLiteral("Change column text wrapping"));
}

} // namespace
