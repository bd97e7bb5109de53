#include "jovsys/jov_time.h"

#include "TempFolder.h"
#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using jov::test::Utf8;

namespace {

void SetTimeZone(const char* tz)
{
#ifdef _WIN32
    _putenv_s("TZ", tz);
    _tzset();
#else
    setenv("TZ", tz, 1);
    tzset();
#endif
}

// Every test runs in a fixed zone; the previous TZ comes back afterwards.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("TZ");
        m_hadZone = previous != nullptr;
        m_previousZone = previous ? previous : "";
        SetTimeZone("UTC0");
    }
    void TearDown() override
    {
        if (m_hadZone) {
            SetTimeZone(m_previousZone.c_str());
        } else {
#ifndef _WIN32
            unsetenv("TZ");
            tzset();
#endif
        }
    }

    // Central Europe: +01:00 in winter, +02:00 in summer.
    static void UseCentralEurope() { SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"); }

private:
    bool m_hadZone = false;
    std::string m_previousZone;
};

constexpr std::int64_t k20200305T100000Z = 1583402400;

// 100-ns ticks since 1601 of a time in seconds since 1970.
constexpr jov::sys::FileTime ToFileTime(std::int64_t seconds)
{
    return static_cast<jov::sys::FileTime>(seconds + 11644473600) * 10000000;
}

TEST_F(TimeTest, Iso8601OfZeroRoundTrips)
{
    const CTime zero(0);
    EXPECT_EQ(Utf8(zero.FormatIso8601(true)), "1970-01-01T00:00:00Z");
    CTime parsed(99);
    ASSERT_TRUE(CTime::Parse("1970-01-01T00:00:00Z", parsed));
    EXPECT_EQ(parsed.GetTime(), 0);
}

TEST_F(TimeTest, Iso8601WithLocalOffset)
{
    UseCentralEurope();
    EXPECT_EQ(Utf8(CTime(k20200305T100000Z).FormatIso8601(false)), "2020-03-05T11:00:00+01:00");
    EXPECT_EQ(Utf8(CTime(k20200305T100000Z + 120 * 86400).FormatIso8601(false)), "2020-07-03T12:00:00+02:00");
    EXPECT_EQ(Utf8(CTime(k20200305T100000Z).FormatIso8601(true)), "2020-03-05T10:00:00Z");
    SetTimeZone("<-0330>3:30");
    EXPECT_EQ(Utf8(CTime(k20200305T100000Z).FormatIso8601(false)), "2020-03-05T06:30:00-03:30");
    SetTimeZone("UTC0");
    EXPECT_EQ(Utf8(CTime(k20200305T100000Z).FormatIso8601(false)), "2020-03-05T10:00:00Z");
}

TEST_F(TimeTest, LocalIso8601TextParsesBackToTheSameInstant)
{
    UseCentralEurope();
    for (std::int64_t t : {k20200305T100000Z, k20200305T100000Z + 120 * 86400, std::int64_t(0)}) {
        const std::string text = Utf8(CTime(t).FormatIso8601(false));
        CTime parsed;
        ASSERT_TRUE(CTime::Parse(text.c_str(), parsed)) << text;
        EXPECT_EQ(parsed.GetTime(), t) << text;
    }
}

struct ParseCase {
    const char* text;
    std::int64_t seconds;
};

TEST_F(TimeTest, ParseReadsTheFourPatterns)
{
    const ParseCase cases[] = {
        {"2020-03-05 10:00:00", k20200305T100000Z},
        {"2020-03-05T10:00:00", k20200305T100000Z},
        {"2020-03-05T10:00:00Z", k20200305T100000Z},
        {"2020-03-05T10:00:00.999Z", k20200305T100000Z}, // sub-seconds ignored
        {"2020-03-05", k20200305T100000Z - 10 * 3600},    // a date alone is midnight UTC
        {"03/05/2020 10:00:00", k20200305T100000Z},        // month first
        {"2020/03/05 10:00:00", k20200305T100000Z},
        {"05.03.2020 10:00:00", k20200305T100000Z},        // day first, not 3 May
        {"25.03.2020 10:00:00", k20200305T100000Z + 20 * 86400},
        {"05.03.2020T10:00:00", k20200305T100000Z},
        {"1969-12-31 23:59:59", -1},
        {"1900-01-01 00:00:00", -2208988800},
    };
    for (const auto& c : cases) {
        CTime parsed(12345);
        ASSERT_TRUE(CTime::Parse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.GetTime(), c.seconds) << c.text;
        EXPECT_EQ(parsed.GetFraction(), 0.0);
    }
}

