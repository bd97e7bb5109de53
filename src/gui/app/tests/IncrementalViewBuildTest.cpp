// The time-location and Gantt charts keep the items of what a step left
// alone, and the Gantt chart's grid the rows: after any run of edits,
// deletions, undos and redos their scenes hold what a view built afresh
// holds, item for item in the same stacking order, and the grid its rows.

#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "TimeLocationTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ValueTypes.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttViewTask.h"
#include "gui/views/MovableLabelItem.h"
#include "gui/views/ObjectGridView.h"
#include "gui/views/TaskItem.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationView.h"

#include "date/Date.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <boost/uuid/uuid_io.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::Task;

// One line per item in stacking order: its kind, the object it shows, where
// it stands and what it reads.
std::vector<std::string> DescribeScene(const hl::gui::GraphicalView& view)
{
    std::vector<std::string> lines;
    std::vector<std::string> layerLines;
    const auto& objects = view.GetItemObjects();
    // In widget pixels to a hundredth: scene units span years of dates.
    const QTransform& transform = view.GetSceneWidget()->GetTransform();
    const auto round = [](double value) { return std::to_string(std::lround(value * 100.0)); };
    const auto rect = [&round](const QRectF& r) {
        return round(r.left()) + "," + round(r.top()) + " " + round(r.width()) + "x" + round(r.height());
    };
    // Every bar as its item, as a look-up of each makes it.
    if (const auto* gantt = dynamic_cast<const hl::gui::GanttView*>(&view); gantt && gantt->GetBarLayer()) {
        gantt->GetBarLayer()->RealizeAll();
    }
    for (const QGraphicsItem* item : const_cast<hl::gui::GraphicalView&>(view).GetScene().items(Qt::AscendingOrder)) {
        std::ostringstream line;
        line << typeid(*item).name();
        const auto found = objects.find(const_cast<QGraphicsItem*>(item));
        if (found != objects.end()) {
            for (const hl::domain::Object* object : found->second) {
                line << " " << object->GetObjectId();
            }
        }
        // The bounding rectangle may keep room an earlier build needed;
        // what is drawn shows in the picture.
        line << " shape " << rect(transform.mapRect(item->mapToScene(item->shape()).boundingRect())) << " z "
             << item->zValue() << " opacity " << item->opacity() << (item->isVisible() ? "" : " hidden")
             << (item->isSelected() ? " selected" : "");
        if (const hl::gui::MovableLabel* label = hl::gui::test::FindLabelIn(*item)) {
            line << " text " << label->GetText().toStdString();
            for (const QPointF& point : label->GetPolygon()) {
                const QPointF pixel = transform.map(point);
                line << " " << round(pixel.x()) << "," << round(pixel.y());
            }
        }
        if (const auto* bar = dynamic_cast<const hl::gui::GanttViewTask*>(item)) {
            line << " texts " << bar->GetLeftText().toStdString() << "|" << bar->GetRightText().toStdString() << " bar "
                 << rect(transform.mapRect(bar->GetBarRect()));
        }
        if (const auto* arrow = dynamic_cast<const hl::gui::DependencyGraphicsItem*>(item)) {
            line << " between " << arrow->GetPredecessor() << " " << arrow->GetSuccessor();
        }
        lines.push_back(line.str());
        // The arrows a layer paints, as their items would show them.
        if (const auto* layer = dynamic_cast<const hl::gui::DependencyLayerItem*>(item)) {
            for (const hl::gui::DependencyLayerItem::ArrowView& arrow : layer->GetArrows()) {
                std::ostringstream arrowLine;
                arrowLine << "layer arrow " << arrow.dependency->GetObjectId() << " box "
                          << rect(transform.mapRect(arrow.rect)) << " from " << arrow.predecessor->GetObjectId()
                          << " to " << arrow.successor->GetObjectId();
                layerLines.push_back(arrowLine.str());
            }
        }
    }
    // After the items' lines, which stand in the items' order.
    lines.insert(lines.end(), layerLines.begin(), layerLines.end());
    return lines;
}

