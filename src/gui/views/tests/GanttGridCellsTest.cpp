// The Gantt view's grid holds most cells without an item each: it shows,
// formats and edits them as a grid of items does, through edits of the
// plan, cell formats, edits in the grid, undo and redo.

#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ValueTypes.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttViewTask.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"

#include "date/Date.h"
#include "domain/Dependency.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QFont>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainterPath>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::Task;

// Every cell of the grid as a view reads it: per row and column the values
// under the roles the delegate paints and edits by, and the flags.
std::vector<std::string> DescribeCells(const hl::gui::GanttView& view)
{
    std::vector<std::string> lines;
    const hl::gui::StandardItemModel& model = *view.GetGrid()->GetModel();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex at = model.index(row, column);
            std::string line = std::to_string(row) + "," + std::to_string(column);
            for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::FontRole),
                     int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::TextAlignmentRole),
                     int(Qt::ToolTipRole), int(Qt::CheckStateRole)}) {
                const QVariant value = model.data(at, role);
                QString text;
                if (value.userType() == qMetaTypeId<hl::gui::HierarchyItem>()) {
                    const auto item = value.value<hl::gui::HierarchyItem>();
                    text = QStringLiteral("%1 level %2 %3 %4")
                               .arg(item.text)
                               .arg(item.level)
                               .arg(item.hasChildren)
                               .arg(item.expanded);
                } else if (value.userType() == QMetaType::QFont) {
                    text = value.value<QFont>().toString();
                } else if (value.userType() == QMetaType::QBrush) {
                    text = value.value<QBrush>().color().name(QColor::HexArgb);
                } else {
                    text = value.toString();
                }
                line += " | " + std::to_string(value.userType()) + " " + text.toStdString();
            }
            line += " flags " + std::to_string(static_cast<int>(model.flags(at)));
            lines.push_back(line);
        }
    }
    return lines;
}

int CountItems(const hl::gui::GanttView& view)
{
    const hl::gui::StandardItemModel& model = *view.GetGrid()->GetModel();
    int items = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            items += model.FindItem(row, column) ? 1 : 0;
        }
    }
    return items;
}

class GanttGridCellsTest : public ::testing::Test {
protected:
    GanttGridCellsTest()
        : m_applicationReady((test::EnsureShellTestApplication(), true))
        , m_plain(m_plainManager)
        , m_items(m_itemsManager)
    {
        m_document.Edit(QStringLiteral("Plan"), [this] { FillPlan(); });
        m_items.SetPlainCells(false);
        for (hl::gui::GanttView* view : {&m_plain, &m_items}) {
            view->resize(900, 700);
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
            view->Update();
        }
        QCoreApplication::processEvents();
    }
    // The contexts the views and their grids added stay out of the next test.
    void TearDown() override
    {
        for (const char* name : {"Document", "DocumentView", "View", "Object", "GraphicalView", "Grid"}) {
            hl::gui::ContextManager::GetInstance().RemoveContext(QString::fromLatin1(name));
        }
    }

    hl::domain::Project& Project() { return m_document.GetProject(); }

