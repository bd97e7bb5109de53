/*
 * Feeds dialogs and editable tables text that cannot be read or lies out of range, and checks that
 * each refusal leaves the project or working week as it was. A refusal shows up as an exception
 * thrown out of the OK click and caught by MessageOf, as a signal and last reason on the shared
 * InputRefusals instance, or as a message box text. TypeIntoDialogCell drives the cell editors and
 * tells a refused text from a taken one by whether the editor is still open. Most tests take a
 * count, a stored text or a cell value first and compare it after the refusals, and several end
 * with readable input to show that the same path then works.
 */
#include "ModalTestSupport.h"
#include "PanelEditing.h"
#include "PanelTestHost.h"
#include "TaskDialogTestSupport.h"

#include "gui/dialogs/DependencyCreatorDialog.h"
#include "gui/dialogs/HaulCalculationDialog.h"
#include "gui/dialogs/SplitByPercentageDialog.h"
#include "gui/dialogs/SplitByStationDialog.h"
#include "gui/dialogs/SplitInIntervalsDialog.h"
#include "gui/dialogs/WorkTimesWidget.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/framework/InputRefusal.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/ResourceWidget.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include "date/WorkWeekGenerator.h"
#include "domain/Dependency.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "serialization/ObjectFactory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::InputRefusals;

// Types the text into the cell's own editor and presses Return, as a user
// does; whether the editor is still open afterwards.
bool TypeIntoDialogCell(QAbstractItemView& view, const QModelIndex& index, const QString& text)
{
    // The cell has to be current and in editing before the search below, because the editor only
    // becomes a child of the viewport once edit() has opened it.
    view.setCurrentIndex(index);
    view.edit(index);
    QWidget* editor = nullptr;
    // Only direct children are searched, so the line inside a combo box or a composite editor is
    // not mistaken for the editor itself. Hidden children are passed over, as an editor closed
    // earlier may still await its deletion.
    for (QWidget* child : view.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            editor = child;
        }
    }
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here and the function then leaves by hand before the null pointer is used.
    EXPECT_NE(editor, nullptr);
    if (editor == nullptr) {
        return false;
    }
    // The text goes into a line edit, which can be the editor itself, the line of an editable
    // combo box, or a child of a composite editor. A combo box that is not editable has no line
    // and fails the check below.
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) {
        auto* combo = qobject_cast<QComboBox*>(editor);
        line = combo ? combo->lineEdit() : editor->findChild<QLineEdit*>();
    }
    EXPECT_NE(line, nullptr);
    if (line == nullptr) {
        return false;
    }
    // The whole content is replaced, so the old value needs no selecting or deleting first.
    line->setText(text);
    // A closed editor may be deleted while the events run, so it is watched through a QPointer,
    // which turns null then. The raw pointer is not used after the key click.
    const QPointer<QWidget> guarded(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // An editor that is gone and one that is merely hidden both count as closed, which means that
    // the text was taken.
    const bool open = guarded && guarded->isVisible();
    // Escape drops the refused text, so the next call starts without an editor left open. The
    // result was read before this and still reports the refusal.
    if (open && guarded) {
        QTest::keyClick(guarded, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
    return open;
}

class RefusedDialogInputTest : public test::TaskDialogTest {
protected:
    // Adds up successors only, so a link is not counted a second time from its other end.
    std::size_t CountDependencies()
    {
        std::size_t count = 0;
        for (const Task* task : Project().GetTasks(true)) {
            count += task->successors().size();
        }
        return count;
    }

    std::size_t CountHauls()
    {
        std::size_t count = 0;
        for (const Task* task : Project().GetTasks(true)) {
            count += task->GetOutgoingHauls().size();
        }
        return count;
    }

    // An empty result means that the action ended without a gui exception. Exceptions of other
    // types are not caught here and fail the test.
    static QString MessageOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const hl::gui::Exception& refused) {
            return refused.GetMessage();
        }
        return {};
    }
};

