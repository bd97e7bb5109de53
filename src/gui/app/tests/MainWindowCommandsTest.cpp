/*
 * Triggers the main window's commands by id and checks what each does to the project, its history
 * and the active view. The fixture opens a new project, fills it with sample objects and makes a
 * recording view active, so view commands show up as strings in that view's list and data commands
 * as changed objects and history steps. Modal dialogs are answered by a handler armed before the
 * trigger. Step counts taken before and after a command tell a cancelled command from one that
 * changed the project. The last test stands outside the fixture and does its own setup and
 * cleanup.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/CommandBinding.h"
#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SelectInputHandler.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/ActualHaul.h"
#include "domain/Baseline.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "utils/Exception.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <QFontComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using hl::gui::MainWindow;
using hl::gui::ObjectSet;
namespace test = hl::gui::test;
using test::Command;
using test::Edit;

// A Gantt view that records what the commands ask of it; it shows any
// object and enters an insert mode only when told to.
class CommandRecordingView : public hl::gui::PlaceholderDocumentView {
public:
    // Passes the same class id that SetUp gives to NewDocumentView, so the view and the request
    // that opens it agree.
    CommandRecordingView(hl::gui::DocumentViewManager& manager)
        : PlaceholderDocumentView(manager, hl::presentation::GanttViewSettings::ClassId())
    {
    }

    // The tests select tasks, locations, materials, hauls and baselines in this one view, so no
    // class may be turned away.
    bool CanShow(const hl::domain::Object& /*object*/) const override { return true; }
    void OnPaste() override { calls << "Paste"; }
    void Delete() override { calls << "Delete"; }
    // The flag is written as a number: true gives "Bold 1", false gives "Bold 0".
    void SetFontBold(bool bold) override { calls << QStringLiteral("Bold %1").arg(bold); }
    void SetFontSize(int size) override { calls << QStringLiteral("Size %1").arg(size); }
    void SetFontFamily(const QString& family) override { calls << "Family " + family; }
    void InsertRow() override { calls << "InsertRow"; }
    void CancelInsert() override { calls << "CancelInsert"; }
    // The return value tells the command whether the view has taken over the insertion. With true
    // the command stops there; with false it goes on and in the end creates the object itself.
    bool Insert(const boost::uuids::uuid& /*classId*/) override
    {
        calls << "Insert";
        return insertMode;
    }

    // Grows with every recorded call, in call order, and is never emptied here. A test that
    // expects an exact list clears it first.
    QStringList calls;
    bool insertMode = false;
};

