/*
 * Drives the haul calculation dialog from its form to its result box and checks what ends up in
 * the project, in the undo history and in the window's views. Most tests run the dialog directly,
 * with a helper that fills in settings, arms an answer for the result box and clicks OK. The
 * cancel and failure tests call accept themselves, so that the exception reaches the test. The
 * last test runs in a full window and holds the worker on a latch to look at a view in the middle
 * of the calculation.
 */
#include "ModalTestSupport.h"
#include "SampleWindowTest.h"
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/HaulCalculationDialog.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/widgets/OptionComboBox.h"

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "presentation/GanttViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

namespace test = hl::gui::test;
using hl::domain::Haul;
using hl::domain::Task;
using hl::gui::HaulCalculationDialog;

// What a message box showed.
struct Shown {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with its OK button and keeps what it showed.
void RecordNextMessageBox(Shown& shown)
{
    // Has to be armed before the box opens. The box is answered later, and shown is captured by
    // reference, so it must live until then.
    test::AnswerNextModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = {box->windowTitle(), box->text(), box->icon()};
        box->accept();
    });
}

// Sums the outgoing side only; adding incoming hauls as well would count a haul between two tasks
// twice.
std::size_t CountHauls(hl::domain::Project& project)
{
    std::size_t count = 0;
    for (const Task* task : project.GetTasks(true)) {
        count += task->GetOutgoingHauls().size();
    }
    return count;
}

// Calculates from the open dialog and keeps the result box.
bool Calculate(HaulCalculationDialog& dialog, Shown& shown, const std::function<void()>& settings = {})
{
    // The order matters: settings first, then the answer for the result box, then the click,
    // because the box opens while the click is being handled. The return value tells whether the
    // dialog was accepted.
    return test::RunModal(dialog, [&dialog, &shown, settings] {
        if (settings) {
            settings();
        }
        RecordNextMessageBox(shown);
        dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    });
}

class HaulCalculationDialogTest : public test::TaskDialogTest {
protected:
    // Six cuts of 1000 m3 beyond a fill that takes them all: at a station
    // resolution of 50 m each cut hauls in two chunks, twelve hauls in all.
    void AddCuts()
    {
        // The last argument works as volume per metre: the fill takes 400 m x 20 = 8000 m3, more
        // than the 6 x 1000 m3 that the cuts supply. Each cut is 100 m long, so 50 m stations
        // split it into 100 / 50 = 2 chunks.
        AddTask("Fill", *Sample().fill, *Sample().road, 0.0, 400.0, 20.0);
        for (int i = 0; i < 6; ++i) {
            AddTask("Cut " + std::to_string(i), *Sample().rock, *Sample().road, 400.0 + 100.0 * i, 500.0 + 100.0 * i,
                10.0);
        }
    }
};

TEST_F(HaulCalculationDialogTest, TheFormShowsTheProjectsSettingsAndSchedulingGatesTheTimeResolution)
{
    HaulCalculationDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Calculate Hauls");
    EXPECT_EQ(dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->text(), "Calculate");
    auto* form = dialog.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    for (int row = 0; row < form->rowCount(); ++row) {
        labels << qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    }
    EXPECT_EQ(labels, (QStringList {"Station resolution:", "Maximum haul distance:", "Created scheduled hauls:",
                          "Time resolution:"}));
    EXPECT_EQ(dialog.GetStationResolutionEdit()->GetQuantity(), hl::domain::Quantity(20.0, "m"));
    EXPECT_TRUE(dialog.GetMaximumHaulDistanceEdit()->GetText().isEmpty()) << "no limit";
    EXPECT_FALSE(dialog.GetScheduledHaulsBox()->isChecked());
    EXPECT_FALSE(dialog.GetTimeResolutionBox()->isEnabled());
    // The box holds the enumeration value as an int, hence the cast.
    EXPECT_EQ(dialog.GetTimeResolutionBox()->GetValue(), static_cast<int>(Project().timeResolution()));
    // The time resolution follows the check box at once in both directions, without the dialog
    // being accepted.
    dialog.GetScheduledHaulsBox()->setChecked(true);
    EXPECT_TRUE(dialog.GetTimeResolutionBox()->isEnabled());
    test::SaveScreenshot(dialog, QStringLiteral("HaulCalculationDialog"));
    dialog.GetScheduledHaulsBox()->setChecked(false);
    EXPECT_FALSE(dialog.GetTimeResolutionBox()->isEnabled());
}

TEST_F(HaulCalculationDialogTest, TheHaulsAndSettingsAreOneStepThatUndoTakesBack)
{
    AddCuts();
    // The whole project as text, so the comparison after the undo covers hauls and settings
    // together.
    const std::string before = GetStoredText();
    const std::size_t haulsBefore = CountHauls(Project());
    HaulCalculationDialog dialog(nullptr);
    Shown shown;
    ASSERT_TRUE(Calculate(dialog, shown, [&dialog] {
        Type(*dialog.GetStationResolutionEdit(), QStringLiteral("50 m"));
        Type(*dialog.GetMaximumHaulDistanceEdit(), QStringLiteral("5 km"));
    }));
    EXPECT_EQ(shown.title, "Results");
    EXPECT_EQ(shown.icon, QMessageBox::Information);
    EXPECT_EQ(shown.text, "12 hauls were created.\n\nOpen mass haul view to see the results.");
    EXPECT_EQ(CountHauls(Project()), haulsBefore + 12);
    EXPECT_EQ(LastStep(), "Calculate Hauls");
    // Both lengths are stored in metres, whatever unit was typed: "5 km" becomes 5000.
    EXPECT_EQ(Project().stationResolution(), 50.0);
    EXPECT_EQ(Project().maximumHaulDistance(), 5000.0);
    // A single undo has to restore everything; if the settings were a step of their own, the text
    // would still differ here.
    m_document.GetDocument().Undo();
    EXPECT_EQ(GetStoredText(), before);
}

