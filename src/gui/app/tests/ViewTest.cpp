/*
 * Checks the behaviour that document views share, such as naming, selection, copied objects and
 * updates, mainly through placeholder views on a sample project. The fixture gives each test its
 * own document and view manager, and a test opens a view by a class id or an object id. It then
 * changes the project through Edit or Undo and reads the outcome back from the view's sets and
 * from a signal spy. The active contexts and the current document are shared beyond a single view,
 * so what a test changes there is put back.
 */
#include "MainWindowTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/views/ProjectView.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using hl::gui::ObjectSet;
using hl::gui::PlaceholderDocumentView;
namespace test = hl::gui::test;

class ViewBaseTest : public ::testing::Test {
protected:
    // The context manager is a singleton that outlives the fixture, so contexts left by one test
    // would otherwise still be there for the next.
    void TearDown() override { test::RemoveTestContexts(); }

    std::unique_ptr<PlaceholderDocumentView> MakeView(const boost::uuids::uuid& id)
    {
        return std::make_unique<PlaceholderDocumentView>(m_manager, id);
    }

    // The creation goes through Edit, so one Undo takes it back. The returned pointer belongs to
    // the project and must not be used after that Undo.
    hl::domain::Task* AddTask()
    {
        hl::domain::Task* task = nullptr;
        m_document.Edit("Add task", [&] {
            task = hl::domain::test::AddSampleTask(m_document.GetProject(), *m_document.GetSample().rock,
                                                   *m_document.GetSample().sectionA, 0.0, 100.0);
        });
        return task;
    }

    // Declared before the manager, so the document is built first and destroyed last. Views hold
    // on to the manager and are locals of the test bodies, so they are gone before both.
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
};

TEST_F(ViewBaseTest, TheLogNameNamesContextsAndSettingsKeys)
{
    // The report is created under the project's first Settings child, so the sample project must
    // have one: front() needs a list that is not empty.
    hl::presentation::Report* report = nullptr;
    m_document.Edit("Add report", [&] {
        report = hl::serialization::Create<hl::presentation::Report>(
            static_cast<hl::domain::Object*>(m_document.GetProject().GetChildrenOfClass(
                hl::presentation::Settings::ClassId()).front()));
    });
    const QString reportText = hl::gui::ToString(report->GetObjectId());
    // The first three ids are class ids and give fixed names, with GanttViewSettings giving
    // "GanttView" and Task giving "TaskView". The last is the id of a single report, whose view is
    // named by the text of that id, so two reports do not share a name.
    const struct {
        boost::uuids::uuid id;
        QString logName;
    } cases[] = {
        {hl::presentation::GanttViewSettings::ClassId(), "GanttView"},
        {hl::presentation::TimeLocationViewSettings::ClassId(), "TimeLocationView"},
        {hl::domain::Task::ClassId(), "TaskView"},
        {report->GetObjectId(), reportText},
    };
    for (const auto& entry : cases) {
        const auto view = MakeView(entry.id);
        EXPECT_EQ(view->GetLogName(), entry.logName);
        // The log name is the prefix of the key, for example "GanttView/visible".
        EXPECT_EQ(view->MakeSettingsKey("visible"), entry.logName + "/visible");
        view->Activate();
        const hl::gui::ContextSet& active = hl::gui::ContextManager::GetInstance().GetActiveContexts();
        EXPECT_TRUE(active.contains(entry.logName)) << entry.logName.toStdString();
        EXPECT_TRUE(active.contains("View"));
        EXPECT_TRUE(active.contains("DocumentView"));
        view->Deactivate();
        EXPECT_FALSE(hl::gui::ContextManager::GetInstance().GetActiveContexts().contains(entry.logName));
    }
    // The title is built from the report's name, while the log name of the same view stays the id.
    EXPECT_EQ(MakeView(report->GetObjectId())->windowTitle(), "Report: " + QString::fromStdString(report->GetName()));
}

TEST_F(ViewBaseTest, ReselectingTheSameSetInAnyOrderEmitsNothing)
{
    const auto view = MakeView(hl::presentation::GanttViewSettings::ClassId());
    QSignalSpy spy(view.get(), &hl::gui::View::SelectionChanged);
    const auto& sample = m_document.GetSample();
    view->Select({sample.cutTask, sample.fillTask});
    ASSERT_EQ(spy.count(), 1);
    // Filled in the opposite order to the first selection. The count goes to 1 with the first
    // Select, stays there for this set, reaches 2 with the first clearing and stays there for the
    // second.
    ObjectSet reordered;
    reordered.insert(sample.fillTask);
    reordered.insert(sample.cutTask);
    view->Select(reordered);
    view->ClearSelection();
    view->ClearSelection();
    EXPECT_EQ(spy.count(), 2) << "only the first selection and the clearing change the set";
}