TEST_F(RefusedDialogInputTest, HaulCalculationRunsOnNoRefusedSettingAndNamesTheField)
{
    AddTask("Fill", *Sample().fill, *Sample().road, 0.0, 400.0, 20.0);
    AddTask("Cut", *Sample().rock, *Sample().road, 400.0, 500.0, 10.0);
    const std::string before = GetStoredText();
    const std::size_t hauls = CountHauls();
    struct Case {
        const char* resolution;
        const char* maximum;
        const char* message;
    };
    // The first three cases stop at the resolution. The others give a readable 50 m there, so that
    // the check gets as far as the maximum distance.
    const std::vector<Case> cases = {
        {"abc", "", "Station resolution: 'abc' is not a number"},
        {"0 m", "", "Station resolution: '0 m' is not more than 0"},
        {"5 kg", "", "Station resolution: '5 kg' is not a length in m"},
        {"50 m", "-5 km", "Maximum haul distance: '-5 km' is not more than 0; leave the field empty for no limit"},
        {"50 m", "abc", "Maximum haul distance: 'abc' is not a number"},
        {"50 m", "nan", "Maximum haul distance: 'nan' is not a number"},
        {"50 m", "3 h", "Maximum haul distance: '3 h' is not a length in m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new dialog for each case keeps the text of one case out of the next.
        hl::gui::HaulCalculationDialog dialog(nullptr);
        Type(*dialog.GetStationResolutionEdit(), QString::fromUtf8(c.resolution));
        Type(*dialog.GetMaximumHaulDistanceEdit(), QString::fromUtf8(c.maximum));
        // The spy starts after the typing, so the single refusal counted below is the one raised
        // by the click.
        QSignalSpy refusals(&InputRefusals::GetInstance(), &InputRefusals::Refused);
        const QString message
            = MessageOf([&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); });
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(refusals.count(), 1);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_EQ(CountHauls(), hauls) << "nothing was calculated";
        // In the cases with a bad maximum the resolution of 50 m is readable, yet the project
        // keeps 20: one refused field must keep the other from being stored too.
        EXPECT_EQ(Project().stationResolution(), 20.0);
        EXPECT_FALSE(Project().maximumHaulDistance()) << "no limit stays no limit";
    }
    EXPECT_EQ(GetStoredText(), before);
}

TEST_F(RefusedDialogInputTest, ADelayThatDoesNotReadCreatesNoDependency)
{
    AddTask("First", *Sample().rock, *Sample().road, 0.0, 100.0);
    AddTask("Second", *Sample().fill, *Sample().road, 100.0, 200.0);
    const std::size_t before = CountDependencies();
    // These fail in different ways: no number at all, a number whose hours pass the range of a
    // double once turned into seconds (1e308 times 3600), a unit in the wrong case, and text left
    // over after a readable part.
    for (const char* delay : {"abc", "1e308h", "3 H", "2 d xyz"}) {
        SCOPED_TRACE(delay);
        hl::gui::DependencyCreatorDialog dialog(nullptr);
        dialog.GetPredecessorBox()->SetCurrentObject(Sample().rock);
        dialog.GetSuccessorBox()->SetCurrentObject(Sample().fill);
        // There must be something to link, or an unchanged number of dependencies would prove
        // nothing.
        ASSERT_GT(dialog.GetCount(), 0);
        dialog.GetDelayEdit()->setText(QString::fromUtf8(delay));
        const QString message
            = MessageOf([&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); });
        EXPECT_EQ(message, QStringLiteral("Delay: '%1' is not a duration").arg(delay));
        EXPECT_EQ(CountDependencies(), before);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // A delay that reads makes the links with it.
    hl::gui::DependencyCreatorDialog dialog(nullptr);
    dialog.GetPredecessorBox()->SetCurrentObject(Sample().rock);
    dialog.GetSuccessorBox()->SetCurrentObject(Sample().fill);
    dialog.GetDelayEdit()->setText(QStringLiteral("4 h"));
    EXPECT_TRUE(test::RunModal(dialog, [&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }));
    EXPECT_GT(CountDependencies(), before);
    // The loop visits each successor link in the project, not just the new ones, so a link made by
    // the setup with another delay would fail here as well.
    for (const Task* task : Project().GetTasks(true)) {
        for (const hl::domain::Dependency* link : task->successors()) {
            EXPECT_EQ(link->delay(), hl::date::TimeDuration::FromHours(4.0));
        }
    }
}