// The items' own addresses differ between two scenes: an arrow names its
// ends by their places in the list instead.
std::vector<std::string> Normalize(const hl::gui::GraphicalView& view)
{
    std::vector<std::string> lines = DescribeScene(view);
    std::vector<std::string> addresses;
    for (const QGraphicsItem* item : const_cast<hl::gui::GraphicalView&>(view).GetScene().items(Qt::AscendingOrder)) {
        std::ostringstream address;
        address << static_cast<const void*>(dynamic_cast<const hl::gui::TaskItem*>(item));
        addresses.push_back(address.str());
    }
    for (std::string& line : lines) {
        const std::size_t at = line.find(" between ");
        if (at == std::string::npos) {
            continue;
        }
        std::istringstream ends(line.substr(at + 9));
        std::string from;
        std::string to;
        ends >> from >> to;
        const auto place = [&addresses](const std::string& end) {
            const auto found = std::find(addresses.begin(), addresses.end(), end);
            return std::to_string(found - addresses.begin());
        };
        line = line.substr(0, at) + " between " + lines[std::stoul(place(from))].substr(0, 60) + " and "
            + lines[std::stoul(place(to))].substr(0, 60);
    }
    // The scene lists its items as it took them, not as they stack: the
    // stacking shows in the picture.
    std::sort(lines.begin(), lines.end());
    return lines;
}

class IncrementalViewBuildTest : public ::testing::Test {
protected:
    IncrementalViewBuildTest()
        : m_applicationReady((test::EnsureShellTestApplication(), true))
        , m_timeLocation(m_manager)
        , m_gantt(m_manager)
    {
        m_document.Edit(QStringLiteral("Plan"), [this] { FillPlan(); });
        m_planSteps = m_document.GetUndoCount();
        for (hl::gui::GraphicalView* view : {static_cast<hl::gui::GraphicalView*>(&m_timeLocation),
                 static_cast<hl::gui::GraphicalView*>(&m_gantt)}) {
            view->resize(900, 700);
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
            view->Update();
        }
        QCoreApplication::processEvents();
    }
    void TearDown() override { test::RemoveTestContexts(); }

    hl::domain::Project& Project() { return m_document.GetProject(); }
    const hl::domain::test::SampleProject& Sample() const { return m_document.GetSample(); }