class MainWindowCommandsTest : public ::testing::Test {
protected:
    // The steps depend on each other: the window needs the application, the project needs the
    // window, and the sample objects need the project. A failed ASSERT in SetUp keeps the test
    // body from running.
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        // Edit and the lambda below dereference GetProject(), so the project has to exist, and be
        // checked, before them.
        Command("New")->trigger();
        ASSERT_NE(hl::gui::GetProject(), nullptr);
        Edit("Sample plan", [this] {
            // The crossing is built from sectionA and sectionB, which are set only once
            // BuildSampleProject has returned; the two lines can't be swapped.
            m_sample = hl::domain::test::BuildSampleProject(*hl::gui::GetProject());
            m_crossing = hl::serialization::Create<hl::domain::Intersection>(*m_sample.sectionA, 500.0,
                                                                              *m_sample.sectionB, 0.0, 0.0, true);
        });
        hl::gui::DocumentViewManager& manager = *m_window->GetDocumentViewManager();
        // The factory notes the view in m_view before handing it to the window. The fixture keeps
        // the pointer only to read the recorded calls and to select objects, and never deletes it.
        m_window->NewDocumentView(hl::presentation::GanttViewSettings::ClassId(), [this, &manager] {
            m_view = new CommandRecordingView(manager);
            return m_view;
        });
        // The tests select objects in m_view and then trigger commands, which makes sense only
        // while m_view is the active view.
        ASSERT_EQ(m_window->GetActiveView(), m_view);
    }
    void TearDown() override
    {
        // Reset by hand, because as a member the window would otherwise live until after TearDown,
        // and so past RemoveTestContexts.
        m_window.reset();
        test::RemoveTestContexts();
    }

    static std::string LastStep() { return test::LastHistoryStep(); }

    // Tests compare this with a count taken earlier rather than with a fixed number, since the
    // edit in SetUp comes before them.
    static int StepCount() { return test::CountHistorySteps(); }

    // Creates the haul in an edit of its own, so a test has to take its step count after calling
    // this. The calculated flag sets the kind by which the DeleteHauls command later tells hauls
    // apart.
    hl::domain::Haul* AddHaul(hl::domain::Task& source, hl::domain::Task& destination, bool calculated)
    {
        hl::domain::Haul* haul = nullptr;
        Edit("Haul", [&] {
            // The route names the crossing made in SetUp twice, once with each value of its flag.
            haul = hl::serialization::Create<hl::domain::Haul>(
                source, 100.0, 200.0, 300.0, destination, 0.0, 50.0, 100.0, 10.0, *m_sample.rock, nullptr, 500.0,
                hl::domain::Haul::Route {{m_crossing, true}, {m_crossing, false}}, hl::date::Date(), hl::date::Date(),
                calculated);
        });
        return haul;
    }

    // Recognises the font size box by its traits instead of by a name: it is editable and lists
    // "72". Returns null when no box fits, so callers assert on the result before using it.
    QComboBox* FontSizeBox() const
    {
        for (auto* box : m_window->findChildren<QComboBox*>()) {
            // QFontComboBox derives from QComboBox, so findChildren returns the font family box
            // too; it has to be ruled out explicitly.
            if (!qobject_cast<QFontComboBox*>(box) && box->isEditable() && box->findText("72") >= 0) {
                return box;
            }
        }
        return nullptr;
    }

    // Declared before the window, so it is constructed first and destroyed last.
    test::DocumentTestAccount m_account;
    std::unique_ptr<MainWindow> m_window;
    hl::domain::test::SampleProject m_sample;
    // This and m_view are plain pointers to objects made in SetUp; they are of no use once
    // TearDown has reset the window.
    hl::domain::Intersection* m_crossing = nullptr;
    CommandRecordingView* m_view = nullptr;
};

TEST_F(MainWindowCommandsTest, EveryRegisteredCommandIsBoundToItsWork)
{
    // Joining the names puts the id of each unbound command into the failure message.
    EXPECT_EQ(hl::gui::FindUnboundCommands().join(", ").toStdString(), "");
}

TEST_F(MainWindowCommandsTest, TheSheetCommandsOpenTheGridOfTheirClass)
{
    // Each command id is paired with the class whose id the opened view must report.
    const std::pair<const char*, boost::uuids::uuid> sheets[] = {
        {"TaskView", hl::domain::Task::ClassId()},
        {"MaterialView", hl::domain::Material::ClassId()},
        {"ResourceView", hl::domain::Resource::ClassId()},
        {"HaulResourceView", hl::domain::HaulResource::ClassId()},
        {"LocationView", hl::domain::Location::ClassId()},
        {"IntersectionView", hl::domain::Intersection::ClassId()},
        {"UsageBreakView", hl::domain::UsageBreak::ClassId()},
    };
    // Every row names another class, so a command that opens nothing leaves the previous view's id
    // in place and fails its own row.
    for (const auto& [id, classId] : sheets) {
        Command(id)->trigger();
        const hl::gui::DocumentView* view = m_window->GetActiveDocumentView();
        ASSERT_NE(view, nullptr) << id;
        EXPECT_EQ(view->GetId(), classId) << id;
    }
}

