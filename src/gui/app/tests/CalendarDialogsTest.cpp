/*
 * Tests the work times widget and the two dialogs that edit work weeks and calendar exceptions.
 * One fixture lets the widget edit a work week that it owns itself, so the tests fill the week,
 * call Show, act on the table or buttons and read the spans back from the same object. The other
 * hands a generator over to a dialog, which owns it from then on, and reads it through
 * GetGenerator. Refreshes may be queued, so events are processed between an action and its checks.
 * Generator ends are exclusive, while the finish edit shows the last day included.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "PanelEditing.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/dialogs/ExceptionGeneratorDialog.h"
#include "gui/dialogs/WorkTimesWidget.h"
#include "gui/dialogs/WorkWeekGeneratorDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/StandardItemModel.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Project.h"
#include "domain/tests/SampleProject.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::ExceptionGenerator;
using hl::date::WeekDay;
using hl::date::WorkWeekGenerator;
using hl::gui::KernelTableWidget;
using hl::gui::TimeItem;
using hl::gui::WorkTimesWidget;

// Span limits are plain seconds since midnight, so 8 * HOUR is 28800.
constexpr int HOUR = 3600;

QVariant Time(int hours, int minutes = 0)
{
    return QVariant::fromValue(TimeItem {hl::date::TimeDuration::FromSeconds(hours * HOUR + minutes * 60)});
}

// The rows of the table as "hh:mm-hh:mm", the entry row left out.
std::vector<std::string> Rows(const KernelTableWidget& table)
{
    std::vector<std::string> rows;
    // Comparing row + 1 leaves out the last row and also copes with a table that has no rows.
    // QTime wraps at midnight, so a span ending at 24:00 reads as 00:00 here, unlike in Spans.
    for (int row = 0; row + 1 < table.GetRowCount(); ++row) {
        const auto text = [&](int column) {
            const hl::date::TimeDuration time = table.GetData(row, column).value<TimeItem>().time;
            return QTime(0, 0).addSecs(static_cast<int>(time.GetTotalSeconds())).toString(QStringLiteral("hh:mm"));
        };
        rows.push_back((text(0) + QLatin1Char('-') + text(1)).toStdString());
    }
    return rows;
}

// A day's spans as "hh:mm-hh:mm" with 24:00 written out; "unset" without a
// span set.
std::string Spans(const hl::date::OptionalSpanSet& spans)
{
    if (!spans) {
        return "unset";
    }
    std::string text;
    for (const auto& span : *spans) {
        const auto hhmm = [](int s) { return QString::asprintf("%02d:%02d", s / HOUR, s % HOUR / 60).toStdString(); };
        text += (text.empty() ? "" : " ") + hhmm(span.lower()) + "-" + hhmm(span.upper());
    }
    return text;
}

// The work times widget over a work week, shown, with its days chosen.
class WorkTimesTest : public ::testing::Test {
protected:
    WorkTimesWidget& Show(std::set<WeekDay> days)
    {
        // The widget edits m_week in place. A second call replaces the previous widget, and
        // references from the earlier call end with it.
        m_widget = std::make_unique<WorkTimesWidget>(m_week, nullptr);
        m_widget->SetDays(days);
        m_widget->resize(400, 240);
        m_widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_widget.get()));
        QCoreApplication::processEvents();
        return *m_widget;
    }
    KernelTableWidget& Table() { return *m_widget->GetTable(); }
    // The entry row is the last one and moves down with each span added, so its index is asked for
    // anew unless a test needs the old one.
    int EntryRow() { return Table().GetRowCount() - 1; }

    test::SampleViewDocument m_document;
    // Declared before m_widget, so the week is destroyed after the widget that works on it.
    WorkWeekGenerator m_week;
    std::unique_ptr<WorkTimesWidget> m_widget;
};

TEST_F(WorkTimesTest, DaysWithEqualSpansShareRowsAndTakeANewSpanTogether)
{
    m_week.AddWorkTimeSpan(hl::date::MON, 8 * HOUR, 16 * HOUR);
    m_week.AddWorkTimeSpan(hl::date::TUE, 8 * HOUR, 16 * HOUR);
    Show({hl::date::MON, hl::date::TUE});
    EXPECT_EQ(Rows(Table()), std::vector<std::string> {"08:00-16:00"});
    EXPECT_TRUE(m_widget->GetWorkingButton()->isChecked());
    EXPECT_TRUE(Table().isEnabled());

    // The index is 1, below the single shared row. It is taken once, because the new span ends up
    // in this same row after both edits.
    const int entry = EntryRow();
    test::EditCell(Table(), entry, 0, Time(17));
    test::EditCell(Table(), entry, 1, Time(19));
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), "08:00-16:00 17:00-19:00");
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::TUE)), "08:00-16:00 17:00-19:00");
    EXPECT_EQ(Rows(Table()), (std::vector<std::string> {"08:00-16:00", "17:00-19:00"}));
    test::SaveScreenshot(*m_widget, QStringLiteral("WorkTimesWidget-two-days"));
}

TEST_F(WorkTimesTest, DifferentSpansShowOnlyTheEntryRowAndAnEntryReplacesBoth)
{
    m_week.AddWorkTimeSpan(hl::date::MON, 8 * HOUR, 16 * HOUR);
    m_week.AddWorkTimeSpan(hl::date::TUE, 7 * HOUR, 15 * HOUR);
    Show({hl::date::MON, hl::date::TUE});
    EXPECT_EQ(Table().GetRowCount(), 1);
    EXPECT_TRUE(m_widget->GetWorkingButton()->isChecked());

    test::EditCell(Table(), 0, 0, Time(6));
    test::EditCell(Table(), 0, 1, Time(12));
    // The entry replaces the differing spans instead of joining them: merged with 08:00-16:00,
    // Monday would read 06:00-16:00.
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), "06:00-12:00");
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::TUE)), "06:00-12:00");
}

TEST_F(WorkTimesTest, MixedStatesSetNoButtonAndDisableTheTable)
{
    // Only Monday gets a span. Tuesday has no entry, so the two days are in different states and
    // no button applies to both.
    m_week.AddWorkTimeSpan(hl::date::MON, 8 * HOUR, 16 * HOUR);
    Show({hl::date::MON, hl::date::TUE});
    EXPECT_FALSE(m_widget->GetUnsetButton()->isChecked());
    EXPECT_FALSE(m_widget->GetNonWorkingButton()->isChecked());
    EXPECT_FALSE(m_widget->GetWorkingButton()->isChecked());
    EXPECT_FALSE(Table().isEnabled());

    // A button sets the state of every edited day, also when it is set.
    m_widget->GetNonWorkingButton()->click();
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), "");
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::TUE)), "");
    EXPECT_TRUE(m_widget->GetNonWorkingButton()->isChecked());
    m_widget->GetWorkingButton()->click();
    // Choosing working time for a day without spans fills the whole day, from 0 to 86400 seconds.
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::TUE)), "00:00-24:00");
    EXPECT_TRUE(Table().isEnabled());
    m_widget->GetUnsetButton()->click();
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), "unset");
    EXPECT_FALSE(Table().isEnabled());
}

// Spans typed into the entry row of a day that worked 08:00-10:00 before.
TEST_F(WorkTimesTest, EntriesAreCompletedMergedAndClamped)
{
    struct Case {
        const char* name;
        QVariant start;
        QVariant finish;
        const char* stored;
        std::vector<std::string> shown;
    };
    // An invalid variant stands for an empty cell. A finish alone starts where the last span ends,
    // so 12:00 becomes 10:00-12:00 and merges with 08:00-10:00 into 08:00-12:00. A finish of 00:00
    // counts as 24:00, which is stored as such but shown as 00:00.
    const Case cases[] = {
        {"start only: one hour", Time(13), {}, "08:00-10:00 13:00-14:00", {"08:00-10:00", "13:00-14:00"}},
        {"finish only: after the last span", {}, Time(12), "08:00-12:00", {"08:00-12:00"}},
        {"midnight finish: end of the day", Time(22), Time(0), "08:00-10:00 22:00-24:00",
            {"08:00-10:00", "22:00-00:00"}},
        {"overlap merges", Time(9), Time(14), "08:00-14:00", {"08:00-14:00"}},
        {"reversed adds nothing", Time(12), Time(8), "08:00-10:00", {"08:00-10:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The week is shared by the cases, so Monday is cleared and given its one span again
        // before each of them.
        m_week.RemoveWorkTime(hl::date::MON);
        m_week.AddWorkTimeSpan(hl::date::MON, 8 * HOUR, 10 * HOUR);
        Show({hl::date::MON});
        const int entry = EntryRow();
        // Both cells of the entry row at once, as a paste writes them.
        Table().GetModel()->blockSignals(true);
        Table().SetData(entry, 0, c.start);
        Table().SetData(entry, 1, c.finish);
        Table().GetModel()->blockSignals(false);
        const int edited = c.start.isValid() ? 0 : 1;
        Q_EMIT Table().ItemChanged(entry, edited);
        QCoreApplication::processEvents();
        EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), c.stored);
        EXPECT_EQ(Rows(Table()), c.shown);
    }
}

TEST_F(WorkTimesTest, DeletingRowsRemovesTheirSpansAndTheLastLeavesTheDayUnset)
{
    m_week.AddWorkTimeSpan(hl::date::MON, 8 * HOUR, 10 * HOUR);
    m_week.AddWorkTimeSpan(hl::date::MON, 12 * HOUR, 14 * HOUR);
    Show({hl::date::MON});
    // The entry row goes with a span row: only that span is removed.
    Table().clearSelection();
    Table().Select(0, 0, 0, 0);
    Table().Select(EntryRow(), 0, EntryRow(), 0);
    Q_EMIT Table().DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), "12:00-14:00");
    EXPECT_EQ(Rows(Table()), std::vector<std::string> {"12:00-14:00"});

    // Removing the last span takes the day back to unset, not to an empty set, which would make it
    // a non-working day.
    test::SelectRows(Table(), {0});
    Q_EMIT Table().DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_EQ(Spans(m_week.GetWorkTimeSpans(hl::date::MON)), "unset");
}

TEST_F(WorkTimesTest, OnlyWorkWeeksAndExceptionsCanBeEdited)
{
    // The smallest generator that can be instantiated, of a type that is neither a work week nor
    // an exception. The widget's constructor must throw for it, so reaching FAIL means that it was
    // accepted.
    struct OtherGenerator : hl::date::Generator {
        std::unique_ptr<Generator> Clone() const override { return std::make_unique<OtherGenerator>(*this); }
        void Generate(hl::date::SecondSet&, std::int64_t, std::int64_t) const override {}
        bool IsEqual(const Generator&) const override { return false; }
    } other;
    try {
        WorkTimesWidget widget(other, nullptr);
        FAIL() << "an unknown generator was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknonwn generator type");
    }
}

// The dialogs over a project whose week starts on Monday.
class GeneratorDialogsTest : public ::testing::Test {
protected:
    GeneratorDialogsTest()
    {
        m_document.Edit(QStringLiteral("Week"), [this] {
            // Fixes the order of the weekday lists. The tests address days by row, with row 0 for
            // Monday and row 2 for Wednesday, which would shift with another first day.
            hl::domain::test::SetByName(m_document.GetProject(), "firstDayOfWeek", hl::date::MON);
        });
    }

    template <class Dialog>
    Dialog& Show(std::unique_ptr<hl::date::Generator> generator)
    {
        auto dialog = std::make_unique<Dialog>(std::move(generator), nullptr);
        // The typed reference is taken before the pointer moves into m_dialog, which knows only
        // QDialog. The object itself stays where it is, so the reference holds until the next Show
        // or the end of the test.
        Dialog& shown = *dialog;
        m_dialog = std::move(dialog);
        shown.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
        QCoreApplication::processEvents();
        return shown;
    }

    static std::unique_ptr<ExceptionGenerator> NewException(const Date& begin, int days)
    {
        auto exception = std::make_unique<ExceptionGenerator>();
        exception->SetName("New exception");
        exception->SetBegin(begin);
        Date end = begin;
        // The end is exclusive: May 6 and 7 days give May 13, which the dialog shows as a finish
        // of May 12. The days are added to a copy, as begin is const.
        exception->SetEnd(end.AddDays(days));
        return exception;
    }

    // Sets the date edit as the user does and lets the refresh run.
    static void SetDate(hl::gui::DateTimeEdit& edit, const QDate& day)
    {
        edit.SetQDate(day);
        QCoreApplication::processEvents();
    }

    test::SampleViewDocument m_document;
    std::unique_ptr<QDialog> m_dialog;
};

TEST_F(GeneratorDialogsTest, WorkWeekListsTheProjectsWeekAndEditsTheSelectedDays)
{
    auto& dialog = Show<hl::gui::WorkWeekGeneratorDialog>(std::make_unique<WorkWeekGenerator>());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Work Week Properties"));
    QListWidget& days = *dialog.GetDayList();
    std::vector<int> data;
    for (int row = 0; row < days.count(); ++row) {
        data.push_back(days.item(row)->data(Qt::UserRole).toInt());
    }
    // The data are weekday numbers with Sunday as 0, so a week starting on Monday ends in 0.
    EXPECT_EQ(data, (std::vector<int> {1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(days.item(0)->text(), hl::gui::GetWeekDayName(1));
    EXPECT_FALSE(dialog.GetWorkTimes()->isEnabled());

    days.item(0)->setSelected(true);
    days.item(1)->setSelected(true);
    EXPECT_TRUE(dialog.GetWorkTimes()->isEnabled());
    dialog.GetWorkTimes()->GetWorkingButton()->click();
    QCoreApplication::processEvents();
    KernelTableWidget& table = *dialog.GetWorkTimes()->GetTable();
    // The working button has filled both days with 00:00-24:00, and an entry of 07:00-15:00 would
    // merge into that. Deleting the row first makes the entry row the first one and leaves the new
    // span on its own.
    test::SelectRows(table, {0});
    Q_EMIT table.DeletePressed();
    QCoreApplication::processEvents();
    test::EditCell(table, 0, 0, Time(7));
    test::EditCell(table, 0, 1, Time(15));
    const auto& week = dynamic_cast<const WorkWeekGenerator&>(*dialog.GetGenerator());
    EXPECT_EQ(Spans(week.GetWorkTimeSpans(hl::date::MON)), "07:00-15:00");
    EXPECT_EQ(Spans(week.GetWorkTimeSpans(hl::date::TUE)), "07:00-15:00");
    EXPECT_EQ(Spans(week.GetWorkTimeSpans(hl::date::WED)), "unset");
    // Wednesday joins the selection only after its spans were checked, so the screenshot shows a
    // selection with days in different states.
    days.item(2)->setSelected(true);
    test::SaveScreenshot(dialog, QStringLiteral("WorkWeekGeneratorDialog"));
}

TEST_F(GeneratorDialogsTest, DatesKeepTheFinishAfterTheStart)
{
    auto week = std::make_unique<WorkWeekGenerator>();
    week->SetBegin(Date(2024, 5, 6));
    week->SetEnd(Date(2024, 5, 13));
    auto& dialog = Show<hl::gui::WorkWeekGeneratorDialog>(std::move(week));
    EXPECT_EQ(dialog.GetStartEdit()->GetQDate(), QDate(2024, 5, 6));
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2024, 5, 12));

    // A start after the finish: a one-day generator on the start.
    SetDate(*dialog.GetStartEdit(), QDate(2024, 5, 20));
    EXPECT_EQ(dialog.GetGenerator()->GetBegin(), Date(2024, 5, 20));
    EXPECT_EQ(dialog.GetGenerator()->GetEnd(), Date(2024, 5, 21));
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2024, 5, 20));

    // A finish before the start: the start moves to it.
    SetDate(*dialog.GetFinishEdit(), QDate(2024, 5, 1));
    EXPECT_EQ(dialog.GetGenerator()->GetBegin(), Date(2024, 5, 1));
    EXPECT_EQ(dialog.GetGenerator()->GetEnd(), Date(2024, 5, 2));
    EXPECT_EQ(dialog.GetStartEdit()->GetQDate(), QDate(2024, 5, 1));
    EXPECT_LT(dialog.GetGenerator()->GetBegin(), dialog.GetGenerator()->GetEnd());

    dialog.GetNameEdit()->setText(QStringLiteral("Summer"));
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
    // have the name taken over.
    Q_EMIT dialog.GetNameEdit()->editingFinished();
    // Ownership passes to the caller, and the dialog holds no generator afterwards. Anything else
    // to be read from it has to be read before this call.
    EXPECT_EQ(dialog.TakeGenerator()->GetName(), "Summer");
    EXPECT_EQ(dialog.GetGenerator(), nullptr);
}

TEST_F(GeneratorDialogsTest, ANewExceptionIsADailyHolidayOverItsDays)
{
    auto& dialog = Show<hl::gui::ExceptionGeneratorDialog>(NewException(Date(2024, 5, 6), 7));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exception Properties"));
    EXPECT_TRUE(dialog.GetRuleButton(0)->isChecked());
    EXPECT_EQ(dialog.GetRuleButton(0)->text(), QStringLiteral("Daily"));
    EXPECT_EQ(dialog.GetPages()->currentIndex(), 0);
    EXPECT_EQ(dialog.GetPages()->currentWidget()->findChild<QSpinBox*>(QStringLiteral("step"))->value(), 1);
    // A daily rule with step 1 from May 6 up to the exclusive end of May 13 occurs seven times,
    // the last time on May 12.
    EXPECT_EQ(dialog.GetOccurrencesBox()->value(), 7);
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2024, 5, 12));
    EXPECT_TRUE(dialog.GetWorkTimes()->GetNonWorkingButton()->isChecked());
    EXPECT_FALSE(dialog.GetWorkTimes()->GetTable()->isEnabled());
    test::SaveScreenshot(dialog, QStringLiteral("ExceptionGeneratorDialog"));
}

TEST_F(GeneratorDialogsTest, OccurrencesSetTheFinish)
{
    auto& dialog = Show<hl::gui::ExceptionGeneratorDialog>(NewException(Date(2024, 5, 6), 7));
    dialog.GetOccurrencesBox()->setValue(3);
    QCoreApplication::processEvents();
    // Three daily occurrences fall on May 6, 7 and 8, so the generator ends on May 9.
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2024, 5, 8));
    EXPECT_EQ(dialog.GetGenerator()->GetEnd(), Date(2024, 5, 9));

    // Weekly on Monday and Wednesday from a Monday: the third is the second Monday.
    dialog.GetRuleButton(1)->click();
    QCoreApplication::processEvents();
    auto* weekDays = dialog.GetPages()->widget(1)->findChild<QListWidget*>(QStringLiteral("weekdays"));
    ASSERT_NE(weekDays, nullptr);
    weekDays->item(0)->setCheckState(Qt::Checked);
    weekDays->item(2)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
    // The count has to be entered again: a weekly rule without a ticked day drops the box to 1,
    // and ticking days changes it once more. Three occurrences are then May 6, 8 and 13.
    dialog.GetOccurrencesBox()->setValue(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2024, 5, 13));
    EXPECT_EQ(dialog.GetOccurrencesBox()->value(), 3);
}

TEST_F(GeneratorDialogsTest, MonthlyOnTheLastFridayAndYearlyFromTheHeldDay)
{
    auto& dialog = Show<hl::gui::ExceptionGeneratorDialog>(NewException(Date(2024, 1, 1), 7));
    dialog.GetRuleButton(3)->click();
    QCoreApplication::processEvents();
    QWidget* page = dialog.GetPages()->widget(3);
    // The list index counts from 0 and the ordinal from 1, so index 4 is ordinal 5, which means
    // the last one and not the fifth. February 2024 has only four Fridays and still yields the
    // 23rd.
    page->findChild<QComboBox*>(QStringLiteral("ordinal"))->setCurrentIndex(4);
    auto* weekDay = page->findChild<QComboBox*>(QStringLiteral("weekday"));
    // The row is found through the weekday stored with it, so the test does not depend on the
    // order of the list.
    weekDay->setCurrentIndex(weekDay->findData(static_cast<int>(hl::date::FRI)));
    QCoreApplication::processEvents();
    dialog.GetOccurrencesBox()->setValue(3);
    QCoreApplication::processEvents();
    const auto& exception = dynamic_cast<const ExceptionGenerator&>(*dialog.GetGenerator());
    EXPECT_EQ(exception.GetRepeatType(), ExceptionGenerator::RepeatType::MonthlyWeekDay);
    EXPECT_EQ(exception.GetOrdinal(), 5);
    EXPECT_EQ(exception.GetWeekDay(), hl::date::FRI);
    // January 26, February 23 and March 29 of 2024.
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2024, 3, 29));

    dialog.GetRuleButton(4)->click();
    QCoreApplication::processEvents();
    page = dialog.GetPages()->currentWidget();
    EXPECT_EQ(dialog.GetPages()->currentIndex(), 4);
    // Day and month come from the generator's begin, January 1. The reference taken above is still
    // used after the change of rule, as the dialog alters the same generator object.
    EXPECT_EQ(page->findChild<QSpinBox*>(QStringLiteral("day"))->value(), 1);
    EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("month"))->currentIndex(), 0);
    EXPECT_EQ(exception.GetRepeatType(), ExceptionGenerator::RepeatType::YearlyDay);
    EXPECT_EQ(exception.GetMonth(), hl::date::Month::January);
}

TEST_F(GeneratorDialogsTest, ARuleWithoutOccurrenceNeverEndsBeforeItStarts)
{
    auto& dialog = Show<hl::gui::ExceptionGeneratorDialog>(NewException(Date(2024, 5, 6), 7));
    // Weekly with no day ticked has no occurrence.
    dialog.GetRuleButton(1)->click();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.GetOccurrencesBox()->value(), 1);
    EXPECT_LT(dialog.GetGenerator()->GetBegin(), dialog.GetGenerator()->GetEnd());
    // With nothing to count, the finish moves to the far end of the date range instead of in front
    // of the start, and the box shows 1 rather than 0.
    EXPECT_EQ(dialog.GetFinishEdit()->GetQDate(), QDate(2099, 12, 30));

    auto* weekDays = dialog.GetPages()->widget(1)->findChild<QListWidget*>(QStringLiteral("weekdays"));
    weekDays->item(0)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Nearly 4000 Mondays lie between May 2024 and the finish at the end of 2099, so the 1000
    // shown is a ceiling and not the number of occurrences.
    EXPECT_EQ(dialog.GetOccurrencesBox()->value(), 1000);
    EXPECT_LT(dialog.GetGenerator()->GetBegin(), dialog.GetGenerator()->GetEnd());

    // A start late in the horizon, where no rule has room left.
    SetDate(*dialog.GetStartEdit(), QDate(2099, 12, 31));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.GetGenerator()->GetEnd().IsValid());
    EXPECT_LT(dialog.GetGenerator()->GetBegin(), dialog.GetGenerator()->GetEnd());
    // A refused date is reported; the boxes do not outlive the test.
    test::TakeMessageBoxTexts();
}

} // namespace
