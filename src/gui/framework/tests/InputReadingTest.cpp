/*
 * Checks how a text typed into a cell becomes a stored value. Most tests are tables of a typed
 * text, a sample value that sets the type, and either the value to store or a part of the reason
 * for refusing. One helper runs the rows through ReadValue, which carries the reason, and through
 * FromString, which answers a refusal with an invalid variant; the two must agree. Other checks
 * cover the lenient readers and the way back from formatted durations.
 */
#include "ValueTextTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/VariantText.h"

#include "domain/Material.h"

#include <QColor>
#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hl::gui {
namespace {

using date::TimeDuration;

class InputReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureGuiApplication();
        RegisterCustomTypes();
    }

    // Lasts as long as the fixture object, which gtest makes anew for each test, and is built
    // before SetUp runs. The typed texts below count on the English decimal point.
    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
};

NumberItem MakeReadingItem(std::optional<double> value, NumberItem::Type type, QString unit = {})
{
    NumberItem item;
    item.value = value;
    item.type = type;
    item.unit = std::move(unit);
    return item;
}

QVariant NumberCell(std::optional<double> value, NumberItem::Type type, QString unit = {})
{
    return QVariant::fromValue(MakeReadingItem(value, type, std::move(unit)));
}

// One typed text into a field of the like's type: what is stored, or the
// words the refusal must hold.
struct ReadingCase {
    const char* text;
    // Gives the type to read into and what belongs to it, such as the kind of number or the list
    // of options.
    QVariant like;
    // Left invalid in rows that expect a refusal, where it is not looked at.
    QVariant stored;
    // Null means that the text must be read; otherwise a part of the reason is enough.
    const char* refusal = nullptr;
};

void ExpectReadings(const std::vector<ReadingCase>& cases)
{
    for (const ReadingCase& c : cases) {
        const Reading<QVariant> read = ReadValue(QString::fromUtf8(c.text), c.like);
        if (c.refusal == nullptr) {
            // A failed ASSERT leaves only this helper: the rest of the table is skipped, but the
            // calling test goes on.
            ASSERT_TRUE(read) << c.text << ": " << read.GetReason().toStdString();
            EXPECT_EQ(*read, c.stored) << c.text;
            EXPECT_EQ(FromString(QString::fromUtf8(c.text), c.like), c.stored) << c.text;
        } else {
            ASSERT_FALSE(read) << c.text << " was read";
            EXPECT_TRUE(read.GetReason().contains(QString::fromUtf8(c.refusal))) << read.GetReason().toStdString();
            // The cell keeps its value: nothing to write.
            EXPECT_FALSE(FromString(QString::fromUtf8(c.text), c.like).isValid()) << c.text;
        }
    }
}

TEST_F(InputReadingTest, NumbersAreStoredAsTypedOrRefusedWithAReason)
{
    // The sample's type decides: "2.5" is refused for an int and read for a double. 99999999999 is
    // a proper number but above the int limit of 2147483647, so the reason is the range. 1e999 is
    // too large for a double and is refused like a typed "inf". Blanks around a number or between
    // its digit groups do no harm.
    ExpectReadings({
        {"12", QVariant(5), QVariant(12)},
        {" -7 ", QVariant(5), QVariant(-7)},
        {"abc", QVariant(5), {}, "'abc' is not a number"},
        {"", QVariant(5), {}, "A number is needed"},
        {"2.5", QVariant(5), {}, "'2.5' is not a whole number"},
        {"99999999999", QVariant(5), {}, "'99999999999' is out of range"},
        {"nan", QVariant(5), {}, "is not a number"},
        {"2.5", QVariant(1.0), QVariant(2.5)},
        {"1 234.5", QVariant(1.0), QVariant(1234.5)},
        {"abc", QVariant(1.0), {}, "'abc' is not a number"},
        {"nan", QVariant(1.0), {}, "'nan' is not a number"},
        {"inf", QVariant(1.0), {}, "'inf' is not a number"},
        {"-inf", QVariant(1.0), {}, "is not a number"},
        {"1e999", QVariant(1.0), {}, "is not a number"},
        {"Task 1", QVariant(1.0), {}, "'Task 1' is not a number"},
    });
}