TEST_F(TimeTest, ParseTakesAZoneOffsetOffToGiveUtc)
{
    const ParseCase cases[] = {
        {"2020-03-05T11:00:00+01:00", k20200305T100000Z},
        {"2020-03-05T06:30:00-03:30", k20200305T100000Z},
        {"2020-03-05T11:00:00.5+0100", k20200305T100000Z},
        {"2020-03-05T10:00:00+00:00", k20200305T100000Z},
        {"2020-03-05T10:00:00 +01:00", k20200305T100000Z}, // not an offset: ignored
    };
    for (const auto& c : cases) {
        CTime parsed;
        ASSERT_TRUE(CTime::Parse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.GetTime(), c.seconds) << c.text;
    }
}

TEST_F(TimeTest, ParseTakesALeapSecondAsTheFirstSecondOfTheNextDay)
{
    constexpr std::int64_t k20170101T000000Z = 1483228800;
    const ParseCase cases[] = {
        {"2016-12-31T23:59:60Z", k20170101T000000Z},
        {"2016-12-31 23:59:60", k20170101T000000Z},
        {"2017-01-01T00:59:60+01:00", k20170101T000000Z},
        {"2016-12-31T18:29:60-05:30", k20170101T000000Z},
        {"2016-12-31T23:59:59Z", k20170101T000000Z - 1},
    };
    for (const auto& c : cases) {
        CTime parsed;
        ASSERT_TRUE(CTime::Parse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.GetTime(), c.seconds) << c.text;
    }
}

TEST_F(TimeTest, ParseIsIndependentOfTheLocalZone)
{
    UseCentralEurope();
    CTime parsed;
    ASSERT_TRUE(CTime::Parse("2020-03-05 10:00:00", parsed));
    EXPECT_EQ(parsed.GetTime(), k20200305T100000Z);
}

TEST_F(TimeTest, ParseRefusesOtherTexts)
{
    for (const char* text : {"", "abc", "2020-03.05 10:00:00", "2020/03-05 10:00:00", "05/03.2020 10:00:00",
                             "2020-03-05X10:00:00", "2020-02-30 00:00:00", "2020-13-01 00:00:00",
                             "2020-03-05 10.00.00", "2020-03-05T10:00:00+25:00",
                             // clock fields past their range are not rolled over
                             "2020-03-05 24:00:00", "2020-03-05 25:59:59", "2020-03-05 09:60:00",
                             "2020-03-05 09:61:61", "2020-03-05T10:00:61Z", "2020-03-05 10:00:123",
                             "03/05/2020 24:00:00", "05.03.2020 10:60:00",
                             // a leap second only at the end of a UTC day
                             "2020-03-05 10:00:60", "2016-12-31T23:58:60Z", "2016-12-31T23:59:60+01:00"}) {
        CTime parsed(777);
        EXPECT_FALSE(CTime::Parse(text, parsed)) << text;
        EXPECT_EQ(parsed.GetTime(), 777) << text;
    }
    CTime parsed(777);
    EXPECT_FALSE(CTime::Parse(nullptr, parsed));
}

TEST_F(TimeTest, SpanPartsTruncateTowardZero)
{
    const CTimeSpan span(1, 1, 1, 1);
    EXPECT_EQ(span.GetTotalSeconds(), 90061);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 1);
    EXPECT_EQ(span.GetMinutes(), 1);
    EXPECT_EQ(span.GetSeconds(), 1);
    const CTimeSpan negative = -span;
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -1);
    EXPECT_EQ(negative.GetMinutes(), -1);
    EXPECT_EQ(negative.GetSeconds(), -1);
    const CTimeSpan hours(0, 49, 59, 59);
    EXPECT_EQ(hours.GetDays(), 2);
    EXPECT_EQ(hours.GetHours(), 1);
    EXPECT_EQ(hours.GetMinutes(), 59);
}