TEST_F(RefusedDialogInputTest, SplitByPercentageRefusesUnreadableAndWholeShares)
{
    // Refusal has two stages here. Text that is no percentage is stopped in the cell editor, while
    // a readable share outside 0% to 100% is taken by the cell and stopped by OK.
    Task* task = AddTask("Cut", *Sample().rock, *Sample().road, 0.0, 120.0);
    const std::string before = GetStoredText();
    hl::gui::SplitByPercentageDialog dialog({task}, nullptr);
    dialog.resize(600, 300);
    // The dialog has to be shown, because TypeIntoDialogCell accepts only a visible editor.
    dialog.show();
    hl::gui::TableWidget& table = *dialog.GetTable();
    const QModelIndex share = table.GetModel()->index(0, hl::gui::SplitByPercentageDialog::PercentageColumn);
    for (const char* text : {"nan%", "lots", "1e999%"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TypeIntoDialogCell(table, share, QString::fromUtf8(text))) << "the editor stays open";
        // Shares are kept as fractions, so the untouched cell reads 0.5 for 50%, and 150% below
        // becomes 1.5.
        EXPECT_EQ(NumberOf(table.GetData(0, hl::gui::SplitByPercentageDialog::PercentageColumn)), 0.5);
        EXPECT_TRUE(InputRefusals::GetInstance().GetLastReason().contains("is not a percentage"));
    }
    EXPECT_FALSE(TypeIntoDialogCell(table, share, QStringLiteral("150%")));
    EXPECT_EQ(NumberOf(table.GetData(0, hl::gui::SplitByPercentageDialog::PercentageColumn)), 1.5);
    EXPECT_EQ(MessageOf([&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }),
        QStringLiteral("Cut: 150% is not from 0% to 100%"));
    EXPECT_EQ(GetStoredText(), before) << "nothing was split";
    // The same dialog goes on after its refusal: 25% replaces the 150%, and OK then runs the split
    // as one named step.
    EXPECT_FALSE(TypeIntoDialogCell(table, share, QStringLiteral("25%")));
    EXPECT_TRUE(test::RunModal(dialog, [&dialog] { dialog.GetButtonBox()->button(QDialogButtonBox::Ok)->click(); }));
    EXPECT_EQ(LastStep(), "Split quantities by percentage");
}

