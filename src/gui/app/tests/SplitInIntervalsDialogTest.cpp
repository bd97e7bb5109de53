/*
 * Checks the dialog that cuts tasks into many pieces, at a fixed station interval or by a fixed
 * quantity. Most tests add tasks to the sample's road, run the dialog and compare the ranges or
 * quantities found there afterwards. Small splits go straight through, larger ones run under a
 * cancellable progress dialog, and beyond a maximum the dialog refuses and stays open. The
 * estimate of pieces decides between these, and the stored text of the document shows whether a
 * refused or cancelled split left anything behind.
 */
#include "ModalTestSupport.h"
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/SplitInIntervalsDialog.h"
#include "gui/framework/ProgressDialog.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <set>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::SplitInIntervalsDialog;

using Ranges = std::vector<std::pair<double, double>>;

class SplitInIntervalsDialogTest : public test::TaskDialogTest {
protected:
    // Gives the ranges in the order of TasksOn, with -1 for a station that is not set, so a
    // comparison covers the number of pieces, their ends and their order.
    Ranges RangesOn(const hl::domain::Location& location)
    {
        Ranges ranges;
        for (const Task* task : TasksOn(location)) {
            ranges.emplace_back(task->GetStartStation().value_or(-1.0), task->GetEndStation().value_or(-1.0));
        }
        return ranges;
    }
    std::vector<double> QuantitiesOn(const hl::domain::Location& location)
    {
        std::vector<double> quantities;
        for (const Task* task : TasksOn(location)) {
            quantities.push_back(task->GetQuantity().value_or(-1.0));
        }
        return quantities;
    }
    // Runs the dialog over the tasks, choosing stations or quantities of the value.
    bool Run(const hl::domain::TaskSet& tasks, bool stations, int value)
    {
        SplitInIntervalsDialog dialog(tasks, nullptr);
        // The choices are made while the dialog is open, and the click on OK ends it. The button
        // is chosen before the value because it decides which of the two boxes is enabled.
        return test::RunModal(dialog, [&dialog, stations, value] {
            (stations ? dialog.GetStationsButton() : dialog.GetQuantitiesButton())->setChecked(true);
            (stations ? dialog.GetIntervalBox() : dialog.GetQuantityBox())->setValue(value);
            dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click();
        });
    }
};

TEST_F(SplitInIntervalsDialogTest, TheStationGridCountsFromStationZero)
{
    // Cuts fall on multiples of 100 counted from station zero, not from the task's start: 130 to
    // 420 is cut at 200, 300 and 400. Between 210 and 290 there is no such multiple, so the task
    // stays whole. Where a start or an end lies on a multiple, no empty piece may appear.
    const struct {
        double from;
        double to;
        Ranges pieces;
    } cases[] = {
        {130.0, 420.0, {{130.0, 200.0}, {200.0, 300.0}, {300.0, 400.0}, {400.0, 420.0}}},
        {210.0, 290.0, {{210.0, 290.0}}},
        {200.0, 450.0, {{200.0, 300.0}, {300.0, 400.0}, {400.0, 450.0}}},
        {0.0, 200.0, {{0.0, 100.0}, {100.0, 200.0}}},
    };
    for (const auto& entry : cases) {
        Task* task = AddTask("Cut", *Sample().rock, *Sample().road, entry.from, entry.to);
        ASSERT_TRUE(Run({task}, true, 100));
        EXPECT_EQ(RangesOn(*Sample().road), entry.pieces) << entry.from;
        // The name of the undo step is checked only where something was cut.
        if (entry.pieces.size() > 1) {
            EXPECT_EQ(LastStep(), "Split Tasks in Intervals");
        }
        // Pieces share their name, so a set of ids tells whether they are distinct: a repeated id
        // would make it smaller than the number of pieces.
        std::set<int> ids;
        for (const Task* piece : TasksOn(*Sample().road)) {
            EXPECT_EQ(piece->name(), "Cut");
            ids.insert(piece->id());
        }
        EXPECT_EQ(ids.size(), entry.pieces.size()) << "a running id each";
        // The next round looks at everything on the road, so this round's pieces have to go first.
        m_document.Edit(QStringLiteral("Clear"), [this] {
            for (Task* piece : TasksOn(*Sample().road)) {
                piece->Destroy();
            }
        });
    }
}

TEST_F(SplitInIntervalsDialogTest, FixedQuantitiesLeaveTheRestLastAndNoEmptyPiece)
{
    // At 1 per metre the end station is also the quantity: 250 gives 100, 100 and a rest of 50. An
    // exact 200 gives two pieces and no third of zero, and 60 is less than one portion and stays
    // whole.
    const struct {
        double to;
        std::vector<double> pieces;
    } cases[] = {
        {250.0, {100.0, 100.0, 50.0}},
        {200.0, {100.0, 100.0}},
        {100.0, {100.0}},
        {60.0, {60.0}},
    };
    for (const auto& entry : cases) {
        Task* task = AddTask("Cut", *Sample().rock, *Sample().road, 0.0, entry.to);
        ASSERT_TRUE(Run({task}, false, 100));
        const std::vector<double> quantities = QuantitiesOn(*Sample().road);
        ASSERT_EQ(quantities.size(), entry.pieces.size()) << entry.to;
        for (std::size_t i = 0; i < quantities.size(); ++i) {
            EXPECT_NEAR(quantities[i], entry.pieces[i], 1e-9) << entry.to;
        }
        m_document.Edit(QStringLiteral("Clear"), [this] {
            for (Task* piece : TasksOn(*Sample().road)) {
                piece->Destroy();
            }
        });
    }
}