TEST_F(MainWindowCommandsTest, ProjectPropertiesEditsTheProjectInOneStepAndCancelAddsNone)
{
    // The runner takes the place of the dialog and edits the object directly.
    // SetObjectDialogRunner returns the runner it replaces, which is kept so that it can be put
    // back at the end.
    const hl::gui::ObjectDialogRunner previous = hl::gui::SetObjectDialogRunner(
        [](hl::domain::Object& object, QWidget*) {
            // Leaves only the lambda on failure, not the test; the name then stays unchanged and
            // the check after the trigger fails as well.
            ASSERT_NE(dynamic_cast<hl::domain::Project*>(&object), nullptr);
            object.SetProperty<std::string>("name", "Road 7");
        });
    Command("ProjectProperties")->trigger();
    EXPECT_EQ(hl::gui::GetProject()->GetName(), "Road 7");
    EXPECT_EQ(LastStep(), "Edit project properties");

    // Taken after the first, accepted edit, so the cancelled one is measured on its own.
    const int steps = StepCount();
    // Changes the name before throwing, so the test covers a change that has to be taken back, not
    // just one that was never made: the name goes to "Road 8" and must read "Road 7" again.
    hl::gui::SetObjectDialogRunner([](hl::domain::Object& object, QWidget*) {
        object.SetProperty<std::string>("name", "Road 8");
        throw hl::utils::UserCancelledException();
    });
    // The event dispatch keeps a user's cancel silent.
    EXPECT_THROW(Command("ProjectProperties")->trigger(), hl::utils::UserCancelledException);
    // The runner is set through a free function and outlives the test, so it is put back before
    // the checks.
    hl::gui::SetObjectDialogRunner(previous);
    EXPECT_EQ(hl::gui::GetProject()->GetName(), "Road 7");
    EXPECT_EQ(StepCount(), steps);
}

TEST_F(MainWindowCommandsTest, ShowAndHideOfAClassActOnTheObjectsOfTheSelectionOnly)
{
    Command("MassHaulView")->trigger();
    auto* view = dynamic_cast<hl::gui::GraphicalView*>(m_window->GetActiveDocumentView());
    ASSERT_NE(view, nullptr);
    // Only the section is selected, no task. HideTask has to find the tasks that belong to the
    // selection: cutTask lies on section A and is hidden, fillTask lies on section B and stays
    // visible.
    view->Select({m_sample.sectionA});
    Command("HideTask")->trigger();
    EXPECT_EQ(LastStep(), "Hide objects");
    EXPECT_FALSE(hl::gui::GetObjectVisible(*view, *m_sample.cutTask)) << "on Section A";
    EXPECT_TRUE(hl::gui::GetObjectVisible(*view, *m_sample.fillTask)) << "on Section B";
    // The selection is still section A, so this reverses the hiding of the same task and records a
    // step with its own name.
    Command("ShowTask")->trigger();
    EXPECT_EQ(LastStep(), "Show objects");
    EXPECT_TRUE(hl::gui::GetObjectVisible(*view, *m_sample.cutTask));
}

TEST_F(MainWindowCommandsTest, ViewSettingsOpensTheObjectDialogOfTheViewsSettings)
{
    Command("MassHaulView")->trigger();
    // Stays null if the command never reaches the runner, which the ASSERT below catches before
    // the pointer is used.
    hl::domain::Object* shown = nullptr;
    const hl::gui::ObjectDialogRunner previous =
        hl::gui::SetObjectDialogRunner([&shown](hl::domain::Object& object, QWidget*) { shown = &object; });
    Command("ViewSettings")->trigger();
    hl::gui::SetObjectDialogRunner(previous);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetClassId(), hl::presentation::MassHaulViewSettings::ClassId());
}

TEST_F(MainWindowCommandsTest, NewChartsMassCurvesAndReportsOpenTheirViewUnderTheCommandsWaitCursor)
{
    for (const char* id : {"InsertChart", "InsertMassCurve", "InsertReport", "NewReport"}) {
        SCOPED_TRACE(id);
        // Taken anew for each command, because the ones before it have already added their steps.
        const int steps = StepCount();
        EXPECT_NO_THROW(Command(id)->trigger());
        EXPECT_GT(StepCount(), steps) << "the new object is made";
        EXPECT_NE(m_window->GetActiveDocumentView(), m_view) << "the new object's view is active";
        // Qt keeps override cursors on a stack and returns null only when it is empty, so one wait
        // cursor set without a matching restore would show here.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursors are all gone";
    }
}