TEST_F(RefusedDialogInputTest, SplitByStationCutsNothingAtAStationThatDoesNotRead)
{
    Task* cut = AddTask("Cut", *Sample().rock, *Sample().road, 100.0, 500.0, 10.0);
    const std::string before = GetStoredText();
    hl::gui::SplitByStationDialog dialog(hl::domain::TaskSet {cut}, nullptr);
    dialog.resize(700, 300);
    dialog.show();
    QPushButton* ok = dialog.GetButtonBox()->button(QDialogButtonBox::Ok);
    for (const char* text : {"abc", "nan", "5 kg"}) {
        SCOPED_TRACE(text);
        // Unreadable text already disables OK while it is typed, so this dialog needs no exception
        // from the click.
        Type(*dialog.GetStationEdit(), QString::fromUtf8(text));
        EXPECT_FALSE(ok->isEnabled()) << "nothing can run on it";
        QSignalSpy refusals(&InputRefusals::GetInstance(), &InputRefusals::Refused);
        // The refusal is reported when editing ends, not at each change of the text. The signal is
        // emitted by hand in place of Return or a loss of focus, and the spy set up just before
        // sees only this report.
        Q_EMIT dialog.GetStationEdit()->findChild<QLineEdit*>()->editingFinished();
        ASSERT_EQ(refusals.count(), 1);
        EXPECT_TRUE(refusals[0][0].toString().startsWith("Station: '")) << refusals[0][0].toString().toStdString();
    }
    // A cut typed into its cell that does not read leaves the row's cells.
    Type(*dialog.GetStationEdit(), QStringLiteral("200 m"));
    // The 200 m typed above lies within the task's 100 to 500, so the row holds a real cut whose
    // cells can be compared after a refusal.
    QTreeWidgetItem* row = dialog.FindTaskRow(*cut);
    ASSERT_NE(row, nullptr);
    const QVariant station = row->data(hl::gui::SplitByStationDialog::StationColumn, Qt::EditRole);
    const QVariant left = row->data(hl::gui::SplitByStationDialog::LeftColumn, Qt::EditRole);
    // Makes the station cell the tree's current index, which the loop hands to TypeIntoDialogCell.
    dialog.GetTree()->setCurrentItem(row, hl::gui::SplitByStationDialog::StationColumn);
    // 1e999 looks like a number but is beyond the range of a double, which ends near 1.8e308, so
    // it is refused like plain text.
    for (const char* text : {"abc", "1e999 m"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TypeIntoDialogCell(*dialog.GetTree(), dialog.GetTree()->currentIndex(), QString::fromUtf8(text)));
        EXPECT_EQ(row->data(hl::gui::SplitByStationDialog::StationColumn, Qt::EditRole), station);
        EXPECT_EQ(row->data(hl::gui::SplitByStationDialog::LeftColumn, Qt::EditRole), left);
        EXPECT_TRUE(InputRefusals::GetInstance().GetLastReason().contains("is not a number"));
    }
    // Closing without OK must leave nothing behind either: the cut of 200 m existed in the dialog
    // only.
    dialog.reject();
    EXPECT_EQ(GetStoredText(), before);
}

TEST_F(RefusedDialogInputTest, SplitInIntervalsTakesNoCountBeyondItsRange)
{
    Task* cut = AddTask("Cut", *Sample().rock, *Sample().road, 100.0, 500.0, 10.0);
    hl::gui::SplitInIntervalsDialog dialog(hl::domain::TaskSet {cut}, nullptr);
    // Each spin box of the dialog is tried, so a box added later is held to the same limits.
    for (QSpinBox* box : dialog.findChildren<QSpinBox*>()) {
        const int before = box->value();
        box->setFocus();
        box->selectAll();
        // The typed number is larger than a 32-bit int can hold. The selection made before it lets
        // the keys replace the old value instead of extending it.
        QTest::keyClicks(box, QStringLiteral("99999999999"));
        EXPECT_LE(box->value(), box->maximum());
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("-5"));
        // Only a lower limit is checked, since a spin box may ignore the minus sign and read 5.
        EXPECT_GE(box->value(), 1) << before;
    }
}

