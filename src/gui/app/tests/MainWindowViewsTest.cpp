/*
 * Tests how the main window opens, activates, updates and closes its views, and how the selection
 * in the active view reaches commands, status bar, panes and context menu. The fixture builds a
 * window, makes a new project through the "New" command and fills it with a sample plan inside one
 * transaction. Tests then change the project through Edit or undo and redo, let the event loop run
 * with Settle, and check the widgets, since views and panes refresh from events and not within the
 * commit. Contexts are global, so they are removed both before and after each test.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/HaulWidget.h"
#include "gui/panels/QuantityWidget.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttView.h"
#include "gui/views/TaskItem.h"
#include "gui/views/ProjectView.h"
#include "gui/views/TimeLocationView.h"

#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Haul.h"
#include "domain/Project.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using hl::gui::MainWindow;
using hl::gui::ObjectSet;
namespace test = hl::gui::test;
using test::Command;
using test::Edit;

const boost::uuids::uuid& GanttId()
{
    return hl::presentation::GanttViewSettings::ClassId();
}

class MainWindowViewsTest : public ::testing::Test {
protected:
    // Contexts left by an earlier test go before the window is built, and the project must exist
    // before the sample can be added to it. If the assertion fails, the test body is skipped, but
    // TearDown still runs.
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        Command("New")->trigger();
        ASSERT_NE(hl::gui::GetProject(), nullptr);
        Edit("Sample plan", [this] { m_sample = hl::domain::test::BuildSampleProject(*hl::gui::GetProject()); });
    }
    // The window goes first, so that nothing it does while closing can leave a context behind for
    // the next test.
    void TearDown() override
    {
        m_window.reset();
        test::RemoveTestContexts();
    }

    // Two passes, because handling the first batch of events can post further ones, such as an
    // update requested by a handler. Neither pass delivers deferred deletions; a test that waits
    // for a widget to be deleted has to send those itself.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QString StatusText() const { return test::SelectionSummaryText(*m_window); }

    // The texts of the context menu the view opens, and a picture of it.
    QStringList ContextMenuTexts(hl::gui::View& view, const QString& pictureName, QString* defaultText = nullptr)
    {
        QStringList texts;
        // The timer fires inside the menu's own event loop, while ShowContextMenu is still
        // running. The lambda writes to locals and parameters by reference, so it depends on that
        // call not returning before the menu is closed.
        QTimer::singleShot(50, test::GetTestScope(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu the list stays empty, so a check that a text is present fails, while
            // a check that one is absent would pass.
            if (!menu) {
                return;
            }
            for (const QAction* action : menu->actions()) {
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            // A menu without a default action leaves the caller's string as it was, so a string
            // used for two menus can still hold the first one's answer.
            if (defaultText && menu->defaultAction()) {
                *defaultText = menu->defaultAction()->text();
            }
            if (!pictureName.isEmpty()) {
                menu->grab().save(test::GetTestArtifactsFolder() + "/" + pictureName);
            }
            menu->close();
        });
        view.ShowContextMenu(view.mapToGlobal(QPoint(20, 20)), nullptr);
        return texts;
    }

    // Declared ahead of the window, so it is constructed before the window and destroyed after it.
    test::DocumentTestAccount m_account;
    std::unique_ptr<MainWindow> m_window;
    hl::domain::test::SampleProject m_sample;
};

// Opens two views and then the first again. The second call must return the same dock pointer and
// make its widget both the active view and the active document view.
TEST_F(MainWindowViewsTest, OpeningAViewTwiceRaisesTheOneDockAndActivatesIt)
{
    hl::dock::DockWidget* gantt = m_window->OpenView(GanttId());
    ASSERT_NE(gantt, nullptr);
    hl::dock::DockWidget* timeLocation = m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId());
    ASSERT_NE(timeLocation, nullptr);
    EXPECT_EQ(m_window->GetActiveView(), timeLocation->GetWidget());

    EXPECT_EQ(m_window->OpenView(GanttId()), gantt);
    EXPECT_EQ(m_window->GetActiveView(), gantt->GetWidget());
    EXPECT_EQ(m_window->GetActiveDocumentView(), gantt->GetWidget());
    EXPECT_EQ(hl::dock::DockManager::GetInstance().GetDockWidget(gantt->objectName()), gantt);
    // Both views are drawn: neither stands in.
    EXPECT_TRUE(m_window->findChildren<hl::gui::PlaceholderDocumentView*>().empty());
    EXPECT_NE(qobject_cast<hl::gui::GanttView*>(gantt->GetWidget()), nullptr);
    EXPECT_NE(qobject_cast<hl::gui::TimeLocationView*>(timeLocation->GetWidget()), nullptr);
    // The context and the checked state of the command follow the active view: reopening the Gantt
    // brings its context in and takes the other view's out, although both docks remain open.
    const hl::gui::ContextSet& contexts = hl::gui::ContextManager::GetInstance().GetActiveContexts();
    EXPECT_TRUE(contexts.contains("GanttView"));
    EXPECT_FALSE(contexts.contains("TimeLocationView"));
    EXPECT_TRUE(Command("GanttView")->isChecked());
    // An id that belongs to no view gives null, not an empty dock.
    EXPECT_EQ(m_window->OpenView(boost::uuids::uuid {}), nullptr);

    // The status bar lays out its new summary first, as the window would before painting.
    QCoreApplication::processEvents();
    m_window->grab().save(test::GetTestArtifactsFolder() + "/main-window-gantt-and-time-location-views.png");
}

// Goes through three selections: nothing, the project, and two tasks. Each has its own set of
// enabled commands, with Rename the only one of the five that the project allows.
TEST_F(MainWindowViewsTest, TheActiveViewDrivesTheEditCommandsAndTheSummary)
{
    auto* view = qobject_cast<hl::gui::View*>(m_window->OpenView(GanttId())->GetWidget());
    ASSERT_NE(view, nullptr);
    // The chart, not the task grid, has the keyboard: commands go to objects.
    hl::gui::ContextManager::GetInstance().RemoveContext(QStringLiteral("Grid"));
    view->ClearSelection();
    // Called by hand because the context was just removed directly. The later selections are
    // checked straight after Select, so Select has to refresh the commands itself.
    view->UpdateActions();
    EXPECT_EQ(StatusText(), "Count: 0");
    for (const char* id : {"Copy", "Cut", "Duplicate", "Delete", "Rename"}) {
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Command("Paste")->isEnabled());

    view->Select({hl::gui::GetProject()});
    EXPECT_TRUE(Command("Rename")->isEnabled());
    for (const char* id : {"Copy", "Cut", "Duplicate", "Delete"}) {
        EXPECT_FALSE(Command(id)->isEnabled()) << id;
    }

    view->Select({m_sample.cutTask, m_sample.fillTask});
    for (const char* id : {"Copy", "Cut", "Duplicate", "Delete", "Rename", "ChainTasks", "SplitTasksByStation"}) {
        EXPECT_TRUE(Command(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Command("MergeTasks")->isEnabled()) << "the tasks differ in location and material";
    // Paste was disabled before and becomes enabled by this copy, without another change of
    // selection.
    Command("Copy")->trigger();
    EXPECT_TRUE(Command("Paste")->isEnabled());
    // The tab closes the number, so a summary starting with "Count: 20" would not match.
    EXPECT_TRUE(StatusText().startsWith("Count: 2\t")) << StatusText().toStdString();
}

// The selection stays the same throughout; only the selected task changes. The summary must
// therefore listen to commits as well as to selection changes.
TEST_F(MainWindowViewsTest, TheSummaryFollowsAChangeOfTheSelectedTask)
{
    auto* view = qobject_cast<hl::gui::View*>(m_window->OpenView(GanttId())->GetWidget());
    ASSERT_NE(view, nullptr);
    hl::gui::ContextManager::GetInstance().RemoveContext(QStringLiteral("Grid"));
    view->Select({m_sample.cutTask});
    view->UpdateActions();
    const QString before = StatusText();
    ASSERT_TRUE(before.startsWith("Count: 1")) << before.toStdString();
    // What a split leaves: the same task selected, with less quantity.
    Edit("Split", [&] { m_sample.cutTask->SetQuantity(1250.0); });
    // The summary is refreshed from the event loop, so reading it right after the commit could
    // still give the old text.
    Settle();
    EXPECT_NE(StatusText(), before);
    EXPECT_TRUE(StatusText().contains("1250")) << StatusText().toStdString();
}

// Selects two tasks, then one, then none. The quantity pane names a shown task only when exactly
// one is selected, and is disabled when none is.
TEST_F(MainWindowViewsTest, TheQuantityAndHaulPanesShowTheActiveViewsSelection)
{
    auto* quantities = m_window->findChild<hl::gui::QuantityWidget*>();
    auto* hauls = m_window->findChild<hl::gui::HaulWidget*>();
    ASSERT_NE(quantities, nullptr);
    ASSERT_NE(hauls, nullptr);
    hl::domain::Haul* haul = nullptr;
    Edit("Haul", [&] {
        const hl::domain::test::SampleNetwork network = hl::domain::test::AddSampleNetwork(m_sample);
        const hl::domain::Haul::Route route = {{network.sectionAToB, true}, {network.sectionAToB, false}};
        haul = hl::serialization::Create<hl::domain::Haul>(*m_sample.cutTask, 490.0, 495.0, 500.0, *m_sample.fillTask,
            0.0, 5.0, 10.0, 10.0, *m_sample.rock, nullptr, 10.0, route, hl::date::Date(), hl::date::Date(), false);
    });
    auto* view = qobject_cast<hl::gui::View*>(m_window->OpenView(GanttId())->GetWidget());
    ASSERT_NE(view, nullptr);
    view->Select({m_sample.cutTask, m_sample.fillTask});
    Settle();
    // One row for each task's location, planned amounts only.
    EXPECT_EQ(quantities->GetRowCount(), 2);
    EXPECT_EQ(quantities->GetShownTask(), nullptr);
    EXPECT_TRUE(quantities->isEnabled());

    view->Select({m_sample.cutTask});
    Settle();
    EXPECT_EQ(quantities->GetShownTask(), m_sample.cutTask);
    ASSERT_EQ(hauls->GetTree()->topLevelItemCount(), 1);
    ASSERT_EQ(hauls->GetTree()->topLevelItem(0)->childCount(), 1);
    // The haul sits on the third level of the tree: the single top item, its single child, and
    // that child's first child, whose data under this role converts back to the object.
    EXPECT_EQ(hl::gui::ToObject(hauls->GetTree()->topLevelItem(0)->child(0)->child(0)->data(0, Qt::UserRole + 100)),
        haul);
    EXPECT_TRUE(hauls->isEnabled());

    view->ClearSelection();
    Settle();
    EXPECT_FALSE(quantities->isEnabled());
    EXPECT_EQ(hauls->GetTree()->topLevelItemCount(), 0);
}

// The loop commits 1000 times without letting events run, so the requests must merge into one
// pending update. The counter has to rise by 1, not by 1000.
TEST_F(MainWindowViewsTest, ManyCommitsInOneCommandUpdateEachViewOnce)
{
    test::CountingDocumentView* counting = nullptr;
    m_window->NewDocumentView(GanttId(), [&] {
        counting = new test::CountingDocumentView(*m_window->GetDocumentViewManager(), GanttId());
        return counting;
    });
    // Lets the updates caused by opening the view finish first, so that they are not counted with
    // those of the loop.
    Settle();
    const int before = counting->updates;
    hl::domain::Material* rock = m_sample.rock;
    for (int i = 0; i < 1000; ++i) {
        Edit("Rename", [&] { rock->SetName("Rock " + std::to_string(i)); });
    }
    Settle();
    EXPECT_EQ(counting->updates, before + 1);
}

TEST_F(MainWindowViewsTest, ADisabledViewNeverBecomesActiveAndAClosedOneLeavesNone)
{
    auto* gantt = qobject_cast<hl::gui::View*>(m_window->OpenView(GanttId())->GetWidget());
    auto* timeLocation = qobject_cast<hl::gui::View*>(
        m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId())->GetWidget());
    // The time-location view was opened last and is active. Asking for the disabled Gantt must
    // leave it so.
    gantt->setEnabled(false);
    m_window->SetActiveView(gantt);
    EXPECT_EQ(m_window->GetActiveView(), timeLocation);

    // The only other view opened here is disabled, so closing the active one leaves null instead
    // of falling back to the Gantt.
    timeLocation->close();
    EXPECT_EQ(m_window->GetActiveView(), nullptr);
}

TEST_F(MainWindowViewsTest, TheViewOfAReportRemovedByUndoClosesAtTheNextUpdate)
{
    hl::presentation::Report* report = nullptr;
    Edit("Report", [&] {
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    // A report's own object id serves as the id of its view. The undo below takes the report away,
    // so the report pointer must not be used after it.
    const boost::uuids::uuid id = report->GetObjectId();
    hl::dock::DockWidget* dock = m_window->OpenView(id);
    ASSERT_NE(dock, nullptr);
    // The guarded pointer turns null when the widget is destroyed, which lets the test tell a
    // deleted view from one that is merely hidden.
    QPointer<QWidget> view = dock->GetWidget();
    EXPECT_EQ(m_window->OpenView(id), dock);
    Settle();

    // The report was the last commit, so one undo removes it. The view goes later, when the
    // document's update is handled in Settle.
    m_window->GetDocument()->Undo();
    Settle();
    // Processing events does not deliver deferred deletions, so they are sent here; otherwise the
    // guarded pointer could still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(m_window->GetActiveView(), nullptr);
    EXPECT_EQ(m_window->GetActiveDocumentView(), nullptr);
}

// Views behind another tab do no work for an edit: each rebuilds when it
// is shown, or when asked whether it shows an object, and meanwhile holds
// no object an undo may have destroyed.
TEST_F(MainWindowViewsTest, AViewBehindAnotherTabRebuildsWhenShown)
{
    // Each task is 300 long from its start: the first covers 0 to 300 and the second 400 to 700,
    // so the two do not overlap. Start and duration place it in time, as the bars counted below
    // need.
    const auto addTask = [this](double from) {
        hl::domain::Task* task =
            hl::domain::test::AddSampleTask(*hl::gui::GetProject(), *m_sample.fill, *m_sample.road, from, from + 300.0);
        task->SetProperty("startTime", hl::date::Date(2024, 5, 8, 7));
        task->SetProperty("duration", hl::date::TimeDuration::FromHours(16.0));
        return task;
    };
    Edit("Task", [&] { addTask(0.0); });
    const boost::uuids::uuid& timeLocationId = hl::presentation::TimeLocationViewSettings::ClassId();
    auto* timeLocation = qobject_cast<hl::gui::TimeLocationView*>(m_window->OpenView(timeLocationId)->GetWidget());
    auto* gantt = qobject_cast<hl::gui::GanttView*>(m_window->OpenView(GanttId())->GetWidget());
    ASSERT_NE(gantt, nullptr);
    ASSERT_NE(timeLocation, nullptr);
    Settle();
    // The tasks shown by a bar: by its own item, or by the layer that
    // paints the Gantt's bars.
    const auto bars = [](const hl::gui::GraphicalView& view) {
        std::size_t count = 0;
        for (const auto& [object, items] : view.GetObjectItems()) {
            count += std::any_of(items.begin(), items.end(), [](const QGraphicsItem* item) {
                return dynamic_cast<const hl::gui::TaskItem*>(item) || dynamic_cast<const hl::gui::GanttBarLayerItem*>(item);
            });
        }
        return count;
    };
    const std::size_t ganttBars = bars(*gantt);
    ASSERT_GT(ganttBars, 0U);
    // The id is kept because undo and redo may replace objects; the task is looked up again by it
    // after the redo.
    const boost::uuids::uuid cutId = m_sample.cutTask->GetObjectId();
    // Brings the time-location view to the front, which hides the Gantt in the same tab area. From
    // here the Gantt is the view that must postpone its work.
    m_window->OpenView(timeLocationId);
    Settle();
    ASSERT_TRUE(timeLocation->isVisible());
    ASSERT_FALSE(gantt->isVisible()) << "the views share one tab area";

    hl::domain::Task* task = nullptr;
    Edit("Task", [&] { task = addTask(400.0); });
    Settle();
    EXPECT_FALSE(timeLocation->IsUpdatePending());
    EXPECT_NE(timeLocation->FindItem(task), nullptr) << "the shown view rebuilt";
    EXPECT_TRUE(gantt->IsUpdatePending());
    EXPECT_TRUE(gantt->GetItemObjects().empty());
    // The context menu's "show in" asks every view.
    EXPECT_TRUE(gantt->CanShow(*task));
    EXPECT_FALSE(gantt->IsUpdatePending());
    EXPECT_EQ(bars(*gantt), ganttBars + 1);

    // The Gantt has just been built with the new task and is still hidden. The undo must empty it
    // again at once, before any rebuild, so that it keeps no pointer to the removed task.
    m_window->GetDocument()->Undo();
    Settle();
    EXPECT_TRUE(gantt->IsUpdatePending());
    EXPECT_TRUE(gantt->GetItemObjects().empty());
    EXPECT_EQ(m_window->OpenView(GanttId())->GetWidget(), gantt);
    Settle();
    ASSERT_TRUE(gantt->isVisible());
    EXPECT_FALSE(gantt->IsUpdatePending());
    EXPECT_EQ(bars(*gantt), ganttBars) << "the task undone is gone from the view shown again";
    EXPECT_FALSE(timeLocation->IsUpdatePending()) << "nothing changed since it was shown";

    // The roles are now swapped: the Gantt is in front and rebuilds during Settle, while the
    // time-location view only notes that it is out of date.
    m_window->GetDocument()->Redo();
    Settle();
    EXPECT_EQ(bars(*gantt), ganttBars + 1);
    EXPECT_TRUE(timeLocation->IsUpdatePending());
    // Asked what it shows, the hidden view answers from a new build.
    hl::domain::Object* cut = hl::gui::FindObject(cutId);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(timeLocation->GetDisplayedObjects().count(cut), 1U);
    EXPECT_FALSE(timeLocation->IsUpdatePending());
}

// The count goes from 0 to a refused finish, then 1, 2, 1 and 0. Reaching 1 after two starts and
// one finish also shows that the refused call left the count at 0.
TEST_F(MainWindowViewsTest, BackgroundJobsMustStartBeforeTheyFinish)
{
    try {
        m_window->NotifyBackgroundProgressFinished();
        ADD_FAILURE() << "an unstarted job finished";
    } catch (const std::exception& e) {
        // The message has to quote the broken condition, so renaming the counter member means
        // changing this text too.
        EXPECT_NE(std::string(e.what()).find("m_backgroundProgressCount >= 0"), std::string::npos) << e.what();
    }
    m_window->NotifyBackgroundProgressStarted();
    m_window->NotifyBackgroundProgressStarted();
    m_window->NotifyBackgroundProgressFinished();
    EXPECT_EQ(m_window->GetBackgroundProgressCount(), 1);
    m_window->NotifyBackgroundProgressFinished();
    EXPECT_EQ(m_window->GetBackgroundProgressCount(), 0);
}

TEST_F(MainWindowViewsTest, NewObjectsAreMadeInOneStepAndShownAfterTheUpdate)
{
    hl::gui::Document* document = m_window->GetDocument();
    const QString before = document->GetLastChangeDescription();
    QString opened;
    // Runs as soon as the dialog's modal loop starts. If no dialog is open by then, the title
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    // The dialog is rejected, so nothing may be committed and the last change description stays
    // the same.
    m_window->NewObject(hl::domain::Haul::ClassId(), true);
    EXPECT_EQ(opened, QStringLiteral("New Haul"));
    EXPECT_EQ(document->GetLastChangeDescription(), before) << "hauls are made in their own dialog";

    // A material needs no dialog: the object is committed at once, but the project explorer
    // selects it only after the update that Settle lets through.
    m_window->NewObject(hl::domain::Material::ClassId(), true);
    EXPECT_EQ(document->GetLastChangeDescription(), "New Material");
    Settle();
    const ObjectSet& shown = m_window->GetProjectExplorer()->GetSelection();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ((*shown.begin())->GetClassId(), hl::domain::Material::ClassId());
}

TEST_F(MainWindowViewsTest, TheContextMenuOffersOnlyPasteOfTheEditCommandsWithoutSelection)
{
    auto* view = qobject_cast<hl::gui::View*>(m_window->OpenView(GanttId())->GetWidget());
    m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId());
    // Reopening makes the Gantt active again, so the menu is asked of the active view while a
    // second view is open as well.
    m_window->OpenView(GanttId());
    view->ClearSelection();
    const QStringList empty = ContextMenuTexts(*view, {});
    EXPECT_TRUE(empty.contains("Paste")) << empty.join('|').toStdString();
    for (const char* text : {"Copy", "Cut", "Duplicate", "Delete", "Rename", "Properties", "Show in"}) {
        EXPECT_FALSE(empty.contains(text)) << text;
    }

    hl::presentation::Report* report = nullptr;
    Edit("Report", [&] {
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    view->Select({report});
    QString defaultText;
    const QStringList one = ContextMenuTexts(*view, "context-menu-report.png", &defaultText);
    EXPECT_EQ(defaultText, "Open Report") << one.join('|').toStdString();
    EXPECT_TRUE(one.contains("Show in"));

    view->Select({m_sample.cutTask});
    ContextMenuTexts(*view, {}, &defaultText);
    // The string still held "Open Report" from the menu before, so this value shows that the
    // task's menu set its own default.
    EXPECT_EQ(defaultText, "Properties");
}

} // namespace