TEST_F(MainWindowCommandsTest, NewDrawingCommandsEnterTheInsertModeOfTheActiveView)
{
    const QStringList drawings = {"NewRectangle", "NewPolygon", "NewLine", "NewEllipse", "NewTextBox"};
    // First round, with the recording view active: a command that finds nothing to draw on must
    // neither throw nor add a step.
    for (const QString& id : drawings) {
        SCOPED_TRACE(id.toStdString());
        const int steps = StepCount();
        // The byte array from toLatin1 is a temporary that lives until the end of the full
        // expression, long enough for Command to read the id.
        EXPECT_NO_THROW(Command(id.toLatin1().constData())->trigger()) << "the Gantt stand-in draws nothing";
        EXPECT_EQ(StepCount(), steps);
    }
    Command("MassHaulView")->trigger();
    auto* view = dynamic_cast<hl::gui::GraphicalView*>(m_window->GetActiveDocumentView());
    ASSERT_NE(view, nullptr);
    for (const QString& id : drawings) {
        SCOPED_TRACE(id.toStdString());
        // The previous drawing leaves the view in its insert mode. Without this cancel, the check
        // for the select handler would fail from the second drawing on.
        view->CancelInsert();
        ASSERT_NE(dynamic_cast<hl::gui::SelectInputHandler*>(view->GetInputHandler()), nullptr);
        Command(id.toLatin1().constData())->trigger();
        // Checked separately, because a dynamic_cast of a null pointer also yields null and the
        // next check would then pass with no handler at all.
        EXPECT_NE(view->GetInputHandler(), nullptr);
        EXPECT_EQ(dynamic_cast<hl::gui::SelectInputHandler*>(view->GetInputHandler()), nullptr) << "drawn with the mouse";
    }
    view->CancelInsert();
}

TEST_F(MainWindowCommandsTest, WithoutAFocusedViewTheViewCommandsDoNothing)
{
    // The window and its view manager are each told, since commands may ask for the active view or
    // for the active document view. Both are set again below.
    m_window->SetActiveView(nullptr);
    m_window->GetDocumentViewManager()->SetActiveView(nullptr);
    for (const char* id : {"Paste", "Delete", "Bold", "InsertRow"}) {
        Command(id)->trigger();
    }
    EXPECT_TRUE(m_view->calls.isEmpty()) << m_view->calls.join(", ").toStdString();

    m_window->GetDocumentViewManager()->SetActiveView(m_view);
    m_window->SetActiveView(m_view);
    // Triggering a checkable action flips its state, and the first loop has already triggered
    // Bold. Starting from unchecked makes the next trigger switch it on, which the view records as
    // "Bold 1".
    Command("Bold")->setChecked(false);
    for (const char* id : {"Paste", "Delete", "Bold", "InsertRow"}) {
        Command(id)->trigger();
    }
    // The exact list also proves that each command reached the view once and in order.
    EXPECT_EQ(m_view->calls, (QStringList {"Paste", "Delete", "Bold 1", "InsertRow"}));
}

TEST_F(MainWindowCommandsTest, TheFontSizeBoxSendsItsNumberAndZeroForText)
{
    QComboBox* box = FontSizeBox();
    ASSERT_NE(box, nullptr);
    // Only a whole number is passed on: "14" sends 14, while "abc" and "9.5" send 0 rather than
    // nothing, and "9.5" is not cut down to 9.
    const struct {
        QString typed;
        QString sent;
    } cases[] = {{"14", "Size 14"}, {"abc", "Size 0"}, {"", "Size 0"}, {"9.5", "Size 0"}};
    for (const auto& typed : cases) {
        m_view->calls.clear();
        box->lineEdit()->setText(typed.typed);
        // Setting the text does not press Return, so the signal is emitted by hand to send the
        // size.
        Q_EMIT box->lineEdit()->returnPressed();
        EXPECT_EQ(m_view->calls, QStringList {typed.sent}) << typed.typed.toStdString();
    }
    m_view->calls.clear();
    // Picking a list entry is the second way to send a size, and it needs no Return.
    box->setCurrentIndex(box->findText("36"));
    EXPECT_EQ(m_view->calls, QStringList {"Size 36"});
}

