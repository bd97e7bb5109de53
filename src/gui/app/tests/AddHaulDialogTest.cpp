/*
 * Checks how the haul dialog turns a cut and a fill task into a haul, and when it refuses to. The
 * fixture builds a document with one task of each kind on the same road, and the tests open
 * dialogs on them, type into the editors and read back values, messages and the state of the OK
 * button. Messages and that button are read after Update(), while accepting and cancelling are
 * judged by the undo count and the cut's outgoing hauls.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ModalTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/framework/Exception.h"
#include "gui/graphics/AddHaulDialog.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::domain::Task;
using hl::gui::AddHaulDialog;
using hl::gui::NumberEdit;

class AddHaulDialogTest : public ::testing::Test {
protected:
    // The comma expression runs the application setup and then yields true, which lets the setup
    // run in the initializer list, before m_document is built.
    AddHaulDialogTest()
        : m_applicationReady((test::EnsureShellTestApplication(), true))
    {
        m_document.Edit(QStringLiteral("Tasks"), [this] {
            const auto& sample = m_document.GetSample();
            // 500 units of road at 10.0 give the cut 5000, and the fill's 400 units give it 4000,
            // so the fill is the side that limits a haul between them.
            m_cut = hl::domain::test::AddSampleTask(Project(), *sample.rock, *sample.road, 0.0, 500.0, 10.0);
            m_fill = hl::domain::test::AddSampleTask(Project(), *sample.fill, *sample.road, 600.0, 1000.0, 10.0);
        });
    }
    // Google Test calls this before the fixture's members are destroyed, so m_document still
    // exists while the contexts are removed.
    void TearDown() override { test::RemoveTestContexts(); }

    hl::domain::Project& Project() { return m_document.GetProject(); }

    // Types the text into the editor as the user would.
    static void Type(NumberEdit& edit, const QString& text)
    {
        QLineEdit* line = edit.findChild<QLineEdit*>();
        // insert() replaces the selection, so the old text goes in the same step and an empty text
        // leaves the field blank.
        line->selectAll();
        line->insert(text);
    }

    // Compares the whole text and the severity, so a warning with the right words does not pass
    // for an error. Further messages in the dialog do not matter.
    static bool HasMessage(const AddHaulDialog& dialog, const QString& text, bool error)
    {
        for (const auto& [shown, isError] : dialog.GetMessages()) {
            if (shown == text && isError == error) {
                return true;
            }
        }
        return false;
    }

    static bool OkEnabled(const AddHaulDialog& dialog)
    {
        return dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->isEnabled();
    }

    // Reads the name at the head of the history, which right after accept() must be the step the
    // dialog made.
    QString LastStep()
    {
        return QString::fromStdString(
            m_document.GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName());
    }

    // Has to stay declared before m_document: members are initialised in declaration order,
    // whatever the initializer list says.
    bool m_applicationReady;
    test::SampleViewDocument m_document;
    // Both tasks are set by the constructor's edit, and the fixture never deletes them.
    Task* m_cut = nullptr;
    Task* m_fill = nullptr;
};

TEST_F(AddHaulDialogTest, ASelectionFillsBothSidesWithTheSmallerAvailableAmount)
{
    // The fill is named first, yet the cut must end up as the source: the order in the selection
    // does not decide the sides.
    AddHaulDialog dialog(hl::gui::ObjectSet {m_fill, m_cut}, nullptr);
    EXPECT_EQ(dialog.GetSourceTaskBox()->GetCurrentObject(), m_cut);
    EXPECT_EQ(dialog.GetDestinationTaskBox()->GetCurrentObject(), m_fill);
    ASSERT_TRUE(dialog.GetSourceAmountEdit()->GetValue());
    EXPECT_DOUBLE_EQ(*dialog.GetSourceAmountEdit()->GetValue(), 4000.0) << "the fill takes 4000 of 5000";
    EXPECT_DOUBLE_EQ(*dialog.GetDestinationAmountEdit()->GetValue(), 4000.0);
    // Station editors are indexed 0 for start, 1 for center and 2 for end. The fill's center is
    // halfway between 600 and 1000, which is 800.
    EXPECT_DOUBLE_EQ(*dialog.GetSourceStationEdit(0)->GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(*dialog.GetSourceStationEdit(2)->GetValue(), 500.0);
    EXPECT_DOUBLE_EQ(*dialog.GetDestinationStationEdit(1)->GetValue(), 800.0);
    dialog.Update();
    EXPECT_TRUE(dialog.GetDistance().has_value());
    EXPECT_FALSE(dialog.GetDistanceLabel()->text().isEmpty());
    EXPECT_TRUE(OkEnabled(dialog));
}

TEST_F(AddHaulDialogTest, AmountsFollowEachOtherByTheFactorWithoutEcho)
{
    m_document.Edit(QStringLiteral("Factor"), [this] {
        // With a factor of 0.8 a source amount of 100 fills 80, and a destination amount of 40
        // needs 40 / 0.8 = 50 from the source.
        m_document.GetSample().fill->AddOrUpdateSource(*m_document.GetSample().rock, 0.8);
    });
    AddHaulDialog dialog(m_cut, m_fill, nullptr);
    Type(*dialog.GetSourceAmountEdit(), QStringLiteral("100"));
    ASSERT_TRUE(dialog.GetDestinationAmountEdit()->GetValue());
    EXPECT_DOUBLE_EQ(*dialog.GetDestinationAmountEdit()->GetValue(), 80.0);
    // Compares the text and not the value: an echo of 80 / 0.8 would give 100 again, and only a
    // rewritten text could show that it happened.
    EXPECT_EQ(dialog.GetSourceAmountEdit()->findChild<QLineEdit*>()->text(), QStringLiteral("100"))
        << "no echo back";
    Type(*dialog.GetDestinationAmountEdit(), QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(*dialog.GetSourceAmountEdit()->GetValue(), 50.0);
    EXPECT_EQ(dialog.GetDestinationAmountEdit()->findChild<QLineEdit*>()->text(), QStringLiteral("40"));

    m_document.Edit(QStringLiteral("No factor"), [this] {
        m_document.GetSample().fill->AddOrUpdateSource(*m_document.GetSample().rock, 0.0);
    });
    AddHaulDialog zero(m_cut, m_fill, nullptr);
    // Working back from the destination divides by the factor, so 40 with a factor of 0 has no
    // finite source amount and the other field must stay empty.
    Type(*zero.GetDestinationAmountEdit(), QStringLiteral("40"));
    EXPECT_FALSE(zero.GetSourceAmountEdit()->GetValue().has_value()) << "empty, not infinite";
}

TEST_F(AddHaulDialogTest, StationsAndTimesAreChecked)
{
    AddHaulDialog dialog(m_cut, m_fill, nullptr);
    const struct {
        int index;
        QString text;
        QString message;
    } cases[] = {
        {0, QStringLiteral("1000"), QStringLiteral("Center station cannot be less than start station")},
        {1, QString(), QStringLiteral("Station cannot be empty")},
        {1, QStringLiteral("1001"), QStringLiteral("Center station cannot be greater than end station")},
    };
    for (const auto& entry : cases) {
        // Each case gets a fresh dialog, so the destination starts from 600, 800 and 1000 again. A
        // start of 1000 then lies past the center of 800, and a center of 1001 lies just past the
        // end of 1000.
        AddHaulDialog edited(m_cut, m_fill, nullptr);
        Type(*edited.GetDestinationStationEdit(entry.index), entry.text);
        edited.Update();
        EXPECT_TRUE(HasMessage(edited, entry.message, true)) << entry.message.toStdString();
        EXPECT_FALSE(OkEnabled(edited));
    }
    AddHaulDialog equal(m_cut, m_fill, nullptr);
    // With all three at 600 the center breaks neither of its own limits, so what remains is the
    // rule that start and end must differ.
    Type(*equal.GetDestinationStationEdit(0), QStringLiteral("600"));
    Type(*equal.GetDestinationStationEdit(1), QStringLiteral("600"));
    Type(*equal.GetDestinationStationEdit(2), QStringLiteral("600"));
    equal.Update();
    EXPECT_TRUE(HasMessage(equal, QStringLiteral("Start station cannot be greater than or equal to end station"), true));
    AddHaulDialog center(m_cut, m_fill, nullptr);
    Type(*center.GetDestinationStationEdit(1), QStringLiteral("600"));
    center.Update();
    EXPECT_TRUE(OkEnabled(center)) << "a centre at the start is fine";

    // This dialog was left untouched by the station cases. The finish is one second before the
    // start, the smallest step that Date is given here.
    dialog.GetStartTimeEdit()->SetDate(Date(2024, 6, 3, 7));
    dialog.GetFinishTimeEdit()->SetDate(Date(2024, 6, 3, 6, 59, 59));
    dialog.Update();
    EXPECT_TRUE(HasMessage(dialog, QStringLiteral("Start time is later than finish time"), true));
    EXPECT_FALSE(OkEnabled(dialog));

    // 6000 is more than the cut's 5000, which is reported as a warning and not an error. The time
    // error is still present, so the screenshot shows both kinds.
    Type(*dialog.GetSourceAmountEdit(), QStringLiteral("6000"));
    dialog.Update();
    EXPECT_TRUE(HasMessage(dialog, QStringLiteral("Hauled source amount will exceed total amount"), false));
    test::SaveScreenshot(dialog, QStringLiteral("new-haul-warning-and-error"));
}

TEST_F(AddHaulDialogTest, OneTimeOnlyWarnsAndTheHaulGetsNeither)
{
    AddHaulDialog dialog(m_cut, m_fill, nullptr);
    dialog.GetStartTimeEdit()->SetDate(Date(2024, 6, 3, 7));
    dialog.Update();
    EXPECT_TRUE(HasMessage(dialog, QStringLiteral("Both dates are required or neither"), false));
    ASSERT_TRUE(OkEnabled(dialog));
    // Counts are compared with one taken just before, because the fixture's own edit comes earlier
    // in the same document.
    const int steps = m_document.GetUndoCount();
    dialog.accept();
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), QStringLiteral("New haul"));
    ASSERT_EQ(m_cut->GetOutgoingHauls().size(), 1U);
    const hl::domain::Haul* haul = m_cut->GetOutgoingHauls().front();
    // The start time that was typed is dropped too: with only one of the two given, the haul
    // stores neither.
    EXPECT_FALSE(haul->startTime().IsValid());
    EXPECT_FALSE(haul->finishTime().IsValid());
    EXPECT_EQ(haul->destination(), m_fill);
    EXPECT_DOUBLE_EQ(haul->quantity(), 4000.0);
    EXPECT_FALSE(haul->calculated());
    // The default of false makes a haul that lacks the property fail here.
    EXPECT_TRUE(haul->GetProperty<bool>("MassHaulView/visible", false));

    // One undo must take the whole haul away, so creating it and filling in its values belong to a
    // single step.
    m_document.GetDocument().Undo();
    EXPECT_TRUE(m_cut->GetOutgoingHauls().empty());
}

TEST_F(AddHaulDialogTest, AFieldThatDoesNotReadMakesNoHaulAndIsNamed)
{
    // The expected text is searched for within the message, so the last case can give only the end
    // of it.
    const struct {
        const char* field;
        std::function<void(AddHaulDialog&)> type;
        const char* message;
    } cases[] = {
        {"amount", [](AddHaulDialog& d) { Type(*d.GetSourceAmountEdit(), QString()); }, "Source: Amount: A number is needed"},
        {"source start", [](AddHaulDialog& d) { Type(*d.GetSourceStationEdit(0), QString()); },
            "Source: Start station: A number is needed"},
        {"destination end", [](AddHaulDialog& d) { Type(*d.GetDestinationStationEdit(2), QStringLiteral(".")); },
            "Destination: End station: '.' is not a number"},
        {"start time", [](AddHaulDialog& d) { d.GetStartTimeEdit()->setEditText(QStringLiteral("someday")); },
            "is not a date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        AddHaulDialog dialog(m_cut, m_fill, nullptr);
        c.type(dialog);
        const int steps = m_document.GetUndoCount();
        QString message;
        // If accept() does not throw, the message stays empty and the check below fails, so a
        // silent refusal is caught as well.
        try {
            dialog.accept();
        } catch (const hl::gui::Exception& refused) {
            message = refused.GetMessage();
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_EQ(m_document.GetUndoCount(), steps);
        EXPECT_TRUE(m_cut->GetOutgoingHauls().empty()) << "no haul of 0 at station 0";
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

TEST_F(AddHaulDialogTest, NoRouteIsAnError)
{
    Task* island = nullptr;
    m_document.Edit(QStringLiteral("Island"), [&] {
        // The new location gets a task but no link to the road, which leaves no way from the cut
        // to it.
        auto* location = hl::serialization::Create<hl::domain::Location>(
            static_cast<hl::domain::Object*>(Project().rootLocation()));
        location->SetName("Island");
        island = hl::domain::test::AddSampleTask(Project(), *m_document.GetSample().fill, *location, 0.0, 100.0);
    });
    AddHaulDialog dialog(m_cut, island, nullptr);
    ASSERT_EQ(dialog.GetDestinationTaskBox()->GetCurrentObject(), island);
    dialog.Update();
    EXPECT_TRUE(dialog.GetDistanceLabel()->text().isEmpty());
    EXPECT_TRUE(HasMessage(dialog, QStringLiteral("No route"), true));
    EXPECT_FALSE(OkEnabled(dialog));
}

TEST_F(AddHaulDialogTest, CancelCreatesNothing)
{
    AddHaulDialog dialog(m_cut, m_fill, nullptr);
    // Taken once the dialog is built, so the comparison covers showing and rejecting it.
    const int steps = m_document.GetUndoCount();
    EXPECT_FALSE(test::RunModal(dialog, [&dialog] { dialog.reject(); }));
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_TRUE(m_cut->GetOutgoingHauls().empty());
}

} // namespace