TEST_F(SplitInIntervalsDialogTest, FixedQuantitiesNeedOneUnitForAllTasks)
{
    Task* rock = AddTask("Rock", *Sample().rock, *Sample().road, 0.0, 100.0);
    Task* fill = AddTask("Fill", *Sample().fill, *Sample().road, 100.0, 200.0);
    // A fixed quantity has to mean the same for all tasks, so the choice depends on whether their
    // materials share a unit. The shared unit becomes the suffix of the box.
    SplitInIntervalsDialog common({rock, fill}, nullptr);
    EXPECT_TRUE(common.GetQuantitiesButton()->isEnabled()) << "both in m3";
    EXPECT_EQ(common.GetQuantityBox()->suffix(), " m3");
    EXPECT_EQ(common.GetIntervalBox()->suffix(), " m");
    EXPECT_TRUE(common.GetStationsButton()->isChecked());
    EXPECT_FALSE(common.GetQuantityBox()->isEnabled());
    // The two ways exclude each other, and the box of the one not chosen is disabled.
    common.GetQuantitiesButton()->setChecked(true);
    EXPECT_TRUE(common.GetQuantityBox()->isEnabled());
    EXPECT_FALSE(common.GetIntervalBox()->isEnabled());
    test::SaveScreenshot(common, QStringLiteral("SplitInIntervalsDialog"));

    m_document.Edit(QStringLiteral("Unit"), [this] { Sample().fill->SetProperty("unit", std::string("t")); });
    // Built after the unit has changed, so it meets t and m3 side by side: the choice is off and
    // the box has no unit to show.
    SplitInIntervalsDialog mixed({rock, fill}, nullptr);
    EXPECT_FALSE(mixed.GetQuantitiesButton()->isEnabled());
    EXPECT_TRUE(mixed.GetQuantityBox()->suffix().isEmpty());
}

TEST_F(SplitInIntervalsDialogTest, TooManyPiecesAreRefusedWithAMessage)
{
    // 200000 m at an interval of 1 m would make 200000 pieces.
    Task* task = AddTask("Long", *Sample().rock, *Sample().road, 0.0, 200000.0);
    const std::string before = GetStoredText();
    SplitInIntervalsDialog dialog({task}, nullptr);
    dialog.GetIntervalBox()->setValue(1);
    EXPECT_GT(dialog.EstimatePieces(), SplitInIntervalsDialog::MaximumPieces);
    QString message;
    // Armed before accept, which shows the message box and comes back only after it has been
    // answered.
    test::PressInNextMessageBox(QStringLiteral("OK"), &message);
    dialog.accept();
    // Looking for the leading digits alone passes with or without a thousands separator.
    EXPECT_TRUE(message.contains("200") && message.contains("100"));
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays for another choice";
    EXPECT_EQ(GetStoredText(), before);
}

TEST_F(SplitInIntervalsDialogTest, ALargeSplitRunsUnderProgressAndItsCancelUndoesIt)
{
    hl::domain::TaskSet tasks;
    for (int i = 0; i < 3; ++i) {
        // The tasks lie end to end, 500 m each, so an interval of 1 m makes 1500 pieces in all.
        tasks.insert(AddTask("Piece", *Sample().rock, *Sample().road, 500.0 * i, 500.0 * (i + 1)));
    }
    const std::string before = GetStoredText();
    {
        SplitInIntervalsDialog dialog(tasks, nullptr);
        dialog.GetIntervalBox()->setValue(1);
        // Below this threshold no progress dialog would come up and there would be nothing to
        // cancel.
        ASSERT_GT(dialog.EstimatePieces(), SplitInIntervalsDialog::ProgressPieces);
        // After the first task is cut, the user cancels.
        test::WorkerLatch latch(2);
        test::ProgressCanceller canceller(latch);
        // The cancel leaves accept as an exception, so the dialog does not count the split as
        // done.
        EXPECT_THROW(dialog.accept(), hl::utils::UserCancelledException);
        latch.Release();
        EXPECT_TRUE(canceller.cancelled);
        EXPECT_EQ(TasksOn(*Sample().road).size(), 3U) << "the cut task is whole again";
    }
    // Comparing the whole stored text also finds traces that the number of tasks would not show.
    EXPECT_EQ(GetStoredText(), before);

    // The same task objects are used again, which shows that they came through the cancelled run
    // and can still be split.
    ASSERT_TRUE(Run(tasks, true, 1));
    EXPECT_EQ(TasksOn(*Sample().road).size(), 1500U);
    EXPECT_EQ(LastStep(), "Split Tasks in Intervals");
}

} // namespace