TEST_F(MainWindowCommandsTest, TheFontBoxesShowWhatTheViewReportsWithoutSendingItBack)
{
    auto* family = m_window->findChild<QFontComboBox*>();
    ASSERT_NE(family, nullptr);
    QComboBox* size = FontSizeBox();
    ASSERT_NE(size, nullptr);
    // Anything recorded while the window was set up is dropped, so the check at the end of the
    // test covers only the reports below.
    m_view->calls.clear();

    // A view reports its font as the data of the action, and the box follows. The box must not
    // treat this as a choice by the user, or the size or family would go straight back to the
    // view.
    Command("FontFamily")->setData(QStringLiteral("Courier"));
    EXPECT_EQ(family->currentFont().family(), "Courier");
    // The narrow box shows where a long family name starts.
    Command("FontFamily")->setData(QStringLiteral("DejaVu Sans Mono"));
    ASSERT_NE(family->lineEdit(), nullptr);
    EXPECT_EQ(family->lineEdit()->cursorPosition(), 0);
    // A null family falls back to "Calibri"; in the same way a size of 0 falls back to "11" below.
    Command("FontFamily")->setData(QString());
    EXPECT_EQ(family->currentFont().family(), "Calibri");

    Command("FontSize")->setData(14);
    EXPECT_EQ(size->currentText(), "14");
    Command("FontSize")->setData(0);
    EXPECT_EQ(size->currentText(), "11");
    Command("FontSize")->setData(13);
    EXPECT_EQ(size->currentText(), "13");
    EXPECT_TRUE(m_view->calls.isEmpty()) << m_view->calls.join(", ").toStdString();
}

TEST_F(MainWindowCommandsTest, InsertEntersTheViewsInsertModeOrCreatesTheObject)
{
    const std::size_t materials = hl::gui::GetProject()->GetMaterials().size();
    // The view accepts the insertion, so the command leaves the project alone and the number of
    // materials stays the same.
    m_view->insertMode = true;
    Command("InsertMaterial")->trigger();
    EXPECT_EQ(hl::gui::GetProject()->GetMaterials().size(), materials);
    // Asked as the document view only: it said yes.
    EXPECT_EQ(m_view->calls, QStringList {"Insert"});

    m_view->calls.clear();
    // The view now declines. Both requests get a no, and the command creates the material itself:
    // one more material and exactly one more step.
    m_view->insertMode = false;
    const int steps = StepCount();
    Command("InsertMaterial")->trigger();
    EXPECT_EQ(hl::gui::GetProject()->GetMaterials().size(), materials + 1);
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "New Material");
    // Asked as the document view and again as the active view.
    EXPECT_EQ(m_view->calls, (QStringList {"Insert", "Insert"}));
}

TEST_F(MainWindowCommandsTest, UncheckingACheckableInsertCancelsTheInsertMode)
{
    QAction* insert = Command("InsertTask");
    // The action is made checkable and checked, as if an insert mode were on. The trigger then
    // unchecks it, and the command has to call CancelInsert instead of starting another insertion.
    insert->setCheckable(true);
    insert->setChecked(true);
    // Cleared after setChecked, so only what the trigger causes is compared.
    m_view->calls.clear();
    insert->trigger();
    EXPECT_EQ(m_view->calls, QStringList {"CancelInsert"});
    // The action comes from the shared action manager, so its changed property is put back.
    insert->setCheckable(false);
}