TEST_F(InputReadingTest, NumberItemsKeepTheirKind)
{
    // Percentages are stored as fractions and the sign may be left out: "25%" gives 0.25 and
    // "12.5" gives 0.125. 1e308 still fits a double, whose limit is about 1.8e308, while 1e309
    // does not. In a quantity a decimal comma is read too, though the locale is English, and the
    // typed unit replaces the sample's: "3 t" in an m3 cell stores t.
    ExpectReadings({
        {"42", NumberCell(1, NumberItem::Integer), NumberCell(42, NumberItem::Integer)},
        {"4.5", NumberCell(1, NumberItem::Integer), {}, "'4.5' is not a whole number"},
        {"-3", NumberCell(1, NumberItem::UnsignedInteger), {}, "'-3' can't be negative"},
        {"abc", NumberCell(1, NumberItem::Integer), {}, "'abc' is not a number"},
        {"", NumberCell(1, NumberItem::Integer), {}, "A number is needed"},
        {"1.5", NumberCell(1, NumberItem::Number), NumberCell(1.5, NumberItem::Number)},
        {"1e308", NumberCell(1, NumberItem::Number), NumberCell(1e308, NumberItem::Number)},
        {"1e309", NumberCell(1, NumberItem::Number), {}, "is not a number"},
        {"-1", NumberCell(1, NumberItem::UnsignedNumber), {}, "can't be negative"},
        {"25%", NumberCell(0.5, NumberItem::Percentage), NumberCell(0.25, NumberItem::Percentage)},
        {"12.5", NumberCell(0.5, NumberItem::Percentage), NumberCell(0.125, NumberItem::Percentage)},
        {"nan%", NumberCell(0.5, NumberItem::Percentage), {}, "'nan%' is not a percentage"},
        {"%", NumberCell(0.5, NumberItem::Percentage), {}, "'%' is not a percentage"},
        {"lots", NumberCell(0.5, NumberItem::Percentage), {}, "'lots' is not a percentage"},
        {"-10%", NumberCell(0.5, NumberItem::UnsignedPercentage), {}, "can't be negative"},
        // Quantities keep the unit typed; an empty text clears one.
        {"3 t", NumberCell(1, NumberItem::Quantity, "m3"), NumberCell(3, NumberItem::Quantity, "t")},
        {"12,5 m3/h", NumberCell(1, NumberItem::Quantity, "m3/h"), NumberCell(12.5, NumberItem::Quantity, "m3/h")},
        {"", NumberCell(1, NumberItem::Quantity, "m3"), NumberCell(std::nullopt, NumberItem::Quantity)},
        {"abc", NumberCell(1, NumberItem::Quantity, "m3"), {}, "'abc' is not a number"},
        {"m3", NumberCell(1, NumberItem::Quantity, "m3"), {}, "'m3' is not a number"},
        {"-5 km", NumberCell(1, NumberItem::UnsignedQuantity, "m"), {}, "'-5 km' can't be negative"},
        {"Task 1", NumberCell(1, NumberItem::Quantity, "m3"), {}, "is not a number"},
    });
    // A number that may be empty is cleared by an empty text.
    NumberItem nullable = MakeReadingItem(3, NumberItem::Number);
    nullable.nullable = true;
    // Copied from the sample so that the value is the one difference; nullable must stay set after
    // clearing.
    NumberItem cleared = nullable;
    cleared.value.reset();
    ExpectReadings({{"", QVariant::fromValue(nullable), QVariant::fromValue(cleared)}});
}

TEST_F(InputReadingTest, DurationsAreReadWholeOrRefused)
{
    // A bare "2" counts in days here, 172800 s. Parts add up: "1d 1h 1m 1s" is 86400 + 3600 + 60 +
    // 1 = 90061. A text with an unread rest, such as "2 d abc", is refused whole instead of being
    // stored as two days. "99999999999 y" is about 3.2e18 s, which still fits 64 bits, so it meets
    // the limit of 100 years; "1e308h" is beyond counting and is called no duration.
    const QVariant like = QVariant::fromValue(TimeDuration::FromSeconds(86400));
    const auto seconds = [](std::int64_t s) { return QVariant::fromValue(TimeDuration::FromSeconds(s)); };
    ExpectReadings({
        {"2", like, seconds(2 * 86400)},
        {"1h 30mi", like, seconds(5400)},
        {"2 d 4 h", like, seconds(187200)},
        {"1d 1h 1m 1s", like, seconds(90061)},
        {"3 hours", like, seconds(10800)},
        {"-90 s", like, seconds(-90)},
        {"", like, QVariant::fromValue(TimeDuration())},
        {"abc", like, {}, "'abc' is not a duration"},
        {"Task 1", like, {}, "'Task 1' is not a duration"},
        {"3 H", like, {}, "'3 H' is not a duration"},
        {"2 d abc", like, {}, "is not a duration"},
        {"1e308h", like, {}, "'1e308h' is not a duration"},
        {"-1e308h", like, {}, "'-1e308h' is not a duration"},
        {"1e308", like, {}, "is not a duration"},
        {"nan", like, {}, "is not a duration"},
        {"99999999999 y", like, {}, "longer than 100 years"},
        {"200 y", like, {}, "longer than 100 years"},
    });
    // The compound form needs units: a bare number says nothing there.
    EXPECT_FALSE(ReadDuration("3", nullptr) && GetDurationResolution() == date::Interval::Invalid);
    // What the texts of every resolution show reads back.
    for (const auto resolution : {date::Interval::Second, date::Interval::Hour, date::Interval::Day,
             date::Interval::Week, date::Interval::Month, date::Interval::Quarter, date::Interval::HalfYear,
             date::Interval::Year, date::Interval::Decade}) {
        // Twenty years of 365 days are 630720000 s, well under the limit of 100 years. The
        // tolerance below is a ten-thousandth of that, 63072 s or about 17.5 hours, since three
        // decimals of a long unit can't carry single seconds.
        const TimeDuration duration = TimeDuration::FromSeconds(31536000 * 20);
        const QString text = FormatDuration(duration, nullptr, resolution, 3);
        const Reading<TimeDuration> read = ReadDuration(text, nullptr);
        ASSERT_TRUE(read) << text.toStdString();
        // Back to the text's three decimals of its unit.
        EXPECT_NEAR(static_cast<double>(read->GetTotalSeconds()), static_cast<double>(duration.GetTotalSeconds()),
            duration.GetTotalSeconds() * 1e-4)
            << text.toStdString();
    }
}

