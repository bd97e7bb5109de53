/*
 * Runs the task commands of the main window on a selection of sample tasks. The fixture opens a
 * placeholder view as the active one, so that a test can set the selection directly. Because a
 * command blocks while its dialog is open, the answer is always arranged before the command is
 * triggered. The tests then compare the dialog's class, the number of history steps and the
 * selection summary.
 */
#include "SampleWindowTest.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/dialogs/SplitByStationDialog.h"

#include "domain/Task.h"

#include "presentation/GanttViewSettings.h"

#include <QDialog>
#include <QLabel>

namespace {

namespace test = hl::gui::test;

class TaskCommandsTest : public test::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        hl::gui::DocumentViewManager& manager = *m_window->GetDocumentViewManager();
        // The window calls this factory to make the view; keeping the pointer here lets the tests
        // drive the view afterwards.
        m_window->NewDocumentView(hl::presentation::GanttViewSettings::ClassId(), [this, &manager] {
            m_view = new hl::gui::PlaceholderDocumentView(manager, hl::presentation::GanttViewSettings::ClassId());
            return m_view;
        });
        ASSERT_EQ(m_window->GetActiveView(), m_view);
        m_view->Select({m_sample.cutTask, m_sample.fillTask});
        Settle();
    }

    hl::gui::PlaceholderDocumentView* m_view = nullptr;
};

TEST_F(TaskCommandsTest, EachCommandRunsItsDialogAndCancelChangesNothing)
{
    const struct {
        const char* command;
        const char* dialog;
    } cases[] = {
        {"CalculateHauls", "hl::gui::HaulCalculationDialog"},
        {"SplitTasksByStation", "hl::gui::SplitByStationDialog"},
        {"SplitTasksInIntervals", "hl::gui::SplitInIntervalsDialog"},
        {"SplitTasksByPercentage", "hl::gui::SplitByPercentageDialog"},
        {"DependencyCreator", "hl::gui::DependencyCreatorDialog"},
        {"ChainTasks", "hl::gui::ChainTasksDialog"},
        {"UpdateBaseline", "hl::gui::UpdateBaselineDialog"},
    };
    // Taken once before the loop: every case is cancelled, so the count must be the same after
    // each of them.
    const int steps = test::CountHistorySteps();
    for (const auto& entry : cases) {
        QString shown;
        test::AnswerNextModal<QDialog>([&shown](QDialog* dialog) {
            // The meta-object gives the most derived class name with its namespaces, so a
            // different dialog shown by a miswired command is noticed.
            shown = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
        QAction* command = test::Command(entry.command);
        ASSERT_NE(command, nullptr) << entry.command;
        EXPECT_TRUE(command->isEnabled()) << entry.command;
        try {
            // Returns only after the dialog is rejected. Some commands then throw, which must not
            // end the loop over the cases.
            command->trigger();
        } catch (const hl::utils::UserCancelledException&) {
            // The editing dialogs say so when they are cancelled.
        }
        EXPECT_EQ(shown, QString::fromLatin1(entry.dialog)) << entry.command;
        EXPECT_EQ(test::CountHistorySteps(), steps) << entry.command;
    }
}

TEST_F(TaskCommandsTest, TheSelectionSummaryFollowsASplitOfTheSelectedTask)
{
    // Narrows the fixture's two tasks to one, so that the summary starts from a count of 1.
    m_view->Select({m_sample.cutTask});
    m_view->UpdateActions();
    const QString before = test::SelectionSummaryText(*m_window);
    ASSERT_TRUE(before.startsWith(QStringLiteral("Count: 1"))) << before.toStdString();
    const std::size_t tasks = m_sample.cutTask->GetProject().GetTasks(true).size();
    // Accepts the dialog with the values it opens with; one task is split in two, which adds
    // exactly one to the project.
    test::AnswerNextModal<hl::gui::SplitByStationDialog>([](hl::gui::SplitByStationDialog* dialog) { dialog->accept(); });
    test::Command("SplitTasksByStation")->trigger();
    Settle();
    ASSERT_EQ(m_sample.cutTask->GetProject().GetTasks(true).size(), tasks + 1) << "split at the centre of mass";
    // The expected text is made anew from the current selection, so a summary left over from
    // before the split would differ. The next check rules out that both simply stayed the same.
    EXPECT_EQ(test::SelectionSummaryText(*m_window).toStdString(), m_view->MakeStatusText(m_view->GetSelection()).toStdString());
    EXPECT_NE(test::SelectionSummaryText(*m_window).toStdString(), before.toStdString());
}

} // namespace