TEST_F(MainWindowCommandsTest, ASelectedBaselineIsSetWithoutAskingAndCancelAddsNoStep)
{
    hl::domain::Baseline* first = nullptr;
    hl::domain::Baseline* second = nullptr;
    Edit("Baselines", [&] {
        first = hl::serialization::Create<hl::domain::Baseline>(hl::gui::GetProject());
        second = hl::serialization::Create<hl::domain::Baseline>(hl::gui::GetProject());
    });
    // With a baseline selected the command takes it directly, so no answer to a dialog is prepared
    // here.
    m_view->Select({second});
    Command("SetProjectBaseline")->trigger();
    EXPECT_EQ(hl::gui::GetProject()->GetStoredBaseline(), second);
    EXPECT_EQ(LastStep(), "Set project baseline");

    // An empty selection leaves the command nothing to take, so it has to ask.
    m_view->Select({});
    const int steps = StepCount();
    bool asked = false;
    // Armed before the trigger, because the dialog is modal and the command doesn't return until
    // it is closed. The asked flag proves that the dialog did appear.
    test::AnswerNextModal<hl::gui::ObjectSelectionDialog>([&asked](hl::gui::ObjectSelectionDialog* dialog) {
        asked = true;
        EXPECT_EQ(dialog->GetTree()->topLevelItemCount(), 2);
        // An item is chosen before the dialog is rejected, so the test shows that cancelling wins
        // over a choice already made.
        dialog->GetTree()->setCurrentItem(dialog->GetTree()->topLevelItem(0));
        dialog->reject();
    });
    Command("SetProjectBaseline")->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(StepCount(), steps);
    EXPECT_EQ(hl::gui::GetProject()->GetStoredBaseline(), second);
    (void)first;
}

TEST_F(MainWindowCommandsTest, AddToFilterIncludesTheSelectedTasksLocationsAndMaterialsOnly)
{
    hl::domain::Haul* haul = AddHaul(*m_sample.cutTask, *m_sample.fillTask, false);
    hl::presentation::Filter* filter = nullptr;
    // The filter is created under the settings, not under the project.
    Edit("Filter", [&] { filter = hl::serialization::Create<hl::presentation::Filter>(hl::gui::GetSettings()); });
    // Four objects of different classes are selected; the haul is the one the command has to leave
    // out.
    m_view->Select({m_sample.cutTask, m_sample.road, m_sample.rock, haul});
    const QString filterName = QString::fromStdString(filter->GetName());
    test::AnswerNextModal<hl::gui::ObjectSelectionDialog>([filterName](hl::gui::ObjectSelectionDialog* dialog) {
        // Finds the row by the exact filter name in the first column, whatever other rows the
        // dialog lists.
        const QList<QTreeWidgetItem*> items = dialog->GetTree()->findItems(filterName, Qt::MatchExactly, 0);
        if (!items.isEmpty()) {
            dialog->GetTree()->setCurrentItem(items.constFirst());
        }
        dialog->accept();
    });
    Command("AddToFilter")->trigger();
    EXPECT_EQ(LastStep(), "Add to filter");
    // The list type is spelled out because the pointers have different types, from which no common
    // element type could be deduced.
    for (const hl::domain::Object* object :
         std::initializer_list<const hl::domain::Object*> {m_sample.cutTask, m_sample.road, m_sample.rock}) {
        const hl::presentation::ObjectFilter* classFilter = filter->GetFilterForClass(object->GetClassId());
        ASSERT_NE(classFilter, nullptr);
        EXPECT_TRUE(classFilter->IsIncluded(*object));
    }
    const hl::presentation::ObjectFilter* haulFilter = filter->GetFilterForClass(haul->GetClassId());
    // A haul counts as left out either when the filter has nothing for its class or when that part
    // doesn't include it. The null test has to come first, as it guards the call.
    EXPECT_TRUE(haulFilter == nullptr || !haulFilter->IsIncluded(*haul));
}

