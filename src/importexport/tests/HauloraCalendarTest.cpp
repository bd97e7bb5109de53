/*
 * Builds the binary calendar blocks of the archive byte by byte, imports them as the only record
 * of a file, and checks the resulting calendar. A block is a format number, a count, that many
 * generators (work weeks or exceptions) and four doubles with the working hours. The helpers nest
 * in that order: text inside a generator, generators inside a block, the block inside field 100 of
 * the record. Within a block the 32-bit integers are big-endian, while 64-bit integers and doubles
 * are little-endian, so the choice between BigI32 and I64 matters.
 */
#include "HauloraImportFixture.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <array>

namespace hl::importexport {
namespace {

using test::AddHauloraObject;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraImport;
using test::HauloraSeconds;

using HauloraSpans = std::vector<std::pair<int, int>>;

// Each character takes four bytes after a four-byte count, so "ab" becomes 12 bytes and an empty
// text just the count 0. The cast to unsigned char keeps bytes from 0x80 up from turning into
// negative numbers.
HauloraBytes HauloraBlockText(const std::string& ascii)
{
    HauloraBytes bytes;
    bytes.BigI32(static_cast<std::int32_t>(ascii.size()));
    for (const char c : ascii) {
        bytes.BigI32(static_cast<unsigned char>(c));
    }
    return bytes;
}

// Generator kind 1. The seven days start with Sunday, and each has its own 64-bit span count
// followed by start and end in seconds of the day; a day without spans is a day off.
HauloraBytes HauloraWorkWeek(
    const std::string& name, std::int64_t begin, std::int64_t end, const std::array<HauloraSpans, 7>& days)
{
    HauloraBytes bytes;
    bytes.BigI32(1).Raw(HauloraBlockText(name)).I64(begin).I64(end);
    for (const HauloraSpans& spans : days) {
        bytes.I64(static_cast<std::int64_t>(spans.size()));
        for (const auto& [start, finish] : spans) {
            bytes.BigI32(start).BigI32(finish);
        }
    }
    return bytes;
}

// The defaults describe a daily exception with step 1, no repeat count and no spans, which makes
// the days it covers free. Tests change just the members they are about.
struct HauloraExceptionRule {
    std::int32_t repeatCount = -1;
    HauloraSpans spans;
    std::int32_t type = 0;
    std::int32_t step = 1;
    std::array<int, 7> weekDays {};
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t ordinal = 1;
    std::int32_t weekDay = 0;
};

// Generator kind 2. Unlike a work week it has one list of spans for all its days. The fields of
// the rule are written in full whatever the type, so a daily exception also carries a month and an
// ordinal.
HauloraBytes HauloraException(
    const std::string& name, std::int64_t begin, std::int64_t end, const HauloraExceptionRule& rule)
{
    HauloraBytes bytes;
    bytes.BigI32(2).Raw(HauloraBlockText(name)).I64(begin).I64(end).BigI32(rule.repeatCount);
    bytes.I64(static_cast<std::int64_t>(rule.spans.size()));
    for (const auto& [start, finish] : rule.spans) {
        bytes.BigI32(start).BigI32(finish);
    }
    bytes.BigI32(rule.type).BigI32(rule.step);
    for (const int flag : rule.weekDays) {
        bytes.BigI32(flag);
    }
    return bytes.BigI32(rule.month).BigI32(rule.day).BigI32(rule.ordinal).BigI32(rule.weekDay);
}

// The count comes from the list, so a block made here is consistent; the damaged blocks with a
// false count are put together by hand. The last four values are the hours per day, week, month
// and year.
HauloraBytes HauloraCalendarBlock(const std::vector<HauloraBytes>& generators, std::int32_t format = 14)
{
    HauloraBytes bytes;
    bytes.BigI32(format).BigI32(static_cast<std::int32_t>(generators.size()));
    for (const HauloraBytes& generator : generators) {
        bytes.Raw(generator);
    }
    return bytes.F64(7.5).F64(37.5).F64(150).F64(1800);
}

// Imports one calendar record (object 20) holding the block.
const domain::Calendar& ImportHauloraCalendar(HauloraImport& import, const HauloraBytes& block)
{
    HauloraArchiveWriter writer;
    AddHauloraObject(writer, 20, 100, "Site calendar").Binary(100, block.Str());
    import.Run(writer);
    // The result is looked up in the import, so callers keep the import in scope for as long as
    // they use the calendar.
    const auto* calendar = import.Find<domain::Calendar>(20);
    if (calendar == nullptr) {
        throw std::runtime_error("no calendar");
    }
    return *calendar;
}

// The import is created inside the lambda, so each damaged block starts from a fresh one.
std::string HauloraCalendarError(const HauloraBytes& block)
{
    return HauloraErrorOf([&] {
        HauloraImport import;
        ImportHauloraCalendar(import, block);
    });
}

date::Date HauloraDate(const std::string& time)
{
    return date::Date(boost::posix_time::time_from_string(time));
}

// From 28800 to 57600 seconds, eight hours of work.
const HauloraSpans HauloraDayShift = {{8 * 3600, 16 * 3600}};

TEST(HauloraCalendar, TakesTheHoursWithoutGenerators)
{
    HauloraImport import;
    const domain::Calendar& calendar = ImportHauloraCalendar(import, HauloraCalendarBlock({}));
    EXPECT_TRUE(calendar.GetGenerators().empty());
    EXPECT_EQ(calendar.hoursPerWorkDay(), 7.5);
    EXPECT_EQ(calendar.hoursPerWorkWeek(), 37.5);
    EXPECT_EQ(calendar.hoursPerWorkMonth(), 150);
    EXPECT_EQ(calendar.hoursPerWorkYear(), 1800);
    EXPECT_EQ(calendar.GetName(), "Site calendar");
}

TEST(HauloraCalendar, ReadsWorkWeeksAndHolidays)
{
    // Sunday comes first and Saturday last; both are empty.
    const std::array<HauloraSpans, 7> weekdays = {
        HauloraSpans {}, HauloraDayShift, HauloraDayShift, HauloraDayShift, HauloraDayShift, HauloraDayShift, {}};
    HauloraExceptionRule holiday;
    HauloraImport import;
    const domain::Calendar& calendar = ImportHauloraCalendar(import,
        HauloraCalendarBlock({HauloraWorkWeek("Standard", 0, HauloraSeconds("2150-01-01 00:00:00"), weekdays),
            HauloraException("Founders' day", HauloraSeconds("2012-03-07 00:00:00"),
                HauloraSeconds("2012-03-08 00:00:00"), holiday)}));
    ASSERT_EQ(calendar.GetGenerators().size(), 2u);
    const date::Generator& week = *calendar.GetGenerators()[0];
    EXPECT_EQ(week.GetName(), "Standard");
    // The begin 0, which is 1970, and the end in 2150 are read as no limit at all, so the week
    // runs from the smallest to the largest date.
    EXPECT_EQ(week.GetBegin(), date::Date::Min());
    EXPECT_EQ(week.GetEnd(), date::Date::Max());
    EXPECT_EQ(calendar.GetGenerators()[1]->GetName(), "Founders' day");

    const struct {
        const char* day;
        bool work;
    } days[] = {
        {"2012-03-04 12:00:00", false}, // a Sunday without spans
        {"2012-03-06 12:00:00", true},
        {"2012-03-07 12:00:00", false}, // the exception without spans
        {"2012-03-08 12:00:00", true},
        {"2012-03-10 12:00:00", false},
    };
    for (const auto& d : days) {
        EXPECT_EQ(calendar.IsWorkDay(HauloraDate(d.day)), d.work) << d.day;
    }
    // The span from 8 to 16 o'clock falls wholly inside this Tuesday, hence eight hours.
    EXPECT_EQ(calendar.GetWorkTimeBetween(HauloraDate("2012-03-06 00:00:00"), HauloraDate("2012-03-07 00:00:00")),
        date::TimeDuration::FromHours(8));
}

TEST(HauloraCalendar, RepeatsExceptionsByTheirRule)
{
    HauloraExceptionRule weekly;
    weekly.type = 1;
    // Index 0 is Sunday, so the flags at 1 and 3 stand for Monday and Wednesday.
    weekly.weekDays = {0, 1, 0, 1, 0, 0, 0};
    weekly.repeatCount = 5;
    weekly.spans = {{6 * 3600, 10 * 3600}};
    HauloraImport import;
    const domain::Calendar& calendar = ImportHauloraCalendar(import,
        HauloraCalendarBlock({HauloraException(
            "", HauloraSeconds("2012-03-05 00:00:00"), HauloraSeconds("2013-01-01 00:00:00"), weekly)}));
    ASSERT_EQ(calendar.GetGenerators().size(), 1u);
    // A cast to a reference throws if the generator has another type, so the test fails here
    // instead of going on with a null pointer.
    const auto& exception = dynamic_cast<const date::ExceptionGenerator&>(*calendar.GetGenerators()[0]);
    EXPECT_EQ(exception.GetName(), "");
    EXPECT_EQ(exception.GetRepeatType(), date::ExceptionGenerator::RepeatType::Weekly);
    EXPECT_EQ(exception.GetWeekDays(), (date::ExceptionGenerator::WeekDays {false, true, false, true, false, false, false}));
    // Mondays and Wednesdays from 2012-03-05: the fifth is Monday 2012-03-19.
    EXPECT_EQ(exception.GetRepeatCount(), 5);
    // The repeat count decides the end, not the stored 2013-01-01. The occurrences are 5, 7, 12,
    // 14 and 19 March, so the end lies after the start of the 19th and before the next Wednesday,
    // the 21st.
    EXPECT_LT(exception.GetEnd(), HauloraDate("2012-03-21 00:00:00"));
    EXPECT_GT(exception.GetEnd(), HauloraDate("2012-03-19 00:00:00"));

    // Type 1 is covered by the weekly rule above. The unknown type 9 falls back to a daily repeat.
    const struct {
        std::int32_t type;
        date::ExceptionGenerator::RepeatType expected;
    } rules[] = {
        {0, date::ExceptionGenerator::RepeatType::Daily},
        {2, date::ExceptionGenerator::RepeatType::MonthlyDay},
        {3, date::ExceptionGenerator::RepeatType::MonthlyWeekDay},
        {4, date::ExceptionGenerator::RepeatType::YearlyDay},
        {5, date::ExceptionGenerator::RepeatType::YearlyWeekDay},
        {9, date::ExceptionGenerator::RepeatType::Daily},
    };
    for (const auto& rule : rules) {
        HauloraExceptionRule other;
        other.type = rule.type;
        // The low byte of 0x0305 is 5, which is May; the 3 above it is dropped.
        other.month = 0x0305; // only the low byte counts
        other.day = 12;
        other.ordinal = 2;
        other.weekDay = 4;
        HauloraImport each;
        const domain::Calendar& c = ImportHauloraCalendar(each,
            HauloraCalendarBlock({HauloraException("x", HauloraSeconds("2012-01-01 00:00:00"),
                HauloraSeconds("2014-01-01 00:00:00"), other)}));
        const auto& generator = dynamic_cast<const date::ExceptionGenerator&>(*c.GetGenerators().at(0));
        EXPECT_EQ(generator.GetRepeatType(), rule.expected) << rule.type;
        // The month is compared just for the two yearly types, the ones that repeat in a given
        // month.
        if (rule.type == 4 || rule.type == 5) {
            EXPECT_EQ(generator.GetMonth(), date::Month::May) << rule.type;
        }
    }
}

TEST(HauloraCalendar, RefusesDamagedBlocks)
{
    HauloraExceptionRule badWeekDay;
    // Type 3 repeats on a week day of the month, so here the value 300 is put to use.
    badWeekDay.type = 3;
    badWeekDay.weekDay = 300;
    // The cases go from a wrong header to wrong contents. The block cut short has one of its four
    // doubles. The two huge counts claim far more data than follows, and the expected error is the
    // one for a short archive, so a count has to be held against the bytes that are left and not
    // be trusted for an allocation.
    const struct {
        const char* what;
        HauloraBytes block;
        const char* error;
    } cases[] = {
        {"format 13", HauloraCalendarBlock({}, 13), "invalid file format"},
        {"unknown generator kind", HauloraBytes().BigI32(14).BigI32(1).BigI32(3).BigI32(0), "invalid file format"},
        {"block cut short", HauloraBytes().BigI32(14).BigI32(0).F64(8), "the archive is cut short"},
        {"name of 2 G characters", HauloraBytes().BigI32(14).BigI32(1).BigI32(1).BigI32(0x7FFFFFFF), "the archive is cut short"},
        {"span count of 2^40",
            HauloraBytes()
                .BigI32(14)
                .BigI32(1)
                .BigI32(1)
                .BigI32(0)
                .I64(HauloraSeconds("2012-01-01 00:00:00"))
                .I64(HauloraSeconds("2013-01-01 00:00:00"))
                .I64(std::int64_t(1) << 40),
            "the archive is cut short"},
        {"week day 300",
            HauloraCalendarBlock({HauloraException(
                "x", HauloraSeconds("2012-01-01 00:00:00"), HauloraSeconds("2013-01-01 00:00:00"), badWeekDay)}),
            "calendar exception: week day 300 is out of range"},
    };
    for (const auto& c : cases) {
        // The whole text is compared, so rewording an error message in the importer means changing
        // it here too.
        EXPECT_EQ(HauloraCalendarError(c.block), c.error) << c.what;
    }
}

} // namespace
} // namespace hl::importexport