TEST_F(InputReadingTest, LenientReadersNeverWrapOrThrow)
{
    // The lenient readers of the cells' own texts: overflow gives no value.
    EXPECT_FALSE(ToDuration("1e308h").IsValid());
    EXPECT_FALSE(ToDuration("-1e308h").IsValid());
    EXPECT_FALSE(ToDuration("1e308").IsValid());
    EXPECT_EQ(ToDuration("1h 30mi"), TimeDuration::FromSeconds(5400));
    // Starts as true, so a reader that leaves the flag alone on bad input fails the test.
    bool ok = true;
    FromPercentage("nan%", QLocale(), &ok);
    EXPECT_FALSE(ok);
    ok = true;
    ToDouble("inf", QLocale(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_NO_THROW(ToTimeOfDay("99999999999"));
    // Too large a count must give an invalid value; wrapping round could turn it into an hour that
    // looks real.
    EXPECT_FALSE(ToTimeOfDay("99999999999").IsValid());
    EXPECT_FALSE(ToQTime("1:99999999999").isValid());
}

TEST_F(InputReadingTest, TimesOfDayDatesAndOtherTypes)
{
    const QVariant time = QVariant::fromValue(TimeItem {TimeDuration::FromSeconds(8 * 3600)});
    const auto at = [](int h, int m, int s) { return QVariant::fromValue(TimeItem {TimeDuration::FromSeconds(h * 3600 + m * 60 + s)}); };
    const QVariant date = QVariant::fromValue(date::Date(2024, 5, 8));
    const OptionItem option {1, {{1, "one"}, {2, "two"}}};
    // A dot parts hours from minutes: "7.30" is 7 * 3600 + 30 * 60 = 27000 s, not 7.3 hours. An
    // empty text clears a TimeItem or a date::Date and is no refusal. "2150-01-01" is well formed
    // yet refused, so dates are also held to a range. Naming an option changes the chosen number
    // and keeps the list of options.
    ExpectReadings({
        {"7.30", time, at(7, 30, 0)},
        {"7:30:15", time, at(7, 30, 15)},
        {"", time, QVariant::fromValue(TimeItem {})},
        {"99999999999", time, {}, "'99999999999' is not a time of day"},
        {"25", time, {}, "'25' is not a time of day"},
        {"7:75", time, {}, "is not a time of day"},
        {"-5", time, {}, "is not a time of day"},
        {"8.x", time, {}, "is not a time of day"},
        {"noon", time, {}, "is not a time of day"},
        {"7:30", QVariant(QTime(1, 0)), QVariant(QTime(7, 30))},
        {"99999999999", QVariant(QTime(1, 0)), {}, "is not a time of day"},
        {"2024-06-01", date, QVariant::fromValue(date::Date(2024, 6, 1))},
        {"", date, QVariant::fromValue(date::Date())},
        {"someday", date, {}, "'someday' is not a date"},
        {"2150-01-01", date, {}, "is not a date"},
        {"2024-05-08", QVariant(QDate()), QVariant(QDate(2024, 5, 8))},
        {"32.13.2024", QVariant(QDate()), {}, "is not a date"},
        {"two", QVariant::fromValue(option), QVariant::fromValue(OptionItem {2, option.options})},
        {"three", QVariant::fromValue(option), {}, "'three' is not one of the options"},
        {"yes", QVariant(false), QVariant(true)},
        {"maybe", QVariant(false), {}, "'maybe' is not yes or no"},
        {"cyan", QVariant(QColor()), QVariant(QColor(0, 255, 255))},
        {"not a colour", QVariant(QColor()), {}, "is not a colour"},
    });
}

TEST_F(InputReadingTest, ObjectsAreNamedOrRefused)
{
    test::SampleViewDocument document;
    // A typed name stands for the object of the sample document that bears it. An empty text
    // stores a null object, which is a value to write, unlike a refusal, where the cell keeps what
    // it has.
    const QVariant like = ToQVariant(document.GetSample().fill);
    ExpectReadings({
        {"Rock", like, ToQVariant(document.GetSample().rock)},
        {"", like, ToQVariant(static_cast<const domain::Object*>(nullptr))},
        {"Granite", like, {}, "'Granite' names no object"},
    });
}

} // namespace
} // namespace hl::gui