TEST_F(MainWindowCommandsTest, DeleteHaulsTakesTheChosenKindInOneStep)
{
    hl::domain::Haul* manual = AddHaul(*m_sample.cutTask, *m_sample.fillTask, false);
    hl::domain::Haul* calculated = AddHaul(*m_sample.cutTask, *m_sample.fillTask, true);
    // The ids are taken while both hauls exist. After the deletion the pointers can't be followed
    // any more, so the test looks the objects up by id.
    const boost::uuids::uuid manualId = manual->GetObjectId();
    const boost::uuids::uuid calculatedId = calculated->GetObjectId();
    auto exists = [](const boost::uuids::uuid& id) {
        return hl::gui::GetDocument()->GetStateManager().GetObjectManager().GetObject(id) != nullptr;
    };
    // Only the source task of the hauls is selected; the command finds the hauls through it.
    m_view->Select({m_sample.cutTask});

    // Cancelled: no step.
    int steps = StepCount();
    test::AnswerNextModal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    Command("DeleteHauls")->trigger();
    EXPECT_EQ(StepCount(), steps);
    EXPECT_TRUE(exists(manualId));

    QStringList offered;
    // The choices are copied out and compared after the command has returned.
    test::AnswerNextModal<QInputDialog>([&offered](QInputDialog* dialog) {
        offered = dialog->comboBoxItems();
        dialog->setTextValue("Manual hauls");
        dialog->accept();
    });
    Command("DeleteHauls")->trigger();
    EXPECT_EQ(offered, (QStringList {"All hauls", "Manual hauls", "Calculated hauls"}));
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Delete hauls");
    // Of the two hauls between the same tasks, only the one made with calculated set to false is
    // gone.
    EXPECT_FALSE(exists(manualId));
    EXPECT_TRUE(exists(calculatedId));
}

TEST_F(MainWindowCommandsTest, DeleteAllHaulsOfASummaryTaskEmptiesItsSubTasks)
{
    hl::domain::Task* summary = nullptr;
    Edit("Summary", [&] {
        summary = hl::serialization::Create<hl::domain::Task>(*hl::gui::GetProject());
        // The cut task becomes a child of the summary task. The hauls below are attached to the
        // child, so selecting the summary works only if the command goes down to the sub tasks.
        m_sample.cutTask->SetParent(summary);
    });
    AddHaul(*m_sample.cutTask, *m_sample.fillTask, false);
    AddHaul(*m_sample.cutTask, *m_sample.fillTask, true);
    // Makes sure there is something to delete; otherwise the empty list at the end would prove
    // nothing.
    ASSERT_EQ(m_sample.fillTask->incomingHauls().size(), 2U);
    m_view->Select({summary});
    const int steps = StepCount();
    test::AnswerNextModal<QInputDialog>([](QInputDialog* dialog) {
        dialog->setTextValue("All hauls");
        dialog->accept();
    });
    Command("DeleteHauls")->trigger();
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Delete hauls");
    EXPECT_TRUE(m_sample.fillTask->incomingHauls().empty());
}

TEST_F(MainWindowCommandsTest, DeleteActualsIsOneStepThatUndoRestores)
{
    // Kept in local variables so that the values after Undo can be compared with the ones set
    // here.
    const hl::domain::Task::Actuals cutActuals {{0.0, 100.0, 50.0, hl::date::Date(), hl::date::Date()}};
    const hl::domain::Task::Actuals fillActuals {{0.0, 40.0, 20.0, hl::date::Date(), hl::date::Date()},
                                                 {40.0, 80.0, 10.0, hl::date::Date(), hl::date::Date()}};
    // Two tasks get actuals, so that a step for each task would differ from the one step expected.
    Edit("Actuals", [&] {
        m_sample.cutTask->SetActuals(cutActuals);
        m_sample.fillTask->SetActuals(fillActuals);
    });
    const int steps = StepCount();

    QString text;
    // Arms the answer to the confirmation; the text of the box is written to the variable while
    // the command runs.
    test::PressInNextMessageBox("Cancel", &text);
    Command("RemoveActuals")->trigger();
    EXPECT_EQ(text, "All actuals in the project will be deleted");
    EXPECT_EQ(StepCount(), steps);

    test::PressInNextMessageBox("OK", &text);
    Command("RemoveActuals")->trigger();
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Delete actuals");
    EXPECT_TRUE(m_sample.cutTask->actuals().empty());
    EXPECT_TRUE(m_sample.fillTask->actuals().empty());

    // A single Undo has to bring back the actuals of both tasks, since they were deleted in one
    // step.
    hl::gui::GetDocument()->Undo();
    EXPECT_EQ(m_sample.cutTask->actuals(), cutActuals);
    EXPECT_EQ(m_sample.fillTask->actuals(), fillActuals);
}