TEST_F(ViewBaseTest, AnUndoThatDestroysASelectedObjectDropsItBeforeAnyCommand)
{
    const auto view = MakeView(hl::presentation::GanttViewSettings::ClassId());
    hl::domain::Task* task = AddTask();
    view->Select({task, m_document.GetSample().cutTask});
    // Copy takes both selected tasks, so the undo has two sets to prune, the selection and the
    // copied objects.
    view->Copy();
    // Created after Select, so it starts at zero: the undo makes it 1, the clearing 2 and the
    // selection of the pasted clone 3.
    QSignalSpy spy(view.get(), &hl::gui::View::SelectionChanged);

    // The id is kept instead of the pointer, because an undo may put a new object under the same
    // id.
    const boost::uuids::uuid cutId = m_document.GetSample().cutTask->GetObjectId();
    m_document.GetDocument().Undo();
    // No update ran yet: the destroyed task must already be out of reach.
    hl::domain::Object* cut = hl::gui::FindObject(cutId);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(view->GetSelection(), ObjectSet{cut});
    EXPECT_EQ(view->GetCopiedObjects(), ObjectSet{cut});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ObjectSet>().size(), 1u);

    // A paste after the undo clones only what still exists.
    const int steps = m_document.GetUndoCount();
    // With the selection emptied first, the one object selected after the paste can only come from
    // the paste. Two objects were copied, but the undo left one.
    view->ClearSelection();
    view->OnPaste();
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(view->GetSelection().size(), 1u);

    view->Update();
    EXPECT_EQ(spy.count(), 3) << "the update finds nothing new to drop";
}

TEST_F(ViewBaseTest, AnUndoThatRecreatesAnObjectUnderItsIdSelectsTheNewObject)
{
    const auto view = MakeView(hl::presentation::GanttViewSettings::ClassId());
    hl::domain::Task* cut = m_document.GetSample().cutTask;
    const boost::uuids::uuid id = cut->GetObjectId();
    // Copied before the rename, since the object behind cut may be gone after the undo.
    const std::string name = cut->GetName();
    view->Select({cut});
    m_document.Edit("Rename", [&] { cut->SetName("Dig"); });
    m_document.GetDocument().Undo();
    view->Update();
    ASSERT_EQ(view->GetSelection().size(), 1u);
    // Compared with a fresh lookup by id and not with cut, which may no longer point to a living
    // object.
    EXPECT_EQ(*view->GetSelection().begin(), hl::gui::FindObject(id));
    EXPECT_EQ((*view->GetSelection().begin())->GetName(), name);
}

TEST_F(ViewBaseTest, ScheduledUpdatesRunOnceAndWithoutProjectTheViewEmpties)
{
    test::CountingDocumentView view(m_manager, hl::presentation::GanttViewSettings::ClassId());
    // The three requests are merged into one update, which runs when the event loop gets its turn.
    view.ScheduleUpdate();
    view.ScheduleUpdate();
    view.ScheduleUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.updates, 1);

    view.Select({m_document.GetSample().cutTask});
    view.Copy();
    // Without a current document an update has to empty both sets. The document is set again at
    // the end, so the fixture is torn down in the state it was built in.
    hl::gui::SetCurrentDocument(nullptr);
    view.Update();
    EXPECT_TRUE(view.GetSelection().empty());
    EXPECT_TRUE(view.GetCopiedObjects().empty());
    hl::gui::SetCurrentDocument(&m_document.GetDocument());
}

TEST_F(ViewBaseTest, TheProjectExplorerListsTheTreeAndFollowsItsItems)
{
    hl::gui::ProjectView explorer;
    // The explorer is not driven by the fixture's manager, so the test calls Update itself before
    // reading the listed objects.
    explorer.Update();
    EXPECT_EQ(explorer.GetLogName(), "ProjectView");
    EXPECT_EQ(explorer.windowTitle(), "Project Explorer");
    EXPECT_TRUE(explorer.GetObjects().count(m_document.GetSample().sectionB));
    explorer.ShowObjects({m_document.GetSample().road});
    EXPECT_EQ(explorer.GetSelection(), ObjectSet{m_document.GetSample().road});
}

} // namespace
