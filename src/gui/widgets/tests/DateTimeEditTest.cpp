/*
 * Tests the date, time and duration edits, the span widget with its previous and next buttons, and
 * the calendar that shows work time. Dates go in by typing, by setter or by a popup signal, and
 * the tests check both the value read back and which signals were sent. Two conventions of the
 * span widget matter throughout: GetFinish() is the start of the day after the span, while
 * GetFinishDate() is its last day. The calendar tests build small work weeks by hand, then check
 * tooltip text, painted pixels and ranges marked by dragging.
 */
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/widgets/CalendarWidget.h"
#include "gui/widgets/DateSpanWidget.h"
#include "gui/widgets/DateTimeEdit.h"
#include "date/WorkWeekGenerator.h"
#include "date/Calendar.h"
#include "domain/Calendar.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hl::gui {
namespace {

class DateTimeEditTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCustomTypes(); }
    test::DocumentTestAccount m_account;
};

TEST_F(DateTimeEditTest, MinimumLengthFollowsTheFormat)
{
    DateTimeEdit edit("dd.MM.yyyy");
    // The length is that of the formatted text: 10 characters for a date, and 16 once a space and
    // HH:mm are added.
    EXPECT_EQ(edit.minimumContentsLength(), 10);
    DateTimeEdit withTime("yyyy-MM-dd HH:mm");
    EXPECT_EQ(withTime.minimumContentsLength(), 16);
}

TEST_F(DateTimeEditTest, LeavingATypedDateEmitsOnce)
{
    DateTimeEdit edit("dd.MM.yyyy");
    edit.show();
    QSignalSpy changed(&edit, &DateTimeEdit::DateChanged);
    QTest::keyClicks(edit.lineEdit(), "03.04.2024");
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit.GetDate(), date::Date(2024, 4, 3));
    // A second Return finds the same text and stays silent, unlike the colour edit, which signals
    // each time.
    QTest::keyClick(edit.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DateTimeEditTest, SetDateEmitsOnlyWhenTheDateChanges)
{
    DateTimeEdit edit("yyyy-MM-dd");
    QSignalSpy changed(&edit, &DateTimeEdit::DateChanged);
    edit.SetDate(date::Date(2024, 5, 6));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit.currentText(), "2024-05-06");
    edit.SetDate(date::Date(2024, 5, 6));
    // The format shows no hours, so 10:00 on the same day gives the same text and no signal.
    edit.SetDate(date::Date(2024, 5, 6, 10));
    EXPECT_EQ(changed.count(), 1) << "the same text";
    // A null date empties the edit. That is a real change, so it does signal.
    edit.SetQDate(QDate());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(edit.GetDate().IsValid());
    EXPECT_FALSE(edit.GetQDate().isValid());
}

TEST_F(DateTimeEditTest, UnreadableTextHasNoDate)
{
    DateTimeEdit edit("yyyy-MM-dd");
    // The three texts cover words, a well-formed date with a month 13, and nothing at all; each
    // must give an invalid date, not a guess.
    for (const QString text : {"nonsense", "2024-13-01", ""}) {
        edit.setEditText(text);
        EXPECT_FALSE(edit.GetDate().IsValid()) << text.toStdString();
    }
}

TEST_F(DateTimeEditTest, PopupOpensAtTheDateDefaultOrToday)
{
    DateTimeEdit edit("yyyy-MM-dd");
    edit.show();
    edit.showPopup();
    ASSERT_NE(edit.GetPopup(), nullptr);
    // Today is taken in UTC, so near midnight it can differ from the local day.
    EXPECT_EQ(edit.GetPopup()->selectedDate(), QDateTime::currentDateTimeUtc().date());
    edit.GetPopup()->close();
    edit.hidePopup();
    // The default date replaces today only while the edit has no date of its own; the date set
    // further down wins over it.
    edit.SetDefaultDate(date::Date(2024, 2, 10));
    edit.showPopup();
    EXPECT_EQ(edit.GetPopup()->selectedDate(), QDate(2024, 2, 10));
    edit.GetPopup()->close();
    edit.SetDate(date::Date(2024, 7, 1));
    edit.showPopup();
    EXPECT_EQ(edit.GetPopup()->selectedDate(), QDate(2024, 7, 1));
    edit.GetPopup()->close();
}