TEST_F(TimeTest, Arithmetic)
{
    const CTime start(k20200305T100000Z);
    const CTime end = start + CTimeSpan(2, 3, 0, 0);
    EXPECT_EQ((end - start).GetTotalSeconds(), 2 * 86400 + 3 * 3600);
    EXPECT_EQ(end - CTimeSpan(2, 3, 0, 0), start);
    EXPECT_LT(start, end);
    CTime moving = start;
    moving += CTimeSpan(60);
    moving -= CTimeSpan(30);
    EXPECT_EQ(moving.GetTime(), start.GetTime() + 30);
}

TEST_F(TimeTest, SystemTimeTakesMillisecondsFromTheFraction)
{
    jov::sys::SystemTime st;
    ASSERT_TRUE(CTime(k20200305T100000Z, 0.25).GetAsSystemTime(st, false));
    EXPECT_EQ(st.wYear, 2020);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wDayOfWeek, 4); // Thursday
    EXPECT_EQ(st.wHour, 10);
    EXPECT_EQ(st.wMinute, 0);
    EXPECT_EQ(st.wSecond, 0);
    EXPECT_EQ(st.wMilliseconds, 250);

    UseCentralEurope();
    ASSERT_TRUE(CTime(k20200305T100000Z).GetAsSystemTime(st, true));
    EXPECT_EQ(st.wHour, 11);
    EXPECT_EQ(st.wMilliseconds, 0);
}

TEST_F(TimeTest, LocalDateParts)
{
    UseCentralEurope();
    const CTime newYear(1577833200); // 2019-12-31T23:00:00Z
    EXPECT_EQ(newYear.GetYear(), 2020);
    EXPECT_EQ(newYear.GetMonth(), 1);
    EXPECT_EQ(newYear.GetDay(), 1);
}

TEST_F(TimeTest, FormatUsesLocalOrUtcReading)
{
    UseCentralEurope();
    const CTime t(k20200305T100000Z);
    EXPECT_EQ(Utf8(t.Format(u"%H:%M %d.%m.%Y")), "11:00 05.03.2020");
    EXPECT_EQ(Utf8(t.FormatUtc(u"%H:%M")), "10:00");
    EXPECT_TRUE(t.Format(nullptr).IsEmpty());
    EXPECT_TRUE(t.Format(u"").IsEmpty());
    // 128 characters do not fit the buffer with its terminator.
    const std::u16string longPattern(128, u'x');
    EXPECT_TRUE(t.FormatUtc(longPattern.c_str()).IsEmpty());
    EXPECT_EQ(t.FormatUtc(std::u16string(127, u'x').c_str()).GetLength(), 127);
    EXPECT_EQ(t.FormatUtc(u"\u00E4\U0001F600%Y").View(), std::u16string_view(u"\u00E4\U0001F6002020"));
}

TEST_F(TimeTest, FromFileTimeGivesTheUtcSeconds)
{
    UseCentralEurope();
    EXPECT_EQ(CTime::FromFileTime(ToFileTime(k20200305T100000Z) + 9999999).GetTime(), k20200305T100000Z);
    EXPECT_EQ(CTime::FromFileTime(ToFileTime(k20200305T100000Z + 120 * 86400), 1).GetTime(),
              k20200305T100000Z + 120 * 86400);
    EXPECT_EQ(CTime::FromFileTime(ToFileTime(0)).GetTime(), 0);
    EXPECT_EQ(CTime::FromFileTime(ToFileTime(-1)).GetTime(), -1); // a valid second, not a failure
}

TEST_F(TimeTest, FromFileTimeBefore1900GivesZeroWithoutACheck)
{
    const int before = CountLogLines(" ; DBGCHK ");
    EXPECT_EQ(CTime::FromFileTime(0).GetTime(), 0);                      // 1601
    EXPECT_EQ(CTime::FromFileTime(ToFileTime(-2208988801)).GetTime(), 0); // 1899-12-31 23:59:59
    EXPECT_EQ(CTime::FromFileTime(ToFileTime(-2208988800)).GetTime(), -2208988800);
    EXPECT_EQ(CountLogLines(" ; DBGCHK "), before);
}

TEST_F(TimeTest, FromFileTimeRefusedByThePlatformIsAFailedCheck)
{
    const int before = CountLogLines(" ; DBGCHK Invalid argument jov_time:511\r\n");
    EXPECT_EQ(CTime::FromFileTime(0x8000000000000000ull).GetTime(), 0);
    if (before >= 0)
        EXPECT_EQ(CountLogLines(" ; DBGCHK Invalid argument jov_time:511\r\n"), before + 1);
}

} // namespace