    // Three crews of eight tasks along the road and its sections, every
    // other task linked to the crew's next.
    void FillPlan()
    {
        for (int crew = 0; crew < 3; ++crew) {
            Task* previous = nullptr;
            for (int index = 0; index < 8; ++index) {
                Task* task = AddTask(crew, index);
                if (previous && index % 2 == 1) {
                    hl::serialization::Create<hl::domain::Dependency>(*previous, *task,
                        hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
                }
                previous = task;
            }
        }
    }
    Task* AddTask(int crew, int index)
    {
        hl::domain::Location& location = crew == 0 ? *Sample().road : crew == 1 ? *Sample().sectionA : *Sample().sectionB;
        const double from = 20.0 * index + 7.0 * crew;
        Task* task = hl::domain::test::AddSampleTask(Project(), index % 2 ? *Sample().rock : *Sample().fill, location,
            from, from + 30.0 + 5.0 * (index % 3));
        task->SetName("Crew " + std::to_string(crew + 1) + " task " + std::to_string(index + 1));
        task->SetProperty("startTime", Date(2024, 5, 6) + TimeDuration::FromHours(24.0 * 2 * index + 7.0));
        task->SetProperty("duration", TimeDuration::FromHours(8.0 * (1 + index % 3)));
        return task;
    }

    // A task of the plan other than the sample's own, by a random pick.
    Task* PickTask(std::mt19937& random)
    {
        std::vector<Task*> tasks;
        for (Task* task : Project().GetTasks(true)) {
            if (!task->IsSumTask() && task != Sample().cutTask && task != Sample().fillTask) {
                tasks.push_back(task);
            }
        }
        return tasks.empty() ? nullptr : tasks[std::uniform_int_distribution<std::size_t>(0, tasks.size() - 1)(random)];
    }

    // One random step through the document: an edit committed as one undo
    // step, an undo or a redo. Its name, for the failure.
    std::string Step(std::mt19937& random, int step)
    {
        hl::gui::Document& document = m_document.GetDocument();
        const int kind = std::uniform_int_distribution<int>(0, 11)(random);
        // The plan itself stays.
        if (kind == 8 && m_document.GetUndoCount() > m_planSteps) {
            document.Undo();
            return "undo";
        }
        if (kind == 9 && document.CanRedo()) {
            document.Redo();
            return "redo";
        }
        Task* task = PickTask(random);
        Task* other = PickTask(random);
        if (!task || !other) {
            return "none";
        }
        switch (kind) {
        case 0:
            m_document.Edit(QStringLiteral("Duration"),
                [&] { task->SetProperty("duration", TimeDuration::FromHours(8.0 * (1 + step % 4))); });
            return "duration";
        case 1:
            m_document.Edit(QStringLiteral("Move"), [&] {
                task->SetProperty("startTime", Date(2024, 5, 6) + TimeDuration::FromHours(24.0 * (step % 20) + 7.0));
            });
            return "move";
        case 2:
            m_document.Edit(QStringLiteral("Delete"), [&] { task->Destroy(); });
            return "delete";
        case 3:
            m_document.Edit(QStringLiteral("Add"), [&] { AddTask(step % 3, step % 8); });
            return "add";
        case 4:
            if (task == other || !task->predecessors().empty()) {
                return "none";
            }
            m_document.Edit(QStringLiteral("Link"), [&] {
                hl::serialization::Create<hl::domain::Dependency>(*other, *task,
                    hl::domain::DependencyType::StartStart, TimeDuration::FromHours(8.0), false, false);
            });
            return "link";
        case 5:
            if (task->successors().empty()) {
                return "none";
            }
            m_document.Edit(QStringLiteral("Unlink"), [&] { task->successors().front()->Destroy(); });
            return "unlink";
        case 6:
            m_document.Edit(QStringLiteral("Rename"), [&] { task->SetName("Renamed " + std::to_string(step)); });
            return "rename";
        case 10:
            // Blank rows above the task's row in the grid, or none again.
            m_document.Edit(QStringLiteral("Blank rows"), [&] {
                task->SetProperty<int>(m_gantt.GetEmptyRowsKey().toStdString(), step % 3);
            });
            return "blanks";
        case 11:
            // A place of the row's own, or the outline's again: the rows
            // sort by it.
            m_document.Edit(QStringLiteral("Row place"), [&] {
                task->SetProperty<int>(m_gantt.GetRowKey().toStdString(), step % 4 == 0 ? INT_MAX : step % 5);
            });
            return "place";
        default:
            m_document.Edit(QStringLiteral("Two tasks"), [&] {
                task->SetProperty("duration", TimeDuration::FromHours(4.0 * (1 + step % 5)));
                if (other != task) {
                    other->SetName("Other " + std::to_string(step));
                }
            });
            return "two";
        }
    }

    bool m_applicationReady;
    test::SampleViewDocument m_document;
    int m_planSteps = 0;
    hl::gui::DocumentViewManager m_manager;
    hl::gui::TimeLocationView m_timeLocation;
    hl::gui::GanttView m_gantt;
};

QImage Picture(hl::gui::GraphicalView& view)
{
    QImage picture(view.GetSceneWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    view.GetSceneWidget()->RenderTo(&picture);
    return picture;
}

// The largest difference of one colour channel between two pictures of a
// size: items kept from an earlier build may lie a few thousandths of a
// pixel off where a new build puts them, which shades the edges of their
// lines a little differently.
int LargestDifference(const QImage& one, const QImage& other)
{
    if (one.size() != other.size()) {
        return 256;
    }
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return largest;
}

// One line per grid row, top to bottom: its number, whether it shows, its
// height, outline place and the texts of its cells.
std::vector<std::string> DescribeGrid(const hl::gui::GraphicalView& view)
{
    std::vector<std::string> lines;
    const hl::gui::GraphicalView::Table* grid = view.GetGrid();
    if (!grid) {
        return lines;
    }
    for (int row = 0; row < grid->GetRowCount(); ++row) {
        std::ostringstream line;
        line << grid->GetData(row, -1).toString().toStdString() << " #"
             << grid->model()->headerData(row, Qt::Vertical).toString().toStdString() << " parent "
             << grid->GetRowParent(row) << (grid->isRowHidden(row) ? " hidden" : "") << " height " << grid->rowHeight(row);
        for (int column = 0; column < grid->GetColumnCount(); ++column) {
            const QVariant value = grid->GetData(row, column);
            if (value.userType() == qMetaTypeId<hl::gui::HierarchyItem>()) {
                const auto item = value.value<hl::gui::HierarchyItem>();
                line << " | " << item.text.toStdString() << " level " << item.level << (item.hasChildren ? " +" : "")
                     << (item.expanded ? " open" : "");
            } else {
                line << " | " << value.toString().toStdString();
            }
            line << (grid->IsEditable(row, column) ? "" : " fixed");
        }
        lines.push_back(line.str());
    }
    return lines;
}

// One line per object the view shows: its id and the kinds of its items.
// Both maps between items and objects must tell the same pairs, and the
// base view's look-up the first item. The kinds are sorted: a bar kept from
// the last build comes back before its layer, which a new build makes first.
std::vector<std::string> DescribeObjectItems(const hl::gui::GraphicalView& view)
{
    std::vector<std::string> lines;
    std::size_t pairs = 0;
    for (const auto& [object, items] : view.GetObjectItems()) {
        std::ostringstream line;
        line << (object ? object->GetObjectId() : boost::uuids::uuid()) << ":";
        std::vector<std::string> kinds;
        for (QGraphicsItem* item : items) {
            kinds.push_back(typeid(*item).name());
        }
        std::sort(kinds.begin(), kinds.end());
        for (const std::string& kind : kinds) {
            line << " " << kind;
        }
        for (QGraphicsItem* item : items) {
            const auto objects = view.GetItemObjects().find(item);
            EXPECT_TRUE(objects != view.GetItemObjects().end()
                && std::find(objects->second.begin(), objects->second.end(), object) != objects->second.end())
                << line.str();
        }
        pairs += items.size();
        EXPECT_EQ(view.hl::gui::GraphicalView::FindItem(object), items.empty() ? nullptr : items.front()) << line.str();
        EXPECT_EQ(view.GetObjectItems().count(object), 1U) << line.str();
        lines.push_back(line.str());
    }
    EXPECT_EQ(lines.size(), view.GetObjectItems().size());
    std::size_t inverse = 0;
    for (const auto& [item, objects] : view.GetItemObjects()) {
        inverse += objects.size();
    }
    EXPECT_EQ(pairs, inverse);
    std::sort(lines.begin(), lines.end());
    EXPECT_TRUE(std::adjacent_find(lines.begin(), lines.end()) == lines.end()) << "an object told twice";
    return lines;
}

// The scene of the view and the one the same view then builds in full
// (with nothing changed since, its build makes everything), at the same
// size and transform.
void ExpectAsFullBuild(hl::gui::GraphicalView& view, const char* name)
{
    SCOPED_TRACE(name);
    const std::vector<std::string> incremental = Normalize(view);
    const std::vector<std::string> incrementalGrid = DescribeGrid(view);
    const std::vector<std::string> incrementalObjects = DescribeObjectItems(view);
    const QImage picture = Picture(view);
    view.Update();
    QCoreApplication::processEvents();
    const std::vector<std::string> full = Normalize(view);
    EXPECT_EQ(incrementalGrid, DescribeGrid(view));
    {
        // The objects' lines of each that the other lacks.
        const std::vector<std::string> fullObjects = DescribeObjectItems(view);
        std::vector<std::string> onlyIncremental;
        std::vector<std::string> onlyFull;
        std::set_difference(incrementalObjects.begin(), incrementalObjects.end(), fullObjects.begin(),
            fullObjects.end(), std::back_inserter(onlyIncremental));
        std::set_difference(fullObjects.begin(), fullObjects.end(), incrementalObjects.begin(),
            incrementalObjects.end(), std::back_inserter(onlyFull));
        EXPECT_EQ(onlyIncremental, onlyFull);
    }
    // The lines of each that the other lacks.
    std::vector<std::string> onlyIncremental;
    std::vector<std::string> onlyFull;
    std::set_difference(incremental.begin(), incremental.end(), full.begin(), full.end(),
        std::back_inserter(onlyIncremental));
    std::set_difference(full.begin(), full.end(), incremental.begin(), incremental.end(), std::back_inserter(onlyFull));
    EXPECT_EQ(onlyIncremental, onlyFull);
    EXPECT_LE(LargestDifference(picture, Picture(view)), 16);
}

TEST_F(IncrementalViewBuildTest, EditsUndosAndRedosLeaveTheScenesAsAFreshBuildMakesThem)
{
    std::mt19937 random(149);
    std::vector<std::string> steps;
    for (int step = 0; step < 60; ++step) {
        steps.push_back(Step(random, step));
        // The Gantt chart goes behind another tab now and then and catches
        // up with several steps when it is shown again.
        const bool hideGantt = step % 7 == 3;
        if (hideGantt) {
            m_gantt.hide();
        }
        m_timeLocation.Update();
        m_gantt.Update();
        if (step % 7 == 5 && !m_gantt.isVisible()) {
            m_gantt.show();
        }
        QCoreApplication::processEvents();
        if (!m_gantt.isVisible()) {
            continue;
        }
        // A few steps accumulate between two comparisons.
        if (step % 3 != 2) {
            continue;
        }
        std::string trail;
        for (const std::string& name : steps) {
            trail += name + " ";
        }
        SCOPED_TRACE("steps: " + trail);
        ExpectAsFullBuild(m_timeLocation, "time-location");
        ExpectAsFullBuild(m_gantt, "Gantt");
        if (HasFailure()) {
            break;
        }
    }
}

// Deleting a task of a summary, the summary with its tasks, and taking
// either back: the rows and bars stand as a fresh build puts them, also
// with the summary folded.
TEST_F(IncrementalViewBuildTest, DeletionsInsideASummaryLeaveTheViewsAsAFreshBuildMakesThem)
{
    // The views as opened, built once more: the legend takes its height
    // after the first build, and the scene follows the grid's height.
    m_timeLocation.Update();
    m_gantt.Update();
    QCoreApplication::processEvents();
    Task* summary = nullptr;
    std::vector<Task*> children;
    m_document.Edit(QStringLiteral("Summary"), [&] {
        summary = AddTask(0, 0);
        summary->SetName("Summary");
        for (int index = 0; index < 3; ++index) {
            children.push_back(AddTask(1, index));
            children.back()->SetParent(summary);
        }
        hl::serialization::Create<hl::domain::Dependency>(*children[0], *children[2],
            hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
    });
    const auto answer = [this](const char* step) {
        m_timeLocation.Update();
        m_gantt.Update();
        QCoreApplication::processEvents();
        SCOPED_TRACE(step);
        ExpectAsFullBuild(m_timeLocation, "time-location");
        ExpectAsFullBuild(m_gantt, "Gantt");
    };
    answer("summary made");
    hl::gui::Document& document = m_document.GetDocument();
    m_document.Edit(QStringLiteral("Delete"), [&] { children[0]->Destroy(); });
    answer("linked task of the summary deleted");
    document.Undo();
    answer("undone");
    document.Redo();
    answer("redone");
    document.Undo();
    answer("undone again");
    m_document.Edit(QStringLiteral("Fold"), [&] {
        summary->SetProperty(m_gantt.GetExpandedKey().toStdString(), false);
    });
    answer("summary folded");
    m_document.Edit(QStringLiteral("Delete"), [&] { children[1]->Destroy(); });
    answer("task of the folded summary deleted");
    document.Undo();
    answer("undone under the fold");
    m_document.Edit(QStringLiteral("Delete"), [&] { summary->Destroy(); });
    answer("summary deleted");
    document.Undo();
    answer("summary back");
    document.Redo();
    answer("summary deleted again");
}

// Moves inside a summary change its list alone (its children are not
// reported), deletions of its first task and their undo renumber the later
// ones: the rows stand in the order of a fresh build each time, also under
// a folded summary and after a step that moves and deletes at once.
TEST_F(IncrementalViewBuildTest, MovesAndDeletionsInsideASummaryLeaveTheRowsInTheOrderOfAFreshBuild)
{
    m_timeLocation.Update();
    m_gantt.Update();
    QCoreApplication::processEvents();
    Task* summary = nullptr;
    std::vector<Task*> children;
    m_document.Edit(QStringLiteral("Summary"), [&] {
        summary = AddTask(0, 0);
        summary->SetName("Summary");
        for (int index = 0; index < 5; ++index) {
            children.push_back(AddTask(1, index));
            children.back()->SetParent(summary);
        }
    });
    hl::gui::Document& document = m_document.GetDocument();
    const auto move = [&](Task* task, Task* before) {
        return [this, summary, task, before] {
            m_document.Edit(QStringLiteral("Move"), [&] { summary->MoveChild(*task, before); });
        };
    };
    const auto undo = [&] { document.Undo(); };
    const auto redo = [&] { document.Redo(); };
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"last to the front", move(children[4], children[0])},
        {"undone", undo},
        {"redone", redo},
        {"undone again", undo},
        {"first to the end", move(children[0], nullptr)},
        {"undone", undo},
        {"second before the fifth", move(children[1], children[4])},
        {"undone", undo},
        {"first deleted", [&] { m_document.Edit(QStringLiteral("Delete"), [&] { children[0]->Destroy(); }); }},
        {"deletion undone", undo},
        {"deletion redone", redo},
        {"deletion undone again", undo},
        {"moved and deleted in one step", [&] {
             m_document.Edit(QStringLiteral("Move and delete"), [&] {
                 summary->MoveChild(*children[3], children[1]);
                 children[2]->Destroy();
             });
         }},
        {"that undone", undo},
        {"folded", [&] {
             m_document.Edit(QStringLiteral("Fold"),
                 [&] { summary->SetProperty(m_gantt.GetExpandedKey().toStdString(), false); });
         }},
        {"moved under the fold", move(children[4], children[1])},
        {"undone under the fold", undo},
    };
    for (const auto& s : steps) {
        s.step();
        m_timeLocation.Update();
        m_gantt.Update();
        QCoreApplication::processEvents();
        SCOPED_TRACE(s.name);
        // The rows of the summary's children in their order among them.
        std::vector<hl::domain::Object*> shown;
        for (hl::domain::Object* row : m_gantt.GetRowObjects()) {
            if (row && row->parent() == summary) {
                shown.push_back(row);
            }
        }
        EXPECT_EQ(shown, std::vector<hl::domain::Object*>(summary->children().begin(), summary->children().end()));
        ExpectAsFullBuild(m_timeLocation, "time-location");
        ExpectAsFullBuild(m_gantt, "Gantt");
        if (HasFailure()) {
            break;
        }
    }
}

// A deleted task's line, label and arrow go, and come back, with the scene
// telling only where they stood: a change of everything would paint the
// time-location view's whole kept picture again.
TEST_F(IncrementalViewBuildTest, ADeletionItsUndoAndRedoTellOnlyWhereItemsWentOrCame)
{
    qRegisterMetaType<QList<QRectF>>();
    m_timeLocation.Update();
    QCoreApplication::processEvents();
    Task* doomed = nullptr;
    for (Task* task : Project().GetTasks(true)) {
        const auto found = m_timeLocation.GetObjectItems().find(task);
        const auto labelled = [](const auto& items) {
            return std::any_of(items.begin(), items.end(),
                [](const QGraphicsItem* item) { return hl::gui::test::FindLabelIn(*item) != nullptr; });
        };
        if (found != m_timeLocation.GetObjectItems().end() && labelled(found->second) && !task->successors().empty()) {
            doomed = task;
            break;
        }
    }
    ASSERT_NE(doomed, nullptr) << "a linked task with a labelled line";
    QGraphicsScene& scene = m_timeLocation.GetScene();
    QSignalSpy changes(&scene, &QGraphicsScene::changed);
    const auto answer = [&](const char* step) {
        SCOPED_TRACE(step);
        changes.clear();
        m_timeLocation.Update();
        QCoreApplication::processEvents();
        EXPECT_FALSE(changes.isEmpty());
        for (const QList<QVariant>& arguments : changes) {
            const auto rects = arguments.at(0).value<QList<QRectF>>();
            EXPECT_FALSE(rects.size() == 1 && rects.front() == scene.sceneRect());
        }
        ExpectAsFullBuild(m_timeLocation, "time-location");
    };
    hl::gui::Document& document = m_document.GetDocument();
    m_document.Edit(QStringLiteral("Delete"), [&] { doomed->Destroy(); });
    answer("deleted");
    document.Undo();
    answer("undone");
    document.Redo();
    answer("redone");
}

// What a step leaves alone keeps its very items: the build took the
// incremental way (a rebuild of everything would make them again).
TEST_F(IncrementalViewBuildTest, AnEditKeepsTheItemsOfTheTasksItLeavesAlone)
{
    std::vector<Task*> tasks = Project().GetTasks(true);
    Task* edited = tasks[5];
    Task* untouched = tasks.back();
    const auto itemsOf = [](hl::gui::GraphicalView& view, Task* task) {
        const auto found = view.GetObjectItems().find(task);
        return found == view.GetObjectItems().end() ? std::vector<QGraphicsItem*>()
                                                   : std::vector<QGraphicsItem*>(found->second.begin(), found->second.end());
    };
    const std::vector<QGraphicsItem*> lineBefore = itemsOf(m_timeLocation, untouched);
    const std::vector<QGraphicsItem*> barBefore = itemsOf(m_gantt, untouched);
    ASSERT_FALSE(lineBefore.empty());
    ASSERT_FALSE(barBefore.empty());
    m_document.Edit(QStringLiteral("Duration"), [&] { edited->SetProperty("duration", TimeDuration::FromHours(40.0)); });
    m_timeLocation.Update();
    m_gantt.Update();
    EXPECT_EQ(itemsOf(m_timeLocation, untouched), lineBefore);
    EXPECT_EQ(itemsOf(m_gantt, untouched), barBefore);
}

// What a step since the last full build made is known to the steps after:
// unlinking, deleting, undoing and redoing what an earlier step added each
// take the incremental way, which keeps the items of a task they leave
// alone, and end as a fresh build.
TEST_F(IncrementalViewBuildTest, WhatALaterStepMadeIsKnownToItsUndoAndDeletion)
{
    const std::vector<Task*> tasks = Project().GetTasks(true);
    Task* untouched = tasks.back();
    Task* added = nullptr;
    hl::domain::Dependency* link = nullptr;
    m_document.Edit(QStringLiteral("Add"), [&] {
        added = AddTask(1, 3);
        link = hl::serialization::Create<hl::domain::Dependency>(
            *tasks[3], *added, hl::domain::DependencyType::FinishStart, TimeDuration::FromHours(4.0), true, false);
    });
    m_timeLocation.Update();
    m_gantt.Update();
    QCoreApplication::processEvents();
    // An undo makes the task anew.
    const auto addedId = added->GetObjectId();
    const auto addedNow = [&] {
        for (Task* task : Project().GetTasks(true)) {
            if (task->GetObjectId() == addedId) {
                return task;
            }
        }
        throw std::logic_error("the added task is gone");
    };
    const auto itemsOf = [](hl::gui::GraphicalView& view, Task* task) {
        const auto found = view.GetObjectItems().find(task);
        return found == view.GetObjectItems().end() ? std::vector<QGraphicsItem*>()
                                                   : std::vector<QGraphicsItem*>(found->second.begin(), found->second.end());
    };
    const std::vector<QGraphicsItem*> lineBefore = itemsOf(m_timeLocation, untouched);
    std::vector<QGraphicsItem*> barBefore = itemsOf(m_gantt, untouched);
    ASSERT_FALSE(lineBefore.empty());
    ASSERT_FALSE(barBefore.empty());
    hl::gui::Document& document = m_document.GetDocument();
    struct Case {
        const char* name;
        std::function<void()> step;
        // The Gantt makes all its bars again where the addition itself is
        // undone or redone, as it does for the addition.
        bool ganttKeeps = true;
    };
    const Case cases[] = {
        {"unlink it", [&] { m_document.Edit(QStringLiteral("Unlink"), [&] { link->Destroy(); }); }},
        {"undo the unlink", [&] { document.Undo(); }},
        {"delete it", [&] { m_document.Edit(QStringLiteral("Delete"), [&] { addedNow()->Destroy(); }); }},
        {"undo the deletion", [&] { document.Undo(); }},
        {"redo the deletion", [&] { document.Redo(); }},
        {"undo it again", [&] { document.Undo(); }},
        {"undo the addition", [&] { document.Undo(); }, false},
        {"redo the addition", [&] { document.Redo(); }, false},
        {"unlink it once more", [&] {
             m_document.Edit(QStringLiteral("Unlink"), [&] { addedNow()->predecessors().front()->Destroy(); });
         }},
        {"delete it once more", [&] { m_document.Edit(QStringLiteral("Delete"), [&] { addedNow()->Destroy(); }); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.step();
        m_timeLocation.Update();
        m_gantt.Update();
        QCoreApplication::processEvents();
        EXPECT_EQ(itemsOf(m_timeLocation, untouched), lineBefore);
        if (test.ganttKeeps) {
            EXPECT_EQ(itemsOf(m_gantt, untouched), barBefore);
        } else {
            barBefore = itemsOf(m_gantt, untouched);
        }
    }
    ExpectAsFullBuild(m_timeLocation, "time-location");
    ExpectAsFullBuild(m_gantt, "Gantt");
}

// Many tasks moved to the end of the outline in one step come after the
// others in the grid and the chart, as in a fresh build; their bars, now
// far out of their last order, are still found and kept.
TEST_F(IncrementalViewBuildTest, TasksMovedFarInTheOutlineLeaveTheGanttAsAFreshBuildMakesIt)
{
    std::vector<Task*> added;
    m_document.Edit(QStringLiteral("Many"), [&] {
        for (int index = 0; index < 300; ++index) {
            added.push_back(AddTask(index % 3, index % 8));
        }
    });
    m_gantt.Update();
    QCoreApplication::processEvents();
    std::vector<Task*> moved;
    for (std::size_t index = 0; index < added.size(); index += 4) {
        moved.push_back(added[index]);
    }
    // The bar's own item, which its selection holds over the rebuild: the
    // same item afterwards where the build took the bar back.
    const auto barOf = [this](Task* task) -> QGraphicsItem* { return m_gantt.FindBar(*task); };
    m_gantt.Select({moved.back()});
    QGraphicsItem* lastBar = barOf(moved.back());
    ASSERT_NE(lastBar, nullptr);
    const hl::gui::GraphicsItemPointer<hl::gui::GanttViewTask> held(m_gantt.FindBar(*moved.back()));
    qRegisterMetaType<QList<QRectF>>();
    QGraphicsScene& scene = m_gantt.GetScene();
    QSignalSpy changes(&scene, &QGraphicsScene::changed);
    m_document.Edit(QStringLiteral("Move"), [&] {
        hl::domain::Object& root = *Project().GetRootObject(Task::ClassId());
        for (Task* task : moved) {
            root.MoveChild(*task, nullptr);
        }
    });
    m_gantt.Update();
    QCoreApplication::processEvents();
    const std::vector<hl::domain::Object*> rows = m_gantt.GetRowObjects();
    ASSERT_GE(rows.size(), moved.size());
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), rows.end() - static_cast<std::ptrdiff_t>(moved.size())));
    EXPECT_FALSE(held.isNull()) << "the bar was taken back";
    EXPECT_EQ(barOf(moved.back()), lastBar);
    // Hundreds of kept bars moved at once: the scene tells that everything
    // changed, and the whole chart is painted again.
    bool everything = false;
    for (const QList<QVariant>& arguments : changes) {
        const auto rects = arguments.at(0).value<QList<QRectF>>();
        everything = everything || (rects.size() == 1 && rects.front() == scene.sceneRect());
    }
    EXPECT_TRUE(everything);
    ExpectAsFullBuild(m_gantt, "Gantt");
}

} // namespace