TEST_F(RefusedDialogInputTest, AProductionRateThatDoesNotReadKeepsTheRate)
{
    hl::domain::Resource* loader = nullptr;
    hl::domain::Material* rock = Sample().rock;
    m_document.Edit(QStringLiteral("Resource"), [&] {
        loader = hl::serialization::Create<hl::domain::Resource>(&Project());
        loader->SetName("Loader");
        // The rate is stored per second, so 10 per hour is 10 / 3600.
        loader->SetProductionRate(*rock, 10.0 / 3600.0);
    });
    test::PanelTestHost host;
    auto& rates = host.AddPanel<hl::gui::ResourceWidget>(*loader);
    host.resize(600, 300);
    host.show();
    QCoreApplication::processEvents();
    ASSERT_GE(rates.GetRowCount(), 1);
    // Row 0 is the rock's row and column 1 holds its rate.
    const QModelIndex rate = rates.GetModel()->index(0, 1);
    // The last text contains a digit but is still no number, so the reader must not pick the 1 out
    // of it.
    for (const char* text : {"abc", "nan", "Task 1"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TypeIntoDialogCell(rates, rate, QString::fromUtf8(text)));
        QCoreApplication::processEvents();
        EXPECT_NEAR(loader->GetProductionRate(*rock), 10.0 / 3600.0, 1e-12) << "the rate and its row stay";
        EXPECT_TRUE(InputRefusals::GetInstance().GetLastReason().contains("is not a number"));
    }
    // An emptied rate is no rate of 1 per hour either.
    TypeIntoDialogCell(rates, rate, QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(test::TakeMessageBoxTexts(),
        std::vector<QString> {"Production rate is needed: enter 0 or delete the row to remove it"});
    EXPECT_NEAR(loader->GetProductionRate(*rock), 10.0 / 3600.0, 1e-12);
    EXPECT_FALSE(TypeIntoDialogCell(rates, rate, QStringLiteral("36 m3/h")));
    QCoreApplication::processEvents();
    // 36 per hour divided by 3600 seconds gives 0.01 per second.
    EXPECT_NEAR(loader->GetProductionRate(*rock), 0.01, 1e-12);
}

TEST_F(RefusedDialogInputTest, TimesOfDayThatOverflowNeverEndTheProgram)
{
    hl::date::WorkWeekGenerator week;
    // Times of day are seconds since midnight: the span runs from 28800 to 57600.
    week.AddWorkTimeSpan(hl::date::MON, 8 * 3600, 16 * 3600);
    hl::gui::WorkTimesWidget widget(week, nullptr);
    widget.SetDays({hl::date::MON});
    widget.resize(400, 240);
    widget.show();
    QCoreApplication::processEvents();
    hl::gui::KernelTableWidget& table = *widget.GetTable();
    // The edits below go to row 0, which holds the span with its start in column 0 and its end in
    // column 1.
    ASSERT_EQ(table.GetRowCount(), 2);
    // The long numbers overflow a 32-bit int as hours, as minutes and as hours before a colon. The
    // last two can be read as numbers but lie outside a day.
    for (const char* text : {"99999999999", "1:99999999999", "99999999999:00", "25", "-5"}) {
        SCOPED_TRACE(text);
        for (int column : {0, 1}) {
            // The inner check sits inside the outer one, so both an exception and a closed editor
            // fail the test.
            EXPECT_NO_THROW(EXPECT_TRUE(TypeIntoDialogCell(table, table.GetModel()->index(0, column), QString::fromUtf8(text))));
            EXPECT_TRUE(InputRefusals::GetInstance().GetLastReason().contains("is not a time of day"));
        }
        // The editor's own reader gives no time rather than throwing.
        hl::gui::TimeEdit edit;
        edit.setText(QString::fromUtf8(text));
        EXPECT_NO_THROW(edit.GetTime());
        EXPECT_FALSE(edit.ReadTime());
    }
    // Ten refused edits, five texts in two columns, must neither add a span nor drop the one
    // there.
    EXPECT_EQ(std::distance(week.GetWorkTimeSpans(hl::date::MON)->begin(), week.GetWorkTimeSpans(hl::date::MON)->end()), 1);
    // A span that ends before it starts is refused with a message.
    test::EditCell(table, 0, 1, QVariant::fromValue(hl::gui::TimeItem {hl::date::TimeDuration::FromSeconds(6 * 3600)}));
    QCoreApplication::processEvents();
    const std::vector<QString> messages = test::TakeMessageBoxTexts();
    // Stops the test here if no text came, as the next line reads the first one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("ends before it starts")) << messages[0].toStdString();
    const auto spans = week.GetWorkTimeSpans(hl::date::MON);
    ASSERT_TRUE(spans);
    ASSERT_EQ(std::distance(spans->begin(), spans->end()), 1);
    // The refused end must not leave a half-changed span: both limits are still those set at the
    // start.
    EXPECT_EQ(spans->begin()->lower(), 8 * 3600);
    EXPECT_EQ(spans->begin()->upper(), 16 * 3600);
}

} // namespace
