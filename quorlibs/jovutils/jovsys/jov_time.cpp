/*
 * Implements CTime's conversion from file times, its formatting and its calendar readings. m_time
 * counts seconds since 1970 in UTC, and each reading is derived from it on demand through the
 * conversions in jov_systime, with nothing cached. Formatting widens the pattern to wchar_t, runs
 * wcsftime and turns the result back into UTF-16. Failed readings come back as an empty string, 0
 * or false; only FromFileTime also reports failed checks to the log.
 */
#include "jovsys/jov_time.h"

#include "jovsys/jov_logging.h"

#include <cwchar>
#include <string>

namespace {

// The source tag and lines under which the SDK's log has always reported
// these checks; log readers search for them.
constexpr const char* kCheckSource = "jov_time";
// Passed to DbgChk in place of __LINE__, so the reported numbers stay put when code here moves.
constexpr int kLineFileTimeToSystemTime = 511;
constexpr int kLineToLocal = 518;
constexpr int kLineLocalToSystemTime = 441;

// In wchar_t units, with the terminator included.
constexpr int kFormatBufferSize = 128;

// wcsftime works on the platform's wchar_t: UTF-32 here, UTF-16 on Windows.
std::wstring ToWide(const char16_t* text)
{
    std::wstring out;
    for (; *text; ++text) {
        char32_t c = *text;
        if constexpr (sizeof(wchar_t) == 4) {
            // Reading text[1] is within bounds because text[0] is not the terminator. The pair
            // D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600; a surrogate without its
            // partner is passed on unchanged.
            if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[1]) - 0xDC00);
                ++text;
            }
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

jov_text::CJovStringW FromWide(const wchar_t* text, std::size_t length)
{
    std::u16string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and lower
        // ten bits DE00. Where wchar_t has 16 bits this branch is not taken and pairs are copied
        // unit by unit.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return jov_text::CJovStringW(out.data(), static_cast<int>(out.size()));
}

jov_text::CJovStringW FormatTm(const std::tm& tm, const char16_t* pattern)
{
    const std::wstring widePattern = ToWide(pattern);
    wchar_t buffer[kFormatBufferSize];
    const std::size_t length = std::wcsftime(buffer, kFormatBufferSize, widePattern.c_str(), &tm);
    // wcsftime returns 0 both for a text that does not fit and for an empty one, and the buffer is
    // not to be read after the former.
    return length == 0 ? jov_text::CJovStringW() : FromWide(buffer, length);
}

} // namespace

CTime CTime::FromFileTime(jov::sys::FileTime fileTime, int /*daylightSaving*/)
{
    jov::sys::SystemTime utc;
    if (!jov::sys::FileTimeToSystemTime(fileTime, utc)) {
        jov_logging::DbgChk(kCheckSource, kLineFileTimeToSystemTime, "Invalid argument");
        return CTime();
    }
    jov::sys::SystemTime local;
    if (!jov::sys::SystemTimeToLocal(utc, local)) {
        jov_logging::DbgChk(kCheckSource, kLineToLocal, "Invalid argument");
        return CTime();
    }
    // An early year is an ordinary result and not a failed check, so nothing is logged.
    if (local.wYear < 1900)
        return CTime();
    jov::sys::SystemTime back;
    // Daylight saving is decided anew from the clock reading. In the hour that repeats when it
    // ends, two file times an hour apart show the same reading and can give the same CTime.
    if (!jov::sys::LocalToSystemTime(local, back)) {
        jov_logging::DbgChk(kCheckSource, kLineLocalToSystemTime, "Illegal input time");
        return CTime();
    }
    // The calendar arithmetic cannot fail, so -1 is the last second of 1969
    // and no error mark.
    return CTime(jov::sys::TmToUtcSeconds(jov::sys::SystemTimeToTm(back)));
}

jov_text::CJovStringW CTime::Format(const char16_t* pattern) const
{
    std::tm local{};
    if (!pattern || !jov::sys::UtcToLocalTm(m_time, local))
        return {};
    return FormatTm(local, pattern);
}

jov_text::CJovStringW CTime::FormatUtc(const char16_t* pattern) const
{
    std::tm utc{};
    if (!pattern || !jov::sys::UtcToTm(m_time, utc))
        return {};
    return FormatTm(utc, pattern);
}

jov_text::CJovStringW CTime::FormatIso8601(bool utc) const
{
    std::tm local{};
    std::int64_t offsetMinutes = 0;
    if (!utc) {
        if (!jov::sys::UtcToLocalTm(m_time, local))
            return {};
        // Taking the local reading as if it were UTC exposes the offset. For second 1583402400,
        // 10:00 UTC, a zone one hour ahead reads 11:00, which counts as 1583406000; the difference
        // of 3600 seconds is 60 minutes.
        offsetMinutes = (jov::sys::TmToUtcSeconds(local) - m_time) / 60;
    }
    // An offset under one minute truncates to 0 and takes the UTC form as well.
    if (utc || offsetMinutes == 0)
        return FormatUtc(u"%Y-%m-%dT%H:%M:%SZ");

    jov_text::CJovStringW text = FormatTm(local, u"%Y-%m-%dT%H:%M:%S");
    // Without this return a failed format would yield a bare offset.
    if (text.IsEmpty())
        return text;
    // The sign is written separately, so hours and minutes are split from the absolute value: -210
    // gives 3 and 30, written as -03:30.
    const std::int64_t minutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    const int hours = static_cast<int>(minutes / 60);
    const int rest = static_cast<int>(minutes % 60);
    const char16_t offset[] = {offsetMinutes > 0 ? u'+' : u'-',
                               static_cast<char16_t>(u'0' + hours / 10 % 10),
                               static_cast<char16_t>(u'0' + hours % 10),
                               u':',
                               static_cast<char16_t>(u'0' + rest / 10),
                               static_cast<char16_t>(u'0' + rest % 10)};
    // The array has no terminator, hence the explicit length.
    text.Append(offset, 6);
    return text;
}

bool CTime::GetAsSystemTime(jov::sys::SystemTime& time, bool local) const
{
    std::tm tm{};
    const bool read = local ? jov::sys::UtcToLocalTm(m_time, tm) : jov::sys::UtcToTm(m_time, tm);
    // The fraction is a part of one second; anything else has no milliseconds.
    const double ms = m_fraction * 1000.0;
    // The range test also turns a NaN into 0 and keeps the cast within what 16 bits hold. A
    // fraction of 0.25 gives 250; parts of a millisecond are cut off.
    const auto milliseconds = static_cast<std::uint16_t>(ms >= 0.0 && ms < 1000.0 ? ms : 0.0);
    jov::sys::SystemTime result;
    if (!read || !jov::sys::TmToSystemTime(tm, milliseconds, result))
        return false;
    time = result;
    return true;
}

int CTime::GetYear() const
{
    std::tm local{};
    // tm_year counts from 1900 and tm_mon, in GetMonth, from 0, while tm_mday is already the day
    // number.
    return jov::sys::UtcToLocalTm(m_time, local) ? local.tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    std::tm local{};
    // No month or day is numbered 0, so 0 from here or from GetDay can only mean a failed reading.
    return jov::sys::UtcToLocalTm(m_time, local) ? local.tm_mon + 1 : 0;
}

int CTime::GetDay() const
{
    std::tm local{};
    return jov::sys::UtcToLocalTm(m_time, local) ? local.tm_mday : 0;
}
