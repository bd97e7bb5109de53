/*
 * Drives real mouse clicks through the mass haul diagram and the Gantt chart and compares the
 * resulting selection in several places. SetUp builds a project with a sample plan and one haul,
 * and Open then shows a view and keeps it in m_view, which the other helpers use, so Open has to
 * come first. PointOn and EmptyPoint search the visible widget for pixels to click, since the
 * layout is not known in advance. ClickThrough plays a table of clicks in which each step starts
 * from the selection the step before left, and ExpectSelected checks the state after each one.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ContextManager.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/MassHaulTaskLayerItem.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using hl::gui::GraphicalView;
using hl::gui::ObjectSet;
namespace test = hl::gui::test;
using test::Command;
using test::Edit;

// Clicks with the mouse in the views of the main window, as a planner
// selects: what the view holds selected, what the scene shows selected, the
// status bar's count and the edit commands must agree after every click.
class SceneClickSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        Command("New")->trigger();
        // A fatal failure in SetUp makes the test framework skip the test body, so the edit below
        // does not run on a null project.
        ASSERT_NE(hl::gui::GetProject(), nullptr);
        Edit("Sample plan", [this] {
            m_sample = hl::domain::test::BuildSampleProject(*hl::gui::GetProject());
            // Section A runs into section B: the haul's way.
            const hl::domain::test::SampleNetwork network = hl::domain::test::AddSampleNetwork(m_sample);
            const hl::domain::Haul::Route route = {{network.sectionAToB, true}, {network.sectionAToB, false}};
            m_haul = hl::serialization::Create<hl::domain::Haul>(*m_sample.cutTask, 0.0, 250.0, 500.0,
                *m_sample.fillTask, 0.0, 200.0, 400.0, 2000.0, *m_sample.rock, nullptr, 600.0, route,
                hl::date::Date(), hl::date::Date(), false);
        });
        // The helpers look for points in the widget's visible area, so the window needs a size and
        // has to be shown before they are used.
        m_window->resize(1400, 900);
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        test::RemoveTestContexts();
    }

    // Triggers the command that opens a view and makes the active view the target of the helpers
    // below.
    GraphicalView& Open(const char* command)
    {
        Command(command)->trigger();
        // Lets queued work run before the window is asked for its active view.
        QApplication::processEvents();
        auto* view = dynamic_cast<GraphicalView*>(m_window->GetActiveView());
        EXPECT_NE(view, nullptr) << command;
        m_view = view;
        // The chart, not a task grid, takes the clicks' commands.
        hl::gui::ContextManager::GetInstance().RemoveContext(QStringLiteral("Grid"));
        return *view;
    }

    hl::gui::SceneWidget& Scene() const { return *m_view->GetSceneWidget(); }

    // A point of the widget where the uppermost item is one of the object's.
    std::optional<QPoint> PointOn(const hl::domain::Object& object) const
    {
        // The map's keys are pointers to non-const objects; the cast serves the lookup and nothing
        // is changed through it.
        const auto found = m_view->GetObjectItems().find(const_cast<hl::domain::Object*>(&object));
        if (found == m_view->GetObjectItems().end()) {
            return std::nullopt;
        }
        // An object can have several items, and the first one with a reachable pixel decides. The
        // result is empty if the object has no items here, or if the probes find them covered or
        // out of sight.
        for (QGraphicsItem* item : found->second) {
            // Converts to widget pixels and cuts off what lies outside: in a widget 900 pixels
            // wide, an item reaching from 850 to 1000 is searched up to 899. An item wholly out of
            // sight gives an empty rectangle, and the loops do not run.
            const QRect rect = Scene().MapFromScene(item->sceneBoundingRect()).boundingRect()
                                   .intersected(Scene().rect());
            // A layer that paints many arrows, bars or amounts is never hit
            // itself: the drawing's own item, made where the mouse reaches
            // it, is.
            const bool layer = dynamic_cast<const hl::gui::DependencyLayerItem*>(item) != nullptr
                || dynamic_cast<const hl::gui::GanttBarLayerItem*>(item) != nullptr
                || dynamic_cast<const hl::gui::MassHaulTaskLayerItem*>(item) != nullptr;
            // Probing every second pixel keeps the search short: a range from 10 to 14 is tried at
            // 10, 12 and 14.
            for (int y = rect.top(); y <= rect.bottom(); y += 2) {
                for (int x = rect.left(); x <= rect.right(); x += 2) {
                    QGraphicsItem* hit = Scene().ItemAt(QPoint(x, y));
                    // An ordinary item has to be hit itself. For a layer it is enough that the hit
                    // item belongs to the same object.
                    if (hit == item || (layer && hit && m_view->FindObject(hit) == &object)) {
                        return QPoint(x, y);
                    }
                }
            }
        }
        return std::nullopt;
    }

    // A point over no selectable item.
    std::optional<QPoint> EmptyPoint() const
    {
        // Searches from the bottom left corner upwards, three pixels in from the edge and in steps
        // of five: with a height of 600, the rows are 597, 592 and so on down to 2.
        for (int y = Scene().height() - 3; y > 0; y -= 5) {
            for (int x = 3; x < Scene().width(); x += 5) {
                QGraphicsItem* item = Scene().ItemAt(QPoint(x, y));
                // Items that cannot be selected, such as a background, count as empty space.
                if (!item || !(item->flags() & QGraphicsItem::ItemIsSelectable)) {
                    return QPoint(x, y);
                }
            }
        }
        return std::nullopt;
    }

    // A click and the selection it leaves.
    struct ClickStep {
        const char* step;
        QPoint point;
        Qt::KeyboardModifiers modifiers;
        // The whole selection expected after the click, not just what the click changed.
        ObjectSet selected;
    };
    template <std::size_t N>
    void ClickThrough(const ClickStep (&steps)[N])
    {
        // The order of the steps matters, because a Ctrl or Shift click builds on the selection
        // already there.
        for (const ClickStep& step : steps) {
            Click(step.point, step.modifiers);
            ExpectSelected(step.selected, step.step);
        }
    }

    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(&Scene(), Qt::LeftButton, modifiers, point);
        // Handles the events the click queued, so that the status bar and the commands are up to
        // date when they are checked.
        QApplication::processEvents();
    }

    QString StatusText() const { return test::SelectionSummaryText(*m_window); }

    // The view's selection is the wanted one, and the scene shows exactly
    // the items of its objects selected.
    void ExpectSelected(const ObjectSet& wanted, const std::string& step)
    {
        EXPECT_EQ(m_view->GetSelection(), wanted) << step;
        // Sets are compared because the scene gives its selected items in no defined order.
        std::set<QGraphicsItem*> shown;
        for (hl::domain::Object* object : wanted) {
            const auto found = m_view->GetObjectItems().find(object);
            // A failure here leaves just this function; ClickThrough still goes on to its next
            // step.
            ASSERT_NE(found, m_view->GetObjectItems().end()) << step;
            // Of those that show a selection: an arrow layer stands for
            // its links, and their arrows' items show it.
            for (QGraphicsItem* item : found->second) {
                if (item->flags() & QGraphicsItem::ItemIsSelectable) {
                    shown.insert(item);
                }
            }
        }
        const QList<QGraphicsItem*> selected = Scene().GetScene().selectedItems();
        EXPECT_EQ(std::set<QGraphicsItem*>(selected.begin(), selected.end()), shown) << step;
        // Only the beginning is compared, so the text after the count is free. An empty selection
        // has to read "Count: 0".
        EXPECT_TRUE(StatusText().startsWith(QStringLiteral("Count: %1").arg(wanted.size())))
            << step << ": " << StatusText().toStdString();
        EXPECT_EQ(Command("Delete")->isEnabled(), !wanted.empty()) << step;
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<hl::gui::MainWindow> m_window;
    hl::domain::test::SampleProject m_sample;
    // Created in SetUp's edit; the fixture holds a plain pointer and does not delete it.
    hl::domain::Haul* m_haul = nullptr;
    // Null until Open has run.
    GraphicalView* m_view = nullptr;
};

TEST_F(SceneClickSelectionTest, ClicksInTheMassHaulDiagramSelectWhatTheViewShows)
{
    Open("MassHaulView");
    // The points are found once, before the first click, and reused, so the table relies on the
    // diagram not moving while it is clicked.
    const std::optional<QPoint> cut = PointOn(*m_sample.cutTask);
    const std::optional<QPoint> fill = PointOn(*m_sample.fillTask);
    const std::optional<QPoint> haul = PointOn(*m_haul);
    const std::optional<QPoint> empty = EmptyPoint();
    // The table below dereferences the four points, so a missing one has to end the test here.
    ASSERT_TRUE(cut && fill && haul && empty);
    m_window->grab().save(test::GetTestArtifactsFolder() + "/mass-haul-before-clicks.png");

    hl::domain::Object* cutTask = m_sample.cutTask;
    hl::domain::Object* fillTask = m_sample.fillTask;
    // A plain click replaces the selection, or clears it off the items. Ctrl toggles one object:
    // the fill joins the cut, and a second Ctrl click takes it out again. Shift adds, and off the
    // items it leaves the selection as it is.
    const ClickStep steps[] = {
        {"click the cut", *cut, Qt::NoModifier, {cutTask}},
        {"click it again", *cut, Qt::NoModifier, {cutTask}},
        {"Ctrl+click the fill", *fill, Qt::ControlModifier, {cutTask, fillTask}},
        {"Shift+click off the items", *empty, Qt::ShiftModifier, {cutTask, fillTask}},
        {"Ctrl+click the fill again", *fill, Qt::ControlModifier, {cutTask}},
        {"click the haul", *haul, Qt::NoModifier, {m_haul}},
        {"Ctrl+click the haul again", *haul, Qt::ControlModifier, {}},
        {"Shift+click the fill", *fill, Qt::ShiftModifier, {fillTask}},
        {"click off the items", *empty, Qt::NoModifier, {}},
    };
    ClickThrough(steps);
    // The last step left nothing selected, so the cut is clicked again to give Delete a target.
    Click(*cut);
    m_window->grab().save(test::GetTestArtifactsFolder() + "/mass-haul-task-clicked.png");
    ExpectSelected({cutTask}, "the cut before a delete");
    // The cut has a haul: the delete asks first.
    test::AnswerNextModal<QDialog>([](QDialog* dialog) { dialog->accept(); });
    // The answer is prepared before this call, since a modal dialog would otherwise hold up the
    // test.
    Command("Delete")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(hl::gui::GetProject()->GetTasks().empty());
    // The pointer serves as a key and is not followed, so the check holds even if the task no
    // longer exists.
    EXPECT_EQ(m_view->GetObjectItems().count(cutTask), 0U) << "Delete removed the clicked task";
}

TEST_F(SceneClickSelectionTest, CtrlClicksOnTaskBarsAndLinksInTheGanttToggleThem)
{
    hl::domain::Dependency* link = nullptr;
    // The link is made before the Gantt view is opened, so the chart is built with the link
    // already in the project.
    Edit("Link", [&] {
        link = hl::serialization::Create<hl::domain::Dependency>(*m_sample.cutTask, *m_sample.fillTask,
            hl::domain::DependencyType::FinishStart, hl::date::TimeDuration::FromSeconds(0), true, false);
    });
    ASSERT_NE(link, nullptr);
    Open("GanttView");
    const std::optional<QPoint> bar = PointOn(*m_sample.cutTask);
    // Where a layer paints the arrows, PointOn accepts a pixel whose item maps back to this link.
    const std::optional<QPoint> arrow = PointOn(*link);
    ASSERT_TRUE(bar && arrow);
    hl::domain::Object* cutTask = m_sample.cutTask;
    // Bars and links share one selection: Ctrl adds the link to the bar and removes it again,
    // while the final plain click drops the bar and keeps the link alone.
    const ClickStep steps[] = {
        {"click the bar", *bar, Qt::NoModifier, {cutTask}},
        {"Ctrl+click the link", *arrow, Qt::ControlModifier, {cutTask, link}},
        {"Ctrl+click the link again", *arrow, Qt::ControlModifier, {cutTask}},
        {"click the link", *arrow, Qt::NoModifier, {link}},
    };
    ClickThrough(steps);
}

} // namespace
