/*
 * Drives the baseline update dialog through its real widgets and then checks what the project's
 * baselines hold. The fixture prepares a project with two tasks and a summary task, and tests add
 * baselines through document edits. A dialog takes the selected objects, and these together with
 * the chosen baseline decide which of its three task choices are enabled and which one is checked.
 * Accepting it writes task timings into the baseline, so tests look at the buttons before a modal
 * run and at the model after it.
 */
#include "ModalTestSupport.h"
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/UpdateBaselineDialog.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Baseline.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace test = hl::gui::test;
using hl::domain::Baseline;
using hl::domain::Task;
using hl::gui::UpdateBaselineDialog;

class UpdateBaselineDialogTest : public test::TaskDialogTest {
protected:
    UpdateBaselineDialogTest()
    {
        m_first = AddTask("First", *Sample().rock, *Sample().road, 0.0, 100.0);
        m_second = AddTask("Second", *Sample().fill, *Sample().road, 100.0, 200.0);
        // The summary task is created under the root task first and only then becomes the parent
        // of the second task. The project thus has both a top-level task and a nested one, which
        // lets a test tell whether summary tasks are stored too.
        m_document.Edit(QStringLiteral("Summary"), [this] {
            m_summary = hl::serialization::Create<Task>(*Project().rootTask());
            m_summary->SetName("Summary");
            m_second->SetTaskParent(m_summary);
        });
    }
    Baseline* AddBaseline()
    {
        Baseline* baseline = nullptr;
        m_document.Edit(QStringLiteral("Baseline"), [&] {
            baseline = hl::serialization::Create<Baseline>(&Project());
            // Starts the baseline without stored timings. Tests that need some store them in a
            // further edit, and the empty one shows the choice of existing tasks disabled.
            baseline->Clear();
        });
        return baseline;
    }
    // Looks the button up by its accept role, so the lookup does not depend on the button's text.
    // Returns null when no button has that role; Update clicks the result without a check and so
    // relies on there being one.
    static QAbstractButton* UpdateButton(const UpdateBaselineDialog& dialog)
    {
        for (QAbstractButton* button : dialog.GetButtonBox()->buttons()) {
            if (dialog.GetButtonBox()->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                return button;
            }
        }
        return nullptr;
    }
    // The click has to happen inside the modal loop, so it is handed over as the action to run
    // there. True means the dialog was accepted.
    static bool Update(UpdateBaselineDialog& dialog)
    {
        return test::RunModal(dialog, [&dialog] { UpdateButton(dialog)->click(); });
    }

    Task* m_first = nullptr;
    Task* m_second = nullptr;
    Task* m_summary = nullptr;
};

TEST_F(UpdateBaselineDialogTest, WithoutABaselineANewOneTakesAllTasksOrNothingRemains)
{
    ASSERT_TRUE(Project().GetBaselines().empty());
    {
        UpdateBaselineDialog dialog({}, nullptr);
        // The constructor has already added the new baseline, before the dialog is shown or
        // accepted, so the count is 1 here.
        EXPECT_EQ(Project().GetBaselines().size(), 1U);
        EXPECT_TRUE(dialog.GetAllTasksButton()->isChecked());
        EXPECT_FALSE(dialog.GetExistingTasksButton()->isEnabled()) << "the new baseline is empty";
        EXPECT_FALSE(dialog.GetSelectedTasksButton()->isEnabled()) << "nothing selected";
        EXPECT_FALSE(test::RunModal(dialog, [&dialog] { dialog.reject(); }));
    }
    EXPECT_TRUE(Project().GetBaselines().empty()) << "Cancel takes the new baseline away";

    UpdateBaselineDialog dialog({}, nullptr);
    EXPECT_EQ(UpdateButton(dialog)->text(), "Update");
    test::SaveScreenshot(dialog, QStringLiteral("UpdateBaselineDialog"));
    ASSERT_TRUE(Update(dialog));
    EXPECT_EQ(LastStep(), "Update Baseline");
    ASSERT_EQ(Project().GetBaselines().size(), 1U);
    const Baseline::Tasks stored = Project().GetBaselines().front()->GetTasks();
    EXPECT_EQ(stored.size(), Project().GetTasks(true).size());
    EXPECT_EQ(stored.count(m_summary), 1U) << "summary tasks too";
}