TEST_F(DateTimeEditTest, TimeEditReadsLooseTimes)
{
    // Negative seconds mark a text that must give an invalid time.
    struct Case {
        QString text;
        int seconds;
    };
    // Dots separate the parts, so "7.30.15" is 25200 + 1800 + 15 = 27015 seconds. In "8.x" the
    // unreadable minutes count as zero and the hour is kept, giving 28800.
    const std::vector<Case> cases = {{"7.30.15", 7 * 3600 + 30 * 60 + 15}, {"8.x", 8 * 3600}, {"", -1}};
    for (const Case& c : cases) {
        TimeEdit edit;
        edit.setText(c.text);
        const date::TimeDuration time = edit.GetTime();
        if (c.seconds < 0) {
            EXPECT_TRUE(!time.IsValid()) << c.text.toStdString();
        } else {
            EXPECT_EQ(time, date::TimeDuration::FromSeconds(c.seconds)) << c.text.toStdString();
        }
    }
    TimeEdit edit;
    edit.SetTime(date::TimeDuration::FromSeconds(9 * 3600 + 15 * 60));
    EXPECT_EQ(edit.GetTime(), date::TimeDuration::FromSeconds(9 * 3600 + 15 * 60));
}

TEST_F(DateTimeEditTest, DurationEditShowsAndReadsBack)
{
    DurationEdit edit;
    edit.SetDuration(date::TimeDuration::FromSeconds(72 * 3600));
    // The wording of the shown duration is left open; it only has to be present and read back as
    // the same 72 hours.
    EXPECT_FALSE(edit.text().isEmpty());
    EXPECT_EQ(edit.GetDuration(), date::TimeDuration::FromSeconds(72 * 3600));
    edit.setText("2 h");
    EXPECT_EQ(edit.GetDuration(), date::TimeDuration::FromSeconds(2 * 3600));
}

// Uses a sample document instead of the bare account, because the default time of a picked day
// depends on a work calendar.
class DatePickTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCustomTypes(); }
    test::SampleViewDocument m_document;
};

TEST_F(DatePickTest, PickedDayGetsTheDefaultTimeThenDatePicked)
{
    DateTimeEdit edit("yyyy-MM-dd HH:mm");
    // The calendar and the date type are both set before the popup opens; the popup must receive
    // this same calendar.
    edit.SetCalendar(m_document.GetSample().workCalendar);
    edit.SetDateType(WorkDateItem::Start);
    edit.show();
    std::vector<std::string> signals;
    QObject::connect(&edit, &DateTimeEdit::DateChanged, [&signals] { signals.push_back("changed"); });
    QObject::connect(&edit, &DateTimeEdit::DatePicked, [&signals] { signals.push_back("picked"); });
    edit.showPopup();
    ASSERT_NE(edit.GetPopup(), nullptr);
    EXPECT_EQ(edit.GetPopup()->GetCalendar(), m_document.GetSample().workCalendar);
    // The signal carries a day without a time. For a Start date in this calendar the edit adds
    // 07:00.
    Q_EMIT edit.GetPopup()->clicked(QDate(2024, 5, 7));
    EXPECT_EQ(edit.GetDate(), date::Date(2024, 5, 7, 7));
    EXPECT_EQ(edit.currentText(), "2024-05-07 07:00");
    EXPECT_EQ(signals, (std::vector<std::string> {"changed", "picked"}));
    EXPECT_EQ(edit.GetPopup(), nullptr);
}

// Reuses the set-up of the base fixture and only gives these tests a suite name of their own.
class DateSpanWidgetTest : public DateTimeEditTest {};