TEST_F(HaulCalculationDialogTest, NoHaulIsAWarningAndStillCommitsTheSettings)
{
    // Without the fill task the cuts have no destination. The removal is a step with its own name,
    // so finding "Calculate Hauls" as the last step later proves that the dialog committed one
    // too.
    m_document.Edit(QStringLiteral("No fill"), [this] { Sample().fillTask->Destroy(); });
    HaulCalculationDialog dialog(nullptr);
    Shown shown;
    ASSERT_TRUE(Calculate(dialog, shown, [&dialog] { dialog.GetScheduledHaulsBox()->setChecked(true); }));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.text, "No hauls were created.");
    EXPECT_EQ(LastStep(), "Calculate Hauls");
    EXPECT_TRUE(Project().useSchedule());
}

TEST_F(HaulCalculationDialogTest, CancellingTheProgressKeepsTheDialogAndItsCancelChangesNothing)
{
    AddCuts();
    const std::string before = GetStoredText();
    {
        // The inner scope destroys the dialog before the last comparison. While it lives, its open
        // transaction still holds the changed setting; afterwards the stored text must be the old
        // one.
        HaulCalculationDialog dialog(nullptr);
        dialog.GetScheduledHaulsBox()->setChecked(true);
        test::WorkerLatch latch(2);
        test::ProgressCanceller canceller(latch);
        // Called directly and not through Calculate, so the exception arrives here instead of
        // passing through the dialog's event loop.
        EXPECT_THROW(dialog.accept(), hl::utils::UserCancelledException);
        latch.Release();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_TRUE(Project().useSchedule()) << "the settings wait in the open transaction";
        EXPECT_TRUE(test::GetShownMessageBoxes().empty()) << "no result box";
    }
    EXPECT_EQ(GetStoredText(), before);
}

TEST_F(HaulCalculationDialogTest, AFailingCalculatorLeavesTheDialogOpen)
{
    HaulCalculationDialog dialog(nullptr);
    // More stations than the calculator can count.
    Type(*dialog.GetStationResolutionEdit(), QStringLiteral("99999999999 m"));
    Shown shown;
    // Armed although no box is expected: if one opened, its text would land in shown and fail the
    // last check.
    RecordNextMessageBox(shown);
    EXPECT_THROW(dialog.accept(), std::exception);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(shown.text.isEmpty()) << "no result box";
}

// A document view that counts its rebuilds.
class RebuildCountingView : public hl::gui::PlaceholderDocumentView {
public:
    using PlaceholderDocumentView::PlaceholderDocumentView;
    // Public so that the test can set it back to 0 once the window has settled.
    int rebuilds = 0;

protected:
    void UpdateContents() override
    {
        ++rebuilds;
        PlaceholderDocumentView::UpdateContents();
    }
};

class HaulCalculationInWindowTest : public test::SampleWindowTest {
};

TEST_F(HaulCalculationInWindowTest, TheViewsNeitherRebuildNorPaintWhileTheWorkerRunsAndRebuildOnceAfter)
{
    hl::gui::DocumentViewManager& manager = *m_window->GetDocumentViewManager();
    RebuildCountingView* view = nullptr;
    m_window->NewDocumentView(hl::presentation::GanttViewSettings::ClassId(), [&] {
        // The factory keeps a typed pointer for the test and hands the same object to the window.
        view = new RebuildCountingView(manager, hl::presentation::GanttViewSettings::ClassId());
        return view;
    });
    Settle();
    ASSERT_NE(view, nullptr);
    // Rebuilds caused by opening the view are not part of the count.
    view->rebuilds = 0;
    bool frozen = false;
    {
        HaulCalculationDialog dialog(m_window.get());
        test::WorkerLatch latch(2);
        QTimer poll;
        // Runs every 5 ms inside the event loop that keeps going during the calculation. Once the
        // worker is held, it samples the view, asks for an update and lets the worker go on;
        // without that release the worker would stay held.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (latch.IsHeld()) {
                frozen = !view->updatesEnabled();
                // What a timer may ask for meanwhile.
                view->Update();
                latch.Release();
                poll.stop();
            }
        });
        poll.start(5);
        Shown shown;
        ASSERT_TRUE(Calculate(dialog, shown));
        latch.Release();
        EXPECT_EQ(shown.title, "Results");
        Settle();
        // Events have been processed and an update was requested, yet the rebuild still waits
        // because the dialog exists.
        EXPECT_EQ(view->rebuilds, 0) << "none until the dialog's step is over";
    }
    EXPECT_TRUE(frozen);
    EXPECT_TRUE(view->updatesEnabled());
    Settle();
    // The update requested by the timer and the changes made by the calculation are merged into
    // one rebuild.
    EXPECT_EQ(view->rebuilds, 1);
}

} // namespace