    // Two crews of six tasks, every other linked to the next, and a summary
    // over three more.
    void FillPlan()
    {
        for (int crew = 0; crew < 2; ++crew) {
            Task* previous = nullptr;
            for (int index = 0; index < 6; ++index) {
                Task* task = AddTask(crew, index);
                if (previous && index % 2 == 1) {
                    hl::serialization::Create<hl::domain::Dependency>(*previous, *task,
                        hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
                }
                previous = task;
                m_tasks.push_back(task);
            }
        }
        Task* summary = AddTask(0, 7);
        summary->SetName("Summary");
        for (int index = 0; index < 3; ++index) {
            Task* child = AddTask(1, 8 + index);
            child->SetParent(summary);
            m_tasks.push_back(child);
        }
    }
    Task* AddTask(int crew, int index)
    {
        const hl::domain::test::SampleProject& sample = m_document.GetSample();
        hl::domain::Location& location = crew == 0 ? *sample.road : *sample.sectionA;
        const double from = 20.0 * index + 7.0 * crew;
        Task* task = hl::domain::test::AddSampleTask(
            Project(), index % 2 ? *sample.rock : *sample.fill, location, from, from + 30.0 + 5.0 * (index % 3));
        task->SetName("Crew " + std::to_string(crew + 1) + " task " + std::to_string(index + 1));
        task->SetProperty("startTime", Date(2024, 5, 6) + TimeDuration::FromHours(24.0 * 2 * index + 7.0));
        task->SetProperty("duration", TimeDuration::FromHours(8.0 * (1 + index % 3)));
        return task;
    }

    void ExpectSameCells(const char* step)
    {
        SCOPED_TRACE(step);
        for (hl::gui::GanttView* view : {&m_plain, &m_items}) {
            view->Update();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(DescribeCells(m_plain), DescribeCells(m_items));
        EXPECT_LT(CountItems(m_plain), CountItems(m_items)) << "the plain cells hold no items";
        const QImage plain = GridPicture(m_plain);
        const QImage items = GridPicture(m_items);
        ASSERT_EQ(plain.size(), items.size());
        EXPECT_TRUE(plain == items) << "the grids paint alike";
    }

    // The grid as it paints, without the selection only the plain view's
    // steps made, which stays as it was.
    static QImage GridPicture(hl::gui::GanttView& view)
    {
        hl::gui::GraphicalView::Table& grid = *view.GetGrid();
        QItemSelectionModel& selection = *grid.selectionModel();
        const QItemSelection selected = selection.selection();
        const QModelIndex current = selection.currentIndex();
        {
            const QSignalBlocker quiet(selection);
            selection.clearSelection();
            selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        grid.viewport()->update();
        const QImage picture = grid.grab().toImage();
        {
            const QSignalBlocker quiet(selection);
            selection.select(selected, QItemSelectionModel::ClearAndSelect);
            selection.setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        }
        grid.viewport()->update();
        return picture;
    }

    // The grid's cells of the given rows and columns selected.
    void Select(hl::gui::GanttView& view, const std::vector<std::pair<int, int>>& cells)
    {
        QItemSelectionModel& selection = *view.GetGrid()->selectionModel();
        selection.clearSelection();
        for (const auto& [row, column] : cells) {
            selection.select(view.GetGrid()->GetModel()->index(row, column), QItemSelectionModel::Select);
        }
    }

    // The first grid column whose cells of task rows take edits and are no
    // name, -1 for none.
    int EditableValueColumn(hl::gui::GanttView& view)
    {
        const hl::gui::StandardItemModel& model = *view.GetGrid()->GetModel();
        for (int column = 0; column < model.columnCount(); ++column) {
            const QVariant value = model.data(model.index(0, column), Qt::EditRole);
            if (value.isValid() && value.userType() != qMetaTypeId<hl::gui::HierarchyItem>()
                && (model.flags(model.index(0, column)) & Qt::ItemIsEditable)) {
                return column;
            }
        }
        return -1;
    }

    bool m_applicationReady;
    test::SampleViewDocument m_document;
    std::vector<Task*> m_tasks;
    // A manager holds one view of a kind.
    hl::gui::DocumentViewManager m_plainManager;
    hl::gui::DocumentViewManager m_itemsManager;
    hl::gui::GanttView m_plain;
    hl::gui::GanttView m_items;
};

TEST_F(GanttGridCellsTest, PlainCellsShowAndEditAsItemsDo)
{
    hl::gui::Document& document = m_document.GetDocument();
    ExpectSameCells("opened");
    m_document.Edit(QStringLiteral("Duration"),
        [&] { m_tasks[2]->SetProperty("duration", TimeDuration::FromHours(30.0)); });
    ExpectSameCells("a duration changed");

    // Formats of cells, set through the grid of the plain view: bold and a
    // colour of the text stay plain, a fill makes an item.
    const int columns = m_plain.GetGrid()->GetModel()->columnCount();
    Select(m_plain, {{1, 1}, {1, 2}, {3, columns - 1}, {4, 0}});
    m_plain.SetGridBold(true);
    ExpectSameCells("bold");
    m_plain.SetGridForegroundColor(QColor(Qt::blue));
    ExpectSameCells("text colour");
    Select(m_plain, {{2, 1}, {5, 2}});
    m_plain.SetGridBackgroundColor(QColor(Qt::yellow));
    m_plain.SetGridItalic(true);
    ExpectSameCells("fill and italic");
    document.Undo();
    ExpectSameCells("italic undone");
    document.Undo();
    ExpectSameCells("fill undone");
    document.Redo();
    ExpectSameCells("fill redone");

    // An edit in the grid of each, written back to the plan.
    const int column = EditableValueColumn(m_plain);
    ASSERT_NE(column, -1);
    hl::gui::StandardItemModel& model = *m_plain.GetGrid()->GetModel();
    const QVariant other = model.data(model.index(4, column), Qt::EditRole);
    model.setData(model.index(6, column), other, Qt::EditRole);
    ExpectSameCells("edited in the grid");
    EXPECT_EQ(model.data(model.index(6, column), Qt::DisplayRole), model.data(model.index(4, column)));
    document.Undo();
    ExpectSameCells("grid edit undone");
    document.Redo();
    ExpectSameCells("grid edit redone");

    m_document.Edit(QStringLiteral("Delete"), [&] { m_tasks[1]->Destroy(); });
    ExpectSameCells("a task deleted");
    document.Undo();
    ExpectSameCells("deletion undone");
    m_document.Edit(QStringLiteral("Rename"), [&] { m_tasks[7]->SetName("Renamed"); });
    ExpectSameCells("renamed");
    m_document.Edit(QStringLiteral("Add"), [&] { m_tasks.push_back(AddTask(0, 5)); });
    ExpectSameCells("a task added");
    document.Undo();
    ExpectSameCells("addition undone");
}

// The name cells hold their texts alone and the model the rows' outline
// marks: the grid reads and paints as it does with the whole outlines in
// the cells, folded and unfolded, and after a rename.
TEST_F(GanttGridCellsTest, NamesHeldAsTextsPaintAsWholeOutlinesDo)
{
    hl::gui::GraphicalView::Table& grid = *m_plain.GetGrid();
    hl::gui::StandardItemModel& model = *grid.GetModel();
    const int names = grid.GetHierarchyColumn();
    ASSERT_GE(names, 0);
    int summary = -1;
    for (int row = 0; row < model.rowCount() && summary < 0; ++row) {
        summary = model.GetItem(row, 0)->GetChildCount() > 0 ? row : -1;
    }
    ASSERT_GE(summary, 0);
    const auto heldAsTexts = [&model, names] {
        int texts = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const hl::gui::StandardItem* item = model.FindItem(row, names);
            texts += item && item->HoldsOutlineText(item->FindData(Qt::DisplayRole)) ? 1 : 0;
        }
        return texts;
    };
    // The rows whose names read as outlines (not the row for a new task).
    const auto outlines = [&model, names] {
        int count = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            count += model.data(model.index(row, names)).userType() == qMetaTypeId<hl::gui::HierarchyItem>() ? 1 : 0;
        }
        return count;
    };
    const auto expectAlike = [&](const char* step) {
        SCOPED_TRACE(step);
        m_plain.Update();
        QCoreApplication::processEvents();
        EXPECT_GE(outlines(), static_cast<int>(m_tasks.size()));
        EXPECT_EQ(heldAsTexts(), outlines());
        const std::vector<std::string> cells = DescribeCells(m_plain);
        const QImage picture = GridPicture(m_plain);
        // Every name cell holds its whole outline again.
        model.SetOutlineColumn(-1);
        EXPECT_EQ(heldAsTexts(), 0);
        EXPECT_EQ(DescribeCells(m_plain), cells);
        const QImage whole = GridPicture(m_plain);
        ASSERT_EQ(whole.size(), picture.size());
        EXPECT_TRUE(whole == picture) << "the names paint alike";
        model.SetOutlineColumn(names);
        EXPECT_EQ(heldAsTexts(), outlines());
        EXPECT_EQ(DescribeCells(m_plain), cells);
    };
    expectAlike("opened");
    grid.CollapseRow(summary);
    expectAlike("summary folded");
    grid.ExpandRow(summary);
    expectAlike("summary unfolded");
    m_document.Edit(QStringLiteral("Rename"), [&] { m_tasks[7]->SetName("Renamed, a longer name that wraps"); });
    expectAlike("renamed");
}

// The grid fits its rows by their looks, reading plain cells by their kinds:
// each row is as high as the table makes it when it measures the row by
// itself, in both views, through names that wrap, formats and their undo.
TEST_F(GanttGridCellsTest, RowsAreAsHighAsEachMeasuredByItself)
{
    hl::gui::Document& document = m_document.GetDocument();
    const auto expectFitted = [this](const char* step) {
        SCOPED_TRACE(step);
        std::vector<std::vector<int>> fitted;
        for (hl::gui::GanttView* view : {&m_plain, &m_items}) {
            view->Update();
            QCoreApplication::processEvents();
            auto& grid = *view->GetGrid();
            std::vector<int>& heights = fitted.emplace_back();
            for (int row = 0; row < grid.GetRowCount(); ++row) {
                heights.push_back(grid.rowHeight(row));
            }
            // Measured behind the view's back: a row resized by hand stores
            // its height.
            const QSignalBlocker quiet(grid.verticalHeader());
            for (int row = 0; row + 1 < grid.GetRowCount(); ++row) {
                grid.setRowHeight(row, 3);
                grid.resizeRowToContents(row);
                EXPECT_EQ(heights[static_cast<std::size_t>(row)], grid.rowHeight(row)) << "row " << row;
                grid.setRowHeight(row, heights[static_cast<std::size_t>(row)]);
            }
        }
        EXPECT_EQ(fitted[0], fitted[1]);
        return fitted[0];
    };
    const std::vector<int> opened = expectFitted("opened");
    m_document.Edit(QStringLiteral("Rename"), [&] {
        m_tasks[2]->SetName("A task whose name is far too long for its column");
        m_tasks[4]->SetName("Two\nlines");
    });
    const std::vector<int> renamed = expectFitted("renamed");
    EXPECT_GT(*std::max_element(renamed.begin(), renamed.end()), *std::max_element(opened.begin(), opened.end()));
    const int columns = m_plain.GetGrid()->GetModel()->columnCount();
    // The formats are the tasks' per-view properties, which both views
    // show. A font size set through the grid stores the rows' heights too:
    // it is set on the tasks, and their rows are fitted.
    Select(m_plain, {{1, 1}, {1, 2}, {6, columns - 2}});
    m_plain.SetGridBold(true);
    std::vector<Task*> rowTasks;
    for (hl::domain::Object* object : m_plain.GetRowObjects()) {
        rowTasks.push_back(dynamic_cast<Task*>(object));
    }
    ASSERT_GT(rowTasks.size(), 6u);
    m_document.Edit(QStringLiteral("Font size"), [&] {
        for (const int row : {1, 6}) {
            ASSERT_NE(rowTasks[static_cast<std::size_t>(row)], nullptr);
            rowTasks[static_cast<std::size_t>(row)]->SetProperty<int>(
                m_plain.MakeSettingsKey(m_plain.GetColumns()[2] + QStringLiteral("/fontSize")).toStdString(), 24);
        }
    });
    const std::vector<int> formatted = expectFitted("a large bold font in some cells");
    EXPECT_GT(formatted[1], renamed[1]);
    EXPECT_GT(formatted[6], renamed[6]);
    for (int step = 0; step < 2; ++step) {
        document.Undo();
    }
    expectFitted("formats undone");
    document.Undo();
    EXPECT_EQ(expectFitted("names undone"), opened);
}

// The bars of a build share what every bar of the view times itself by: the
// bounds of their dates and whether the critical path shows. Each must hold
// what a bar would find by itself.
TEST_F(GanttGridCellsTest, BarsTakeTheTimingOfTheirView)
{
    hl::presentation::GanttViewSettings& settings = *hl::gui::GetSettings()->ganttViewSettings();
    const bool shown = settings.showCriticalPath();
    const auto show = [&](bool on) {
        m_document.Edit(QStringLiteral("Critical path"), [&] { settings.SetProperty("showCriticalPath", on); });
    };
    const auto restore = qScopeGuard([&] { show(shown); });
    for (const bool critical : {false, true, false}) {
        SCOPED_TRACE(critical ? "critical path shown" : "critical path hidden");
        show(critical);
        m_plain.Update();
        QCoreApplication::processEvents();
        const hl::gui::TaskItem::TimingFrame frame = hl::gui::TaskItem::MakeTimingFrame(m_plain, true);
        EXPECT_LT(frame.minTimeCoord, frame.maxTimeCoord);
        EXPECT_EQ(frame.showCriticalPath, critical);
        int bars = 0;
        int criticalBars = 0;
        // Every bar as its item, as a look-up of each makes it.
        m_plain.GetBarLayer()->RealizeAll();
        for (const QGraphicsItem* item : m_plain.GetScene().items()) {
            if (const auto* bar = dynamic_cast<const hl::gui::GanttViewTask*>(item)) {
                EXPECT_EQ(bar->GetMinTimeCoord(), frame.minTimeCoord);
                EXPECT_EQ(bar->GetMaxTimeCoord(), frame.maxTimeCoord);
                EXPECT_EQ(bar->IsCritical(), critical && bar->GetTask().IsCritical());
                ++bars;
                criticalBars += bar->IsCritical() ? 1 : 0;
            }
        }
        EXPECT_GE(bars, static_cast<int>(m_tasks.size()));
        EXPECT_EQ(criticalBars > 0, critical);
    }
}

// A bar's bounds are its row across the dates the view spans, widened by
// its highlight where the critical path shows, at every zoom step. After a
// row above went or came back, the bars moved with their rows have the
// bounds a fresh build gives them.
TEST_F(GanttGridCellsTest, BarBoundsAreTheirRowsWidenedByTheirHighlight)
{
    hl::presentation::GanttViewSettings& settings = *hl::gui::GetSettings()->ganttViewSettings();
    const bool shown = settings.showCriticalPath();
    const auto show = [&](bool on) {
        m_document.Edit(QStringLiteral("Critical path"), [&] { settings.SetProperty("showCriticalPath", on); });
    };
    const auto restore = qScopeGuard([&] { show(shown); });
    const auto bars = [this] {
        std::vector<const hl::gui::GanttViewTask*> found;
        // Every bar as its item, as a look-up of each makes it.
        m_plain.GetBarLayer()->RealizeAll();
        for (const QGraphicsItem* item : m_plain.GetScene().items()) {
            if (const auto* bar = dynamic_cast<const hl::gui::GanttViewTask*>(item)) {
                found.push_back(bar);
            }
        }
        return found;
    };
    // Every bar's bounds by its task's name, exactly.
    const auto describe = [&] {
        std::vector<std::string> lines;
        for (const hl::gui::GanttViewTask* bar : bars()) {
            const QRectF rect = bar->GetRect();
            const QRectF bounds = bar->boundingRect();
            lines.push_back(bar->GetTask().GetName() + QString(" %1 %2 %3 %4 / %5 %6 %7 %8")
                                                          .arg(rect.x(), 0, 'g', 17)
                                                          .arg(rect.y(), 0, 'g', 17)
                                                          .arg(rect.width(), 0, 'g', 17)
                                                          .arg(rect.height(), 0, 'g', 17)
                                                          .arg(bounds.x(), 0, 'g', 17)
                                                          .arg(bounds.y(), 0, 'g', 17)
                                                          .arg(bounds.width(), 0, 'g', 17)
                                                          .arg(bounds.height(), 0, 'g', 17)
                                                          .toStdString());
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const auto update = [this] {
        m_plain.Update();
        QCoreApplication::processEvents();
    };
    // An undo makes the task anew.
    const auto doomedId = m_tasks[1]->GetObjectId();
    const auto doomed = [&] {
        for (Task* task : Project().GetTasks(true)) {
            if (task->GetObjectId() == doomedId) {
                return task;
            }
        }
        throw std::logic_error("the task is gone");
    };
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical ? "critical path shown" : "critical path hidden");
        show(critical);
        update();
        hl::gui::SceneWidget& widget = *m_plain.GetSceneWidget();
        const QPointF center = widget.GetViewRect().center();
        for (const bool in : {true, true, false, false, false}) {
            widget.Zoom(center, in, 1.6, true, false);
            QCoreApplication::processEvents();
            int highlighted = 0;
            for (const hl::gui::GanttViewTask* bar : bars()) {
                const auto [left, right] = m_plain.GetRowSpan();
                const QRectF rect = bar->GetRect();
                EXPECT_LE(rect.left(), left);
                EXPECT_GE(rect.right(), right);
                EXPECT_TRUE(rect.contains(bar->GetBarRect())) << bar->GetTask().GetName();
                const QPainterPath highlight = bar->GetShape();
                if (bar->IsCritical() && !highlight.isEmpty()) {
                    ++highlighted;
                    const QRectF reach = bar->GetViewTransform().inverted().mapRect(highlight.boundingRect());
                    EXPECT_TRUE(rect.contains(reach)) << bar->GetTask().GetName();
                    EXPECT_TRUE(bar->boundingRect().contains(reach)) << bar->GetTask().GetName();
                } else {
                    EXPECT_EQ(rect.left(), left);
                    EXPECT_EQ(rect.right(), right);
                }
            }
            EXPECT_EQ(highlighted > 0, critical);
        }
        hl::gui::Document& document = m_document.GetDocument();
        const struct {
            const char* name;
            std::function<void()> step;
        } steps[] = {
            {"an early task deleted", [&] { m_document.Edit(QStringLiteral("Delete"), [&] { doomed()->Destroy(); }); }},
            {"the deletion undone", [&] { document.Undo(); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            step.step();
            update();
            const std::vector<std::string> moved = describe();
            // Nothing changed since: the build makes every bar again.
            update();
            EXPECT_EQ(moved, describe());
        }
    }
}

// The bars paint with their tasks' colours, kept in eight bits a channel,
// also for a colour of a task's own and after an undo.
TEST_F(GanttGridCellsTest, BarsKeepTheColoursOfTheirTasks)
{
    const auto expectTaskColours = [this](const char* step) {
        SCOPED_TRACE(step);
        m_plain.Update();
        QCoreApplication::processEvents();
        int bars = 0;
        // Every bar as its item, as a look-up of each makes it.
        m_plain.GetBarLayer()->RealizeAll();
        for (const QGraphicsItem* item : m_plain.GetScene().items()) {
            if (const auto* bar = dynamic_cast<const hl::gui::GanttViewTask*>(item)) {
                EXPECT_EQ(bar->GetColor(), hl::gui::GetObjectColor(bar->GetTask(), 1.0, false));
                ++bars;
            }
        }
        EXPECT_GE(bars, static_cast<int>(m_tasks.size()));
    };
    expectTaskColours("opened");
    m_document.Edit(QStringLiteral("Colour"), [&] {
        m_tasks[3]->SetProperty<hl::serialization::Color>("color", hl::serialization::Color(0x80123456u));
    });
    expectTaskColours("a colour of its own");
    m_document.GetDocument().Undo();
    expectTaskColours("undone");
}

// Most tasks have no per-view properties and are filled without asking
// each of their properties whether it is one: a task that gets a cell
// format of its own, at the start, in the middle or at the end of the rows,
// still shows it, in both grids, and loses it on undo.
TEST_F(GanttGridCellsTest, CellFormatsOfSingleTasksAmongPlainOnes)
{
    const int duration = m_plain.GetColumns().indexOf(QStringLiteral("duration"));
    const int start = m_plain.GetColumns().indexOf(QStringLiteral("startTime"));
    ASSERT_GE(duration, 0);
    ASSERT_GE(start, 0);
    const auto expectFormats = [&](const char* step, const std::vector<std::pair<Task*, int>>& bold,
                                   const std::vector<std::pair<Task*, int>>& italic) {
        SCOPED_TRACE(step);
        ExpectSameCells(step);
        for (hl::gui::GanttView* view : {&m_plain, &m_items}) {
            const hl::gui::StandardItemModel& model = *view->GetGrid()->GetModel();
            int boldCells = 0;
            int italicCells = 0;
            for (int row = 0; row < model.rowCount(); ++row) {
                const hl::domain::Object* object = view->GetRowObject(row);
                for (const int column : {duration, start}) {
                    const QFont font = model.data(model.index(row, column), Qt::FontRole).value<QFont>();
                    const auto listed = [&](const std::vector<std::pair<Task*, int>>& cells) {
                        return std::find(cells.begin(), cells.end(), std::make_pair(const_cast<Task*>(static_cast<const Task*>(object)), column))
                            != cells.end();
                    };
                    EXPECT_EQ(font.bold(), object && listed(bold)) << "row " << row << " column " << column;
                    EXPECT_EQ(font.italic(), object && listed(italic)) << "row " << row << " column " << column;
                    boldCells += font.bold() ? 1 : 0;
                    italicCells += font.italic() ? 1 : 0;
                }
            }
            EXPECT_EQ(boldCells, static_cast<int>(bold.size()));
            EXPECT_EQ(italicCells, static_cast<int>(italic.size()));
        }
    };
    const std::string durationKey = m_plain.MakeSettingsKey(QStringLiteral("duration/bold")).toStdString();
    const std::string startKey = m_plain.MakeSettingsKey(QStringLiteral("startTime/italic")).toStdString();
    Task* first = m_tasks.front();
    Task* middle = m_tasks[m_tasks.size() / 2];
    Task* last = m_tasks.back();
    expectFormats("opened", {}, {});
    m_document.Edit(QStringLiteral("Bold"), [&] { middle->SetProperty(durationKey, true); });
    expectFormats("bold in the middle", {{middle, duration}}, {});
    m_document.Edit(QStringLiteral("Italic"), [&] {
        first->SetProperty(startKey, true);
        last->SetProperty(startKey, true);
    });
    expectFormats("italic first and last", {{middle, duration}}, {{first, start}, {last, start}});
    // A property of no cell's: the task's cells stay plain.
    m_document.Edit(QStringLiteral("Other"), [&] { middle->SetProperty(std::string("custom/note"), std::string("x")); });
    expectFormats("another property", {{middle, duration}}, {{first, start}, {last, start}});
    m_document.GetDocument().Undo();
    m_document.GetDocument().Undo();
    expectFormats("italic undone", {{middle, duration}}, {});
    m_document.GetDocument().Undo();
    expectFormats("bold undone", {}, {});
}

// Bars of a build share the colours and fonts found once for tasks alike:
// each must still hold what its own task gives, for tasks with fonts and
// font colours of their own, a material's new colour and a task without a
// material, and after undoing each of these.
TEST_F(GanttGridCellsTest, BarsTakeTheLookOfTheirOwnTasks)
{
    const auto expectTaskLooks = [this](const char* step) {
        SCOPED_TRACE(step);
        m_plain.Update();
        QCoreApplication::processEvents();
        int bars = 0;
        // Every bar as its item, as a look-up of each makes it.
        m_plain.GetBarLayer()->RealizeAll();
        for (const QGraphicsItem* item : m_plain.GetScene().items()) {
            if (const auto* bar = dynamic_cast<const hl::gui::GanttViewTask*>(item)) {
                SCOPED_TRACE(bar->GetTask().GetName());
                EXPECT_EQ(bar->GetColor(), hl::gui::GetObjectColor(bar->GetTask(), 1.0, false));
                EXPECT_EQ(bar->GetFontColor().rgba(), hl::gui::GetObjectFontColor(bar->GetTask()).rgba());
                const QFont font = hl::gui::MakeObjectFont(bar->GetTask());
                EXPECT_EQ(bar->GetFont(), font);
                EXPECT_EQ(bar->GetFont().toString(), font.toString());
                ++bars;
            }
        }
        EXPECT_GE(bars, static_cast<int>(m_tasks.size()));
    };
    expectTaskLooks("opened");
    hl::domain::Material& rock = *m_document.GetSample().rock;
    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        {"a bold font of its own, in the first task",
            [&] {
                m_tasks[0]->SetProperty("fontBold", true);
                m_tasks[0]->SetProperty("fontSize", 17);
            }},
        {"a font family and italics in a later task",
            [&] {
                m_tasks[4]->SetProperty("fontFamily", std::string("Serif"));
                m_tasks[4]->SetProperty("fontItalic", true);
            }},
        {"a font colour of its own",
            [&] { m_tasks[2]->SetProperty<hl::serialization::Color>("fontColor", hl::serialization::Color(0xff2060a0u)); }},
        {"underline and strike-out",
            [&] {
                m_tasks[7]->SetProperty("fontUnderline", true);
                m_tasks[8]->SetProperty("fontStrikeout", true);
            }},
        {"a new colour of a material",
            [&] { rock.SetProperty<hl::serialization::Color>("color", hl::serialization::Color(0xff40a020u)); }},
        {"a task without a material, with a colour of its own",
            [&] {
                m_tasks[5]->SetMaterial(nullptr);
                m_tasks[5]->SetProperty<hl::serialization::Color>("color", hl::serialization::Color(0xff808000u));
            }},
    };
    for (const auto& [step, edit] : edits) {
        m_document.Edit(QString::fromLatin1(step), edit);
        expectTaskLooks(step);
    }
    for (std::size_t undo = 0; undo < edits.size(); ++undo) {
        m_document.GetDocument().Undo();
        expectTaskLooks(edits[edits.size() - 1 - undo].first);
    }
}

} // namespace