TEST_F(MainWindowCommandsTest, DeleteActualHaulsRemovesTheProjectsHaulsInOneStep)
{
    // Asks the project afresh on each call, so the same lambda serves before the deletion, after
    // it and after Undo.
    const auto countActualHauls = [] {
        return hl::gui::GetProject()->GetChildrenOfClass(hl::domain::ActualHaul::ClassId()).size();
    };
    Edit("Recorded hauls", [this] {
        // Two hauls are needed to tell one step for all from one step for each.
        for (int index = 0; index < 2; ++index) {
            hl::serialization::Create<hl::domain::ActualHaul>(*hl::gui::GetProject(), hl::geometry::Point(0, 0),
                                                              hl::geometry::Point(100, 0), 12.0, *m_sample.rock, 100.0,
                                                              hl::date::Date(2024, 5, 6), hl::date::Date(2024, 5, 7));
        }
    });
    ASSERT_EQ(countActualHauls(), 2U);
    const int steps = StepCount();

    QString text;
    test::PressInNextMessageBox("Cancel", &text);
    Command("RemoveActualHauls")->trigger();
    EXPECT_EQ(text, "All actual hauls in the project will be deleted");
    EXPECT_EQ(StepCount(), steps);
    EXPECT_EQ(countActualHauls(), 2U);

    test::PressInNextMessageBox("OK", &text);
    Command("RemoveActualHauls")->trigger();
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Delete actual hauls");
    EXPECT_EQ(countActualHauls(), 0U);
    hl::gui::GetDocument()->Undo();
    EXPECT_EQ(countActualHauls(), 2U);
}

TEST_F(MainWindowCommandsTest, MergeTasksJoinsTheSelectedTasksInOneStep)
{
    hl::domain::Task* second = nullptr;
    Edit("Second cut", [&] {
        // The second task shares section A with the cut task.
        second = hl::serialization::Create<hl::domain::Task>(*hl::gui::GetProject()->rootTask(), m_sample.rock,
                                                             m_sample.sectionA);
    });
    // Counted with the second task already present: merging two tasks into one must lower the
    // count by exactly one.
    const std::size_t tasks = hl::gui::GetProject()->GetTasks(true).size();
    const int steps = StepCount();
    m_view->Select({m_sample.cutTask, second});
    Command("MergeTasks")->trigger();
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Merge tasks");
    EXPECT_EQ(hl::gui::GetProject()->GetTasks(true).size(), tasks - 1);
}

} // namespace

namespace {

// The web pages of the Help menu open at the configured hosts; the test
// catches the browser's request.
TEST(HelpAddresses, HelpAndSupportOpenTheConfiguredPages)
{
    test::EnsureShellTestApplication();
    test::RemoveTestContexts();
    QSettings settings;
    // The configured hosts carry no path; each command adds its own, as the expected addresses
    // below show.
    settings.setValue("helpHost", "https://help.example.invalid");
    settings.setValue("supportHost", "https://www.example.invalid");
    auto window = test::MakeTestMainWindow();
    QTextBrowser browser;
    // From here on, Qt passes https addresses to the browser's setSource instead of opening the
    // desktop's web browser.
    QDesktopServices::setUrlHandler("https", &browser, "setSource");
    const struct {
        const char* command;
        QUrl address;
    } cases[] = {{"Help", QUrl("https://help.example.invalid/8.0/")},
                 {"Support", QUrl("https://www.example.invalid/contact-us")}};
    for (const auto& entry : cases) {
        // Empties the source, so that a command which opens nothing can't pass on the address of
        // the one before.
        browser.setSource(QUrl());
        Command(entry.command)->trigger();
        EXPECT_EQ(browser.source(), entry.address) << entry.command;
    }
    // The handler refers to a local object and has to be removed before that object goes out of
    // scope.
    QDesktopServices::unsetUrlHandler("https");
    // QSettings values persist beyond the test, so both keys are removed again.
    settings.remove("helpHost");
    settings.remove("supportHost");
    window.reset();
    test::RemoveTestContexts();
}

} // namespace
