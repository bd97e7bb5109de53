/*
 * Drives a date and time format widget from both ends and checks that its choice boxes, its format
 * text and its sample agree. One helper writes a row of box indices into a widget and its
 * counterpart reads such a row back, so a test can go from choices to text or from typed text to
 * choices. The widgets need an application object, so the tests ensure one before they create a
 * widget.
 */
#include "ShellTestApplication.h"

#include "gui/framework/DateText.h"
#include "gui/widgets/DateTimeFormatWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>

namespace {

using hl::gui::DateTimeFormatWidget;

// Holds box indices, not the letters they produce. The rows below fill it by position, so swapping
// two int fields changes what the rows mean and still compiles.
struct FormatChoices {
    int order, year, month, day, dateSeparator;
    bool hours24;
    int hour, minute, second, timeSeparator;
};

void ApplyFormatChoices(DateTimeFormatWidget& widget, const FormatChoices& choices)
{
    widget.GetDateOrderComboBox()->setCurrentIndex(choices.order);
    widget.GetYearComboBox()->setCurrentIndex(choices.year);
    widget.GetMonthComboBox()->setCurrentIndex(choices.month);
    widget.GetDayComboBox()->setCurrentIndex(choices.day);
    widget.GetDateSeparatorComboBox()->setCurrentIndex(choices.dateSeparator);
    widget.Get24HourCheckBox()->setChecked(choices.hours24);
    widget.GetHourComboBox()->setCurrentIndex(choices.hour);
    widget.GetMinuteComboBox()->setCurrentIndex(choices.minute);
    widget.GetSecondComboBox()->setCurrentIndex(choices.second);
    widget.GetTimeSeparatorComboBox()->setCurrentIndex(choices.timeSeparator);
}

FormatChoices ReadFormatChoices(const DateTimeFormatWidget& widget)
{
    return {widget.GetDateOrderComboBox()->currentIndex(),     widget.GetYearComboBox()->currentIndex(),
            widget.GetMonthComboBox()->currentIndex(),         widget.GetDayComboBox()->currentIndex(),
            widget.GetDateSeparatorComboBox()->currentIndex(), widget.Get24HourCheckBox()->isChecked(),
            widget.GetHourComboBox()->currentIndex(),          widget.GetMinuteComboBox()->currentIndex(),
            widget.GetSecondComboBox()->currentIndex(),        widget.GetTimeSeparatorComboBox()->currentIndex()};
}

TEST(DateTimeFormatWidgetTest, ChoicesBuildTheFormat)
{
    hl::gui::test::EnsureShellTestApplication();
    // Order 0 puts the month first, 1 the day and 2 the year; index 0 of a part leaves it out. In
    // the fifth row the date parts are 0, so date separator 1 adds no dash and "hh.mm AP" is left.
    // In the sixth no time part is shown, so the 12-hour choice adds no AP.
    const struct {
        FormatChoices choices;
        QString format;
    } cases[] = {
        {{1, 2, 2, 2, 2, true, 2, 2, 0, 1}, QStringLiteral("dd.MM.yyyy hh:mm")},
        {{1, 2, 2, 2, 2, false, 2, 2, 0, 1}, QStringLiteral("dd.MM.yyyy hh:mm AP")},
        {{0, 1, 1, 1, 3, true, 1, 2, 2, 1}, QStringLiteral("M/d/yy h:mm:ss")},
        {{2, 2, 4, 3, 0, true, 0, 0, 0, 0}, QStringLiteral("yyyyMMMMddd")},
        {{2, 0, 0, 0, 1, false, 2, 2, 0, 2}, QStringLiteral("hh.mm AP")},
        {{2, 2, 2, 2, 1, false, 0, 0, 0, 1}, QStringLiteral("yyyy-MM-dd")},
        {{0, 0, 0, 0, 0, true, 0, 0, 0, 0}, QString()},
    };
    for (const auto& each : cases) {
        DateTimeFormatWidget widget;
        ApplyFormatChoices(widget, each.choices);
        EXPECT_EQ(widget.GetFormat(), each.format);
        EXPECT_EQ(widget.GetFormatEdit()->text(), each.format);
    }
}

TEST(DateTimeFormatWidgetTest, ATypedFormatSetsTheChoicesAndStaysAsTyped)
{
    hl::gui::test::EnsureShellTestApplication();
    DateTimeFormatWidget widget;
    // Key clicks insert into the text that is there, so the field must be empty first.
    widget.GetFormatEdit()->clear();
    QTest::keyClicks(widget.GetFormatEdit(), QStringLiteral("yyyy-MM-dd HH:mm"));
    const FormatChoices choices = ReadFormatChoices(widget);
    EXPECT_EQ(choices.order, 2);
    EXPECT_EQ(choices.dateSeparator, 1);
    EXPECT_EQ(choices.year, 2);
    EXPECT_EQ(choices.month, 2);
    EXPECT_EQ(choices.day, 2);
    EXPECT_EQ(choices.timeSeparator, 1);
    EXPECT_EQ(choices.hour, 2);
    EXPECT_EQ(choices.minute, 2);
    EXPECT_EQ(choices.second, 0);
    EXPECT_TRUE(choices.hours24);
    EXPECT_EQ(widget.GetFormatEdit()->text(), QStringLiteral("yyyy-MM-dd HH:mm"));
    // The text field keeps the typed HH, while the format built from the choices writes the hour
    // as hh; 24-hour display then follows from the absence of AP.
    EXPECT_EQ(widget.GetFormat(), QStringLiteral("yyyy-MM-dd hh:mm"));

    widget.SetFormat(QStringLiteral("d.M.yy h:mm ap"));
    EXPECT_EQ(widget.GetFormat(), QStringLiteral("d.M.yy h:mm AP"));
    EXPECT_EQ(widget.GetDateOrderComboBox()->currentIndex(), 1);
}

TEST(DateTimeFormatWidgetTest, TheSampleShowsTheFormatOrTheLocalesShortFormWhenEmpty)
{
    hl::gui::test::EnsureShellTestApplication();
    DateTimeFormatWidget widget;
    widget.SetFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(widget.GetSampleEdit()->text(), QString::number(QDate::currentDate().year()));
    widget.SetFormat(QString());
    // The short form depends on the locale of the machine, so only its presence can be checked.
    EXPECT_FALSE(widget.GetSampleEdit()->text().isEmpty());
    EXPECT_EQ(widget.GetFormat(), QString()) << "every part on \"Don't show\"";
}

} // namespace