TEST_F(DateSpanWidgetTest, MovesByItsOwnPeriod)
{
    // Both last days are inclusive, as a user reads a span. A moved start equal to the start means
    // that the span must stay.
    struct Case {
        date::Date start;
        date::Date lastDay;
        int direction;
        date::Date movedStart;
        date::Date movedLastDay;
    };
    using date::Date;
    // A whole year or month moves by the calendar, not by its number of days: February 2024 with
    // 29 days becomes March with 31, and back. The week moves by its length, so 1 to 7 January
    // becomes 8 to 14 January.
    const std::vector<Case> cases = {
        {Date(2024, 1, 1), Date(2024, 12, 31), 1, Date(2025, 1, 1), Date(2025, 12, 31)},
        {Date(2024, 2, 1), Date(2024, 2, 29), 1, Date(2024, 3, 1), Date(2024, 3, 31)},
        {Date(2024, 3, 1), Date(2024, 3, 31), -1, Date(2024, 2, 1), Date(2024, 2, 29)},
        {Date(2024, 1, 1), Date(2024, 1, 7), 1, Date(2024, 1, 8), Date(2024, 1, 14)},
        {Date(2024, 1, 1), Date(2024, 1, 7), -1, Date(2023, 12, 25), Date(2023, 12, 31)},
        // A span that would leave the time model stays.
        {Date(2000, 1, 1), Date(2000, 1, 7), -1, Date(2000, 1, 1), Date(2000, 1, 7)},
    };
    for (const Case& c : cases) {
        DateSpanWidget span;
        // SetSpan() wants the day after the last one, so a span ending on 29 February is passed
        // with 1 March.
        span.SetSpan(c.start, Date(c.lastDay).AddDays(1));
        QSignalSpy started(&span, &DateSpanWidget::StartDateChanged);
        QToolButton* button = c.direction > 0 ? span.GetNextButton() : span.GetPreviousButton();
        // This holds for the span at the start of 2000 too: its button stays enabled and the click
        // just has no effect.
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(span.GetStart(), c.movedStart) << c.start << " " << c.direction;
        EXPECT_EQ(span.GetFinish(), Date(c.movedLastDay).AddDays(1)) << c.start << " " << c.direction;
        EXPECT_EQ(span.GetFinishDate(), ToQDate(c.movedLastDay));
        // The start signal is sent once for a real move and not at all when the span stays.
        EXPECT_EQ(started.count(), c.movedStart == c.start ? 0 : 1);
    }
}

TEST_F(DateSpanWidgetTest, ClearEmptiesAndDisables)
{
    DateSpanWidget span;
    // Without a span there is no period to move by, so the buttons start disabled and return to
    // that after Clear().
    EXPECT_FALSE(span.GetNextButton()->isEnabled());
    EXPECT_EQ(span.GetPreviousButton()->toolTip(), "Previous period");
    span.SetDates(QDate(2024, 4, 1), QDate(2024, 4, 30));
    EXPECT_TRUE(span.GetNextButton()->isEnabled());
    // SetDates() takes the last day itself, so 30 April is stored as a finish of 1 May.
    EXPECT_EQ(span.GetFinish(), date::Date(2024, 5, 1));
    span.Clear();
    EXPECT_TRUE(span.GetStartEdit()->currentText().isEmpty());
    EXPECT_TRUE(span.GetFinishEdit()->currentText().isEmpty());
    EXPECT_FALSE(span.GetNextButton()->isEnabled());
    EXPECT_FALSE(span.GetPreviousButton()->isEnabled());
    EXPECT_FALSE(span.GetStart().IsValid());
}

