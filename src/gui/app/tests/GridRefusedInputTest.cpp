/*
 * Feeds a task grid text that does not read as a duration, once through the clipboard and once
 * through the cell editor, and checks that stored durations and the undo count hold. The fixture
 * opens a grid with the columns name and duration, so copied names can be pasted one column off.
 * Refusals reach the tests through the shared InputRefusals instance, either as its Refused signal
 * or as its last reason.
 */
#include "GraphicalViewTestSupport.h"
#include "ObjectGridTestSupport.h"

#include "gui/framework/InputRefusal.h"
#include "gui/views/ObjectGridView.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Task.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

namespace test = hl::gui::test;
using hl::date::TimeDuration;
using hl::domain::Task;
using hl::gui::InputRefusals;

// A task grid with names and durations, as the Gantt chart's grid shows them.
class GridRefusedInputTest : public test::GridViewFixture {
protected:
    void SetUp() override
    {
        Open(std::make_unique<hl::gui::ObjectGridView>(m_manager, Task::ClassId()));
        SetColumns({"name", "duration"});
    }

    // Copies the durations keyed by task address, so two results are equal only if the same tasks
    // hold the same values.
    std::map<const Task*, TimeDuration> Durations()
    {
        std::map<const Task*, TimeDuration> durations;
        for (const Task* task : Project().rootTask()->GetTasks(true)) {
            durations[task] = task->duration();
        }
        return durations;
    }
};

TEST_F(GridRefusedInputTest, NamesPastedOneColumnOffLeaveEveryDurationAndSayWhich)
{
    const int name = ColumnOf(QStringLiteral("name"));
    const int duration = ColumnOf(QStringLiteral("duration"));
    const int cut = RowOf(Cut());
    const int fill = RowOf(Fill());
    const auto before = Durations();
    const int undo = UndoCount();
    FocusGrid();
    SelectCells({cut, fill}, name);
    Grid().Copy();
    // The paste starts at the upper of the two rows, whichever task the grid shows there.
    SelectCells({std::min(cut, fill)}, duration);
    // The spy starts after the copy and just before the paste, so it counts the paste alone: one
    // signal for the whole block, not one per cell.
    QSignalSpy refusals(&InputRefusals::GetInstance(), &InputRefusals::Refused);
    Grid().PasteFromClipboard();
    Rebuild();
    EXPECT_EQ(Durations(), before) << "no duration became 0 days";
    ASSERT_EQ(refusals.count(), 1);
    const QString reason = refusals[0][0].toString();
    EXPECT_TRUE(reason.contains(QStringLiteral("is not a duration"))) << reason.toStdString();
    // The message counts rows from one, so grid row 0 is reported as "row 1".
    EXPECT_TRUE(reason.contains(QStringLiteral("row %1").arg(std::min(cut, fill) + 1))) << reason.toStdString();
    EXPECT_LE(UndoCount(), undo + 1) << "a paste is at most one step";

    // A block that mixes durations that read with ones that do not: the
    // readable ones are stored in one step, the others named.
    QApplication::clipboard()->setText(QStringLiteral("3\nabc"));
    SelectCells({std::min(cut, fill)}, duration);
    const int steps = UndoCount();
    Grid().PasteFromClipboard();
    Rebuild();
    // The clipboard's first line, "3", goes to the upper row and "abc" below it, so the two tasks
    // are told apart by row and not by name.
    const Task& first = cut < fill ? Cut() : Fill();
    const Task& second = cut < fill ? Fill() : Cut();
    EXPECT_NE(first.duration(), before.at(&first));
    EXPECT_EQ(second.duration(), before.at(&second));
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_TRUE(InputRefusals::GetInstance().GetLastReason().contains(QStringLiteral("'abc' is not a duration")));
}

TEST_F(GridRefusedInputTest, TypingTextThatIsNoDurationKeepsTheDurationAndTheEditor)
{
    const int duration = ColumnOf(QStringLiteral("duration"));
    const int row = RowOf(Cut());
    const TimeDuration before = Cut().duration();
    const int undo = UndoCount();
    const QModelIndex cell = Grid().GetModel()->index(row, duration);
    Grid().setCurrentIndex(cell);
    Grid().edit(cell);
    QLineEdit* line = nullptr;
    for (QWidget* child : Grid().viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            // The editor is either a line edit itself or a widget that has one inside.
            line = qobject_cast<QLineEdit*>(child) ? qobject_cast<QLineEdit*>(child) : child->findChild<QLineEdit*>();
        }
    }
    ASSERT_NE(line, nullptr);
    // 1e308 still fits a double, but as seconds 1e308 hours would be 3.6e311, beyond the largest
    // double of about 1.8e308. One line pointer serves all three texts, which works because a
    // refused text leaves the editor open.
    for (const char* text : {"abc", "1e308h", "-1e308h"}) {
        SCOPED_TRACE(text);
        line->setText(QString::fromUtf8(text));
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(line->isVisible()) << "the editor stays open";
        EXPECT_EQ(line->selectedText(), QString::fromUtf8(text)) << "with the text marked";
        EXPECT_EQ(InputRefusals::GetInstance().GetLastReason(), QStringLiteral("'%1' is not a duration").arg(text));
        EXPECT_EQ(Cut().duration(), before);
        EXPECT_EQ(UndoCount(), undo);
    }
}

} // namespace
