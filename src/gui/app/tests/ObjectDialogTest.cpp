/*
 * Checks the object dialog on a sample document: which tabs each class gets, which one opens
 * first, and what OK and Cancel do to the project and its undo history. The fixture creates the
 * extra objects in one edit and clears the remembered tabs. Tests about ending the dialog go
 * through Run, which shows it modally, while the others construct it directly and inspect its tab
 * widget. Commit and cancel are judged by comparing the undo count and the archive text from
 * before and after.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ModalTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/dialogs/DialogInstallation.h"
#include "gui/dialogs/ObjectDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/widgets/ObjectTextEdit.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Filter.h"
#include "presentation/ResourceGraphViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>

#include <functional>
#include <string>

namespace {

namespace test = hl::gui::test;
using hl::gui::ObjectDialog;

QStringList TabTitles(const ObjectDialog& dialog)
{
    QStringList titles;
    for (int index = 0; index < dialog.GetTabWidget()->count(); ++index) {
        titles << dialog.GetTabWidget()->tabText(index);
    }
    return titles;
}

// Compares by title because the same index means different tabs for different classes.
QString CurrentTab(const ObjectDialog& dialog)
{
    return dialog.GetTabWidget()->tabText(dialog.GetTabWidget()->currentIndex());
}

// The sample plan with a dependency, a haul, an intersection, a resource and
// a filter; no tab is remembered for any class.
class ObjectDialogTest : public ::testing::Test {
protected:
    // Members are initialized before this body runs, so the pointers set inside the edit are not
    // reset to null by their initializers.
    ObjectDialogTest()
    {
        m_document.Edit(QStringLiteral("Objects"), [this] {
            auto& project = m_document.GetProject();
            const auto& sample = m_document.GetSample();
            dependency = hl::serialization::Create<hl::domain::Dependency>(*sample.cutTask, *sample.fillTask,
                hl::domain::DependencyType::FinishStart, hl::date::TimeDuration(), true, true);
            // Fill on the cut's own location: the haul needs no route.
            auto* fill = hl::domain::test::AddSampleTask(project, *sample.fill, *sample.sectionA, 0.0, 100.0);
            // Uses the fill task created just above, so that task has to come first.
            haul = hl::serialization::Create<hl::domain::Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *fill, 0.0,
                50.0, 100.0, 10.0, *sample.rock, nullptr, 500.0, hl::domain::Haul::Route {}, hl::date::Date(),
                hl::date::Date(), false);
            intersection = hl::domain::test::AddSampleNetwork(sample).sectionAToB;
            resource = hl::serialization::Create<hl::domain::Resource>(static_cast<hl::domain::Object*>(&project));
            resource->SetName("Excavator");
            filter = hl::serialization::Create<hl::presentation::Filter>(hl::gui::GetSettings());
        });
        // QSettings outlives the test run, so a tab index left by an earlier run would change
        // which tab opens first. A class whose starting tab is tested needs its name in this list.
        for (const char* name : {"Task", "Material", "Dependency", "Haul", "Intersection", "Resource", "Calendar",
                 "Filter", "ResourceGraphViewSettings", "ObjectGridViewSettings"}) {
            // The key is the class name plus a fixed ending, as in
            // "TaskObjectDialog/currentIndex".
            QSettings().remove(QString::fromLatin1(name) + QStringLiteral("ObjectDialog/currentIndex"));
        }
    }

    // Runs the dialog of the object modally: the hand acts on it, then OK or
    // Cancel.
    bool Run(hl::domain::Object& object, const std::function<void(ObjectDialog&)>& hand, bool accept)
    {
        ObjectDialog dialog(object, nullptr);
        // The result tells how the dialog ended: true after accept, false after reject.
        return test::RunModal(dialog, [&] {
            hand(dialog);
            if (accept) {
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
    }

    // Holds the objects that the pointers below refer to; they are valid only as long as it lives.
    test::SampleViewDocument m_document;
    hl::domain::Dependency* dependency = nullptr;
    hl::domain::Haul* haul = nullptr;
    hl::domain::Intersection* intersection = nullptr;
    hl::domain::Resource* resource = nullptr;
    hl::presentation::Filter* filter = nullptr;
};

TEST_F(ObjectDialogTest, EachClassGetsItsPanelsInOrder)
{
    const auto& sample = m_document.GetSample();
    // One expectation: the tab titles in order, and the title of the tab that opens when none is
    // remembered.
    struct Case {
        const char* name;
        hl::domain::Object* object;
        QStringList tabs;
        const char* current;
    };
    // Shared by the classes that get no panels of their own.
    const QStringList plain {"Properties", "Comment"};
    // The starting tab is not simply the first one: a material opens on "Suitabilities" at index
    // 1, while a task and a filter open on "Properties" although they have further tabs.
    const Case cases[] = {
        {"dependency", dependency, plain, "Properties"},
        {"haul", haul, plain, "Properties"},
        {"intersection", intersection, plain, "Properties"},
        {"material", sample.rock,
            {"Properties", "Suitabilities", "Resources", "Units", "Predecessors", "Successors", "Comment"},
            "Suitabilities"},
        {"resource", resource, {"Properties", "Production rates", "Resources", "Comment"}, "Production rates"},
        {"calendar", sample.workCalendar, {"Properties", "Work times", "Comment"}, "Work times"},
        {"task", sample.cutTask,
            {"Properties", "Quantities", "Hauls", "Allowed hauls", "Resources", "Predecessors", "Successors",
                "Actuals", "Comment"},
            "Properties"},
        {"resource graph settings", hl::gui::GetSettings()->resourceGraphViewSettings(),
            {"Properties", "Resources", "Graphics", "Comment"}, "Resources"},
        {"filter", filter, {"Properties", "Tasks", "Locations", "Materials", "Hauls", "Comment"}, "Properties"},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure, since all cases share the same expectations.
        SCOPED_TRACE(c.name);
        ObjectDialog dialog(*c.object, nullptr);
        EXPECT_EQ(TabTitles(dialog), c.tabs);
        EXPECT_EQ(CurrentTab(dialog), QString::fromLatin1(c.current));
        // Invisible objects are titled by their class instead, which a separate test covers.
        if (!c.object->IsInvisible()) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromStdString(c.object->GetName()) + QStringLiteral(" Properties"));
        }
    }
}

TEST_F(ObjectDialogTest, FilterTabsCarryTheClassNamesAndIcons)
{
    ObjectDialog dialog(*filter, nullptr);
    const hl::gui::ClassIdTranslator& classes = hl::gui::ClassIdTranslator::GetTable();
    // Index 1 is the first tab after "Properties", which for a filter is "Tasks". Passing true
    // asks for the form used on tabs; the window title of an invisible object uses false.
    EXPECT_EQ(dialog.GetTabWidget()->tabText(1), classes.GetName(hl::domain::Task::ClassId(), true));
    // QIcon has no equality operator. Copies of one icon share a cache key, so equal keys mean the
    // same icon.
    EXPECT_EQ(dialog.GetTabWidget()->tabIcon(1).cacheKey(),
        classes.GetIcon(hl::domain::Task::ClassId(), true).cacheKey());
}

TEST_F(ObjectDialogTest, GridSettingsWithoutTheirGridViewTakeTheRowClassOfTheirRoot)
{
    hl::presentation::Settings& settings = *hl::gui::GetSettings();
    // No grid view is opened here, so the dialog has only the settings object to work out the row
    // class from.
    for (auto* grid : {settings.materialGridViewSettings(), settings.taskGridViewSettings()}) {
        ObjectDialog dialog(*grid, nullptr);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ(TabTitles(dialog), (QStringList {"Properties", "Columns", "Graphics", "Comment"}));
        EXPECT_EQ(CurrentTab(dialog), QStringLiteral("Columns"));
    }
}

TEST_F(ObjectDialogTest, InvisibleObjectsAreTitledByTheirClass)
{
    // The project's root task is invisible, so its title is the bare class name without "
    // Properties".
    ObjectDialog dialog(*m_document.GetProject().rootTask(), nullptr);
    EXPECT_EQ(dialog.windowTitle(),
        hl::gui::ClassIdTranslator::GetTable().GetName(hl::domain::Task::ClassId(), false));
}

TEST_F(ObjectDialogTest, TheLastTabIsRememberedPerClass)
{
    const auto& sample = m_document.GetSample();
    // Ends with Cancel, so the tab is remembered even when the edits are dropped.
    Run(*sample.cutTask, [](ObjectDialog& dialog) { dialog.GetTabWidget()->setCurrentIndex(2); }, false);
    {
        // A different task opens on the same index, because the memory belongs to the class and
        // not to the object. The material below still starts on its own default.
        ObjectDialog next(*sample.fillTask, nullptr);
        EXPECT_EQ(next.GetTabWidget()->currentIndex(), 2);
        ObjectDialog material(*sample.rock, nullptr);
        EXPECT_EQ(CurrentTab(material), QStringLiteral("Suitabilities"));
    }
    // An index that names no tab any more is ignored.
    QSettings().setValue(QStringLiteral("DependencyObjectDialog/currentIndex"), 7);
    // A dependency has two tabs, 0 and 1, so the stored 7 matches neither and the dialog starts on
    // "Properties".
    ObjectDialog plain(*dependency, nullptr);
    EXPECT_EQ(CurrentTab(plain), QStringLiteral("Properties"));
}

TEST_F(ObjectDialogTest, OkCommitsEveryTabAsOneStepNamedAfterTheTitle)
{
    hl::domain::Task& task = *m_document.GetSample().cutTask;
    // Copied, because the task is renamed below and the old name is needed for the title and for
    // the check after Undo.
    const std::string name = task.GetName();
    // The text of the whole project, so that a change left behind anywhere shows up, not only in
    // the task.
    const std::string before = test::GetArchiveText(m_document.GetDocument());
    const int steps = m_document.GetUndoCount();
    QString title;
    const bool accepted = Run(task, [&](ObjectDialog& dialog) {
        title = dialog.windowTitle();
        // What the property editor and the resources tab write.
        task.SetName("Renamed");
        // The title keeps the old name after the rename, which matters because the undo step is
        // named after it.
        EXPECT_EQ(dialog.windowTitle(), title);
        // The rename above runs without a transaction of its own, while this change commits one
        // inside the dialog. Both ways of writing must end up in the dialog's single step.
        auto transaction = hl::gui::StartTransaction();
        task.SetResourceUnits(*resource, 3.0);
        transaction->Commit(QStringLiteral("Resource"));
    }, true);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(title, QString::fromStdString(name) + QStringLiteral(" Properties"));
    // One step for the two changes: the inner commit must not add a step of its own.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(QString::fromStdString(test::LastHistoryStep()), title);
    // A single Undo has to take back both the name and the resource units.
    m_document.GetDocument().Undo();
    EXPECT_EQ(task.GetName(), name);
    EXPECT_EQ(test::GetArchiveText(m_document.GetDocument()), before);
}

TEST_F(ObjectDialogTest, CancelLeavesProjectAndHistoryAsBefore)
{
    hl::domain::Task& task = *m_document.GetSample().cutTask;
    const std::string before = test::GetArchiveText(m_document.GetDocument());
    const int steps = m_document.GetUndoCount();
    const bool accepted = Run(task, [&](ObjectDialog&) {
        task.SetName("Renamed");
        auto transaction = hl::gui::StartTransaction();
        task.SetResourceUnits(*resource, 3.0);
        // Committed inside the dialog, yet Cancel must still take it back along with the plain
        // rename.
        transaction->Commit(QStringLiteral("Resource"));
    }, false);
    EXPECT_FALSE(accepted);
    // Cancel adds no step, not even one that would leave the project unchanged.
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(test::GetArchiveText(m_document.GetDocument()), before);
}

TEST_F(ObjectDialogTest, AShownTabShowsWhatOtherTabsChanged)
{
    hl::domain::Task& task = *m_document.GetSample().cutTask;
    // Shown without a modal loop, so the test can edit the task from outside while the dialog
    // stays open.
    ObjectDialog dialog(task, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    QTabWidget& tabs = *dialog.GetTabWidget();
    // Looked up by title, so a change in the tab order does not break the test.
    const int resources = TabTitles(dialog).indexOf(QStringLiteral("Resources"));
    const int comment = TabTitles(dialog).indexOf(QStringLiteral("Comment"));
    // A cast to a reference throws if the page has another type, which ends the test instead of
    // going on with a null pointer.
    auto& table = dynamic_cast<hl::gui::KernelTableWidget&>(*tabs.widget(resources));
    // Taken before the edit, so the check below needs only the difference: one new resource adds
    // one row.
    const int rows = table.GetRowCount();

    // The edit happens while "Properties" is the current tab, so neither of the two affected pages
    // is showing when its data changes.
    auto transaction = hl::gui::StartTransaction();
    task.SetResourceUnits(*resource, 2.0);
    // The comment is stored as HTML, and the later check reads it as plain text without the tags.
    hl::domain::test::SetByName(task, "comment", std::string("<p>Rock first</p>"));
    transaction->Commit(QStringLiteral("Edits"));

    // Bringing the tab to the front must be enough to show the new row; the events are processed
    // so that pending updates are done before the count.
    tabs.setCurrentIndex(resources);
    QCoreApplication::processEvents();
    EXPECT_EQ(table.GetRowCount(), rows + 1);
    tabs.setCurrentIndex(comment);
    EXPECT_TRUE(dynamic_cast<hl::gui::ObjectTextEdit&>(*tabs.widget(comment)).GetTextEdit()->toPlainText().contains("Rock first"));
}

TEST_F(ObjectDialogTest, ATasksDialogOnEachTab)
{
    ObjectDialog dialog(*m_document.GetSample().cutTask, nullptr);
    dialog.resize(720, 480);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTabWidget& tabs = *dialog.GetTabWidget();
    // Takes one picture of each tab, whatever their number. Nothing is compared, so this shows
    // only that every page can be opened and drawn.
    for (int index = 0; index < tabs.count(); ++index) {
        tabs.setCurrentIndex(index);
        QCoreApplication::processEvents();
        // Spaces become hyphens for the file name: "Allowed hauls" gives
        // "ObjectDialog-task-Allowed-hauls".
        test::SaveScreenshot(dialog, QStringLiteral("ObjectDialog-task-") + tabs.tabText(index).replace(' ', '-'));
    }
}

TEST_F(ObjectDialogTest, TheGuiOpensTheObjectDialogWhenNoOtherRunnerIsInstalled)
{
    // An empty runner puts the program in the state of having none installed, which is the case
    // InstallDialogs must fill. The earlier runner is kept so it can be put back.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner({});
    hl::gui::InstallDialogs();
    QString shown;
    // Must be set up before the call below, which does not return until the modal dialog is
    // closed.
    test::AnswerNextModal<ObjectDialog>([&](ObjectDialog* dialog) {
        shown = dialog->windowTitle();
        dialog->accept();
    });
    hl::gui::RunObjectDialog(*m_document.GetSample().rock, nullptr);
    // The runner is shared by the whole program, so later tests would otherwise run with the one
    // installed here.
    hl::gui::SetObjectDialogRunner(previous);
    // The text stays empty if no ObjectDialog appeared, so this also proves that the right dialog
    // was opened.
    EXPECT_EQ(shown, QString::fromStdString(m_document.GetSample().rock->GetName()) + QStringLiteral(" Properties"));
}

} // namespace