TEST_F(DateSpanWidgetTest, ShowingDatesSendsNothingTypingSends)
{
    DateSpanWidget span;
    span.show();
    QSignalSpy started(&span, &DateSpanWidget::StartDateChanged);
    QSignalSpy finished(&span, &DateSpanWidget::FinishDateChanged);
    span.SetDates(QDate(2024, 4, 1), QDate(2024, 4, 30));
    // Setting dates from code is silent, so a listener that writes dates back cannot start a loop
    // of signals.
    EXPECT_EQ(started.count() + finished.count(), 0);
    QLineEdit* finishLine = span.GetFinishEdit()->lineEdit();
    // The field already holds a date; selecting it makes the typed text replace it instead of
    // being inserted.
    finishLine->selectAll();
    // The text is built with the edit's own format, so it stays readable whatever that format is.
    QTest::keyClicks(finishLine, ToString(QDate(2024, 5, 31), span.GetFinishEdit()->GetFormat()));
    QTest::keyClick(finishLine, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(span.GetFinishDate(), QDate(2024, 5, 31));
    EXPECT_EQ(span.GetStartEdit()->GetDate().IsValid(), true);
    span.resize(span.sizeHint());
    span.grab().save(test::GetTestArtifactsFolder() + "/date-span.png");
}

// A calendar of the work week: for each weekday (0 Sunday) its spans in hours.
std::unique_ptr<date::Calendar> MakeWeekCalendar(const std::vector<std::pair<int, int>>& spans, bool weekends)
{
    auto calendar = std::make_unique<date::Calendar>();
    auto week = std::make_unique<date::WorkWeekGenerator>();
    for (int day = 0; day < 7; ++day) {
        const bool weekend = day == 0 || day == 6;
        if (weekend && !weekends) {
            // The free day is set explicitly; merely skipping it would leave it with whatever a
            // new generator holds.
            week->RemoveWorkTime(static_cast<date::WeekDay>(day));
            continue;
        }
        for (const auto& [from, to] : spans) {
            // Hours become seconds since midnight: 8 is 28800, and 24 is 86400, the end of the
            // day.
            week->AddWorkTimeSpan(static_cast<date::WeekDay>(day), from * 3600, to * 3600);
        }
    }
    // The calendar takes ownership of the generator, so week must not be used afterwards.
    calendar->SetGenerator(std::move(week));
    return calendar;
}

QString CalendarTime(int hour)
{
    // Uses the short format of the current locale, so the expected tooltips follow the machine's
    // settings. The hour must be 0 to 23, because QTime(24, 0) is invalid; midnight at the end of
    // a day is passed as 0.
    return QLocale().toString(QTime(hour, 0), QLocale::ShortFormat);
}

class CalendarWidgetTest : public DateTimeEditTest {};

TEST_F(CalendarWidgetTest, ToolTipsListTheWorkPeriods)
{
    const auto calendar = MakeWeekCalendar({{8, 12}, {13, 17}}, false);
    const date::Date monday(2024, 5, 6);
    const QString day = ToString(monday, QLocale().dateFormat(QLocale::ShortFormat));
    // The tooltip is the date, an empty line and one line for each period. Outer white space is
    // trimmed here, while the text for a free day below is compared exactly.
    EXPECT_EQ(CalendarWidget::MakeDayToolTip(monday, *calendar).trimmed(),
        day + "\n\n" + CalendarTime(8) + "-" + CalendarTime(12) + "\n" + CalendarTime(13) + "-" + CalendarTime(17));
    const date::Date sunday(2024, 5, 5);
    EXPECT_EQ(CalendarWidget::MakeDayToolTip(sunday, *calendar),
        ToString(sunday, QLocale().dateFormat(QLocale::ShortFormat)) + "\n\nNon-working day");
}

TEST_F(CalendarWidgetTest, NightShiftEndsAtMidnight)
{
    // Work runs on from 22:00 to 06:00 of the next day, but the tooltip of one day has to stop at
    // midnight and list two separate periods.
    const auto calendar = MakeWeekCalendar({{0, 6}, {22, 24}}, true);
    const QString tip = CalendarWidget::MakeDayToolTip(date::Date(2024, 5, 6), *calendar).trimmed();
    const QStringList lines = tip.split('\n');
    // The date, the empty line and two periods make four lines. The test stops here otherwise, as
    // the indexes below would be out of range.
    ASSERT_EQ(lines.size(), 4) << tip.toStdString();
    EXPECT_EQ(lines[2], CalendarTime(0) + "-" + CalendarTime(6));
    EXPECT_EQ(lines[3], CalendarTime(22) + "-" + CalendarTime(0));
}

TEST_F(CalendarWidgetTest, WeekendsAreCoveredRed)
{
    const auto calendar = MakeWeekCalendar({{8, 12}, {13, 17}}, false);
    CalendarWidget widget(calendar.get(), false);
    // Selecting the day also brings May 2024 onto the page, so the cells asked for below exist.
    widget.setSelectedDate(QDate(2024, 5, 15));
    widget.resize(400, 300);
    const QImage image = widget.GetDayViewport()->grab().toImage();
    const QRect saturday = widget.GetDayRect(date::Date(2024, 5, 11));
    const QRect monday = widget.GetDayRect(date::Date(2024, 5, 13));
    const QRect selected = widget.GetDayRect(date::Date(2024, 5, 15));
    ASSERT_FALSE(saturday.isEmpty());
    ASSERT_FALSE(monday.isEmpty());
    // Two pixels in from the corner keeps the sample off the cell's edge and away from the day
    // number.
    const QColor red = image.pixelColor(saturday.topLeft() + QPoint(2, 2));
    EXPECT_EQ(red.red(), 255) << red.name().toStdString();
    // Red at half strength over white leaves green and blue at 255 / 2 = 127.5, so one step of
    // rounding is allowed.
    EXPECT_NEAR(red.green(), 127, 1) << red.name().toStdString();
    EXPECT_EQ(red.green(), red.blue());
    EXPECT_EQ(image.pixelColor(monday.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    // The selected day has its own background, although 15 May is a working Wednesday like any
    // other.
    EXPECT_EQ(image.pixelColor(selected.topLeft() + QPoint(2, 2)), QColor(Qt::lightGray));
    widget.grab().save(test::GetTestArtifactsFolder() + "/calendar-red-weekends.png");
}

TEST_F(CalendarWidgetTest, WithoutCalendarOrProjectEveryDayIsCovered)
{
    CalendarWidget widget(nullptr, false);
    widget.setCurrentPage(2000, 1);
    widget.resize(400, 300);
    const QImage image = widget.GetDayViewport()->grab().toImage();
    const QRect first = widget.GetDayRect(date::Date(2000, 1, 1));
    ASSERT_FALSE(first.isEmpty());
    const QColor covered = image.pixelColor(first.topLeft() + QPoint(2, 2));
    EXPECT_EQ(covered.green(), covered.blue());
    // Equal green and blue with a stronger red means a red tint; its exact strength is not fixed
    // here.
    EXPECT_GT(covered.red(), covered.green());
    // The cells before 1 January 2000 stay empty.
    const QPoint before = first.topLeft() + QPoint(2 - first.width(), 2);
    // The point lies one cell to the left of 1 January. If that day stood in the first column
    // there would be no such cell, and the test stops.
    ASSERT_GE(before.x(), 0);
    EXPECT_FALSE(widget.GetDateAt(before).IsValid());
    EXPECT_NE(image.pixelColor(before), covered);
}

TEST_F(CalendarWidgetTest, DraggingMarksARange)
{
    CalendarWidget widget(nullptr, true);
    widget.setCurrentPage(2024, 5);
    widget.resize(400, 300);
    widget.show();
    // Paints the page once before the cell rectangles are asked for, the same order as in the
    // painting tests above.
    widget.GetDayViewport()->grab();
    QWidget* viewport = widget.GetDayViewport();
    const QPoint twentieth = widget.GetDayRect(date::Date(2024, 5, 20)).center();
    const QPoint twelfth = widget.GetDayRect(date::Date(2024, 5, 12)).center();
    // The centre of a default QRect is (0, 0), so a null point would mean that the day has no
    // cell.
    ASSERT_FALSE(twentieth.isNull());
    EXPECT_FALSE(widget.GetRangeBegin().IsValid());
    const auto send = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        // The events are built by hand to control the held buttons: a move with the left button
        // down is a drag, one without it is not. sendEvent() delivers at once, so the results can
        // be checked right after.
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, twentieth, Qt::LeftButton);
    send(QEvent::MouseMove, twelfth, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, twelfth, Qt::NoButton);
    // The drag ran backwards, from the 20th to the 12th, and the range still comes out with the
    // earlier day first.
    EXPECT_EQ(widget.GetRangeBegin(), date::Date(2024, 5, 12));
    EXPECT_EQ(widget.GetRangeEnd(), date::Date(2024, 5, 20));
    // A move after the release changes nothing.
    send(QEvent::MouseMove, widget.GetDayRect(date::Date(2024, 5, 25)).center(), Qt::NoButton);
    EXPECT_EQ(widget.GetRangeEnd(), date::Date(2024, 5, 20));
    const QImage image = viewport->grab().toImage();
    // A day inside the range must be marked like the one at its end, so the same spot in both
    // cells is compared.
    EXPECT_EQ(image.pixelColor(widget.GetDayRect(date::Date(2024, 5, 15)).topLeft() + QPoint(2, 2)).red(),
        image.pixelColor(widget.GetDayRect(date::Date(2024, 5, 12)).topLeft() + QPoint(2, 2)).red());
    // A press outside the day cells changes nothing.
    send(QEvent::MouseButtonPress, QPoint(-5, -5), Qt::LeftButton);
    EXPECT_EQ(widget.GetRangeBegin(), date::Date(2024, 5, 12));
}

} // namespace
} // namespace hl::gui