TEST_F(UpdateBaselineDialogTest, ASelectedBaselineIsChosenAndTheChoicesFollowIt)
{
    Baseline* empty = AddBaseline();
    Baseline* partial = AddBaseline();
    // Gives the second baseline a timing for the first task alone, enough to enable the choice of
    // existing tasks.
    m_document.Edit(QStringLiteral("Store"), [&] { partial->SetTimings(std::vector<Task*> {m_first}); });
    const hl::gui::ObjectSet selection {empty, partial};
    const Baseline* last = nullptr;
    // The set's own iteration order decides which baseline comes last, so the test walks the set
    // instead of relying on the order in the initializer.
    for (hl::domain::Object* object : selection) {
        last = static_cast<const Baseline*>(object);
    }
    UpdateBaselineDialog dialog(selection, nullptr);
    EXPECT_EQ(dialog.GetBaselineBox()->GetCurrentObject(), last) << "the last selected baseline";
    dialog.GetBaselineBox()->SetCurrentObject(partial);
    EXPECT_TRUE(dialog.GetExistingTasksButton()->isEnabled());
    // The choice of existing tasks must be checked before the empty baseline is picked, or there
    // would be no lost choice for the dialog to replace.
    dialog.GetExistingTasksButton()->click();
    EXPECT_TRUE(dialog.GetExistingTasksButton()->isChecked());
    dialog.GetBaselineBox()->SetCurrentObject(empty);
    EXPECT_FALSE(dialog.GetExistingTasksButton()->isEnabled());
    EXPECT_TRUE(dialog.GetAllTasksButton()->isChecked()) << "a choice that went is replaced";
}

TEST_F(UpdateBaselineDialogTest, OnlyTheSelectedTasksAreStoredAndTheOthersDroppedOnRequest)
{
    Baseline* baseline = AddBaseline();
    m_document.Edit(QStringLiteral("Store"), [&] { baseline->SetAllTimings(); });
    const std::size_t all = baseline->GetTasks().size();
    {
        UpdateBaselineDialog dialog({baseline, m_first}, nullptr);
        EXPECT_TRUE(dialog.GetSelectedTasksButton()->isChecked());
        EXPECT_TRUE(dialog.GetRemoveOthersBox()->isEnabled());
        EXPECT_FALSE(dialog.GetRemoveOthersBox()->isChecked());
        ASSERT_TRUE(Update(dialog));
    }
    // The selected task was already stored, so updating it replaces one timing and the count stays
    // as it was.
    EXPECT_EQ(baseline->GetTasks().size(), all) << "the others keep their timings";
    {
        UpdateBaselineDialog dialog({baseline, m_first}, nullptr);
        dialog.GetRemoveOthersBox()->setChecked(true);
        ASSERT_TRUE(Update(dialog));
    }
    EXPECT_EQ(baseline->GetTasks(), Baseline::Tasks {m_first});
    // The previous update left only the selected task in the baseline, so there is nothing to
    // remove and the box is disabled.
    UpdateBaselineDialog dialog({baseline, m_first}, nullptr);
    EXPECT_FALSE(dialog.GetRemoveOthersBox()->isEnabled()) << "nothing else stored";
}

TEST_F(UpdateBaselineDialogTest, SelectingEveryTaskMeansAllTasks)
{
    hl::gui::ObjectSet selection;
    // Takes the same list, summary tasks included, that the first test uses to count a full
    // baseline. Leaving one task out would make this a partial selection.
    for (Task* task : Project().GetTasks(true)) {
        selection.insert(task);
    }
    UpdateBaselineDialog dialog(selection, nullptr);
    EXPECT_FALSE(dialog.GetSelectedTasksButton()->isEnabled());
    EXPECT_TRUE(dialog.GetAllTasksButton()->isChecked());
    EXPECT_FALSE(dialog.GetRemoveOthersBox()->isEnabled());
}

} // namespace
