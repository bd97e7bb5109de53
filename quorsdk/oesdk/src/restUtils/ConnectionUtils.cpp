#include "ConnectionUtils.h"

#include "RestText.h"
#include "fs/jov_path.h"
#include "jovsys/jov_logging.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <vector>

namespace jov::cloud {

namespace {

// A whole decimal number of `text`; false when anything else is in it.
bool ReadIsoNumber(std::string_view text, std::int64_t& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Splits at every `separator`; exactly `count` parts or false.
bool SplitIsoParts(std::string_view text, char separator, std::size_t count, std::vector<std::string_view>& parts)
{
    parts.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            break;
        start = at + 1;
    }
    return parts.size() == count;
}

// Microseconds since 1970 of "Y-M-D" and "h:m:s[.fraction]".
bool IsoLocalMicroseconds(std::string_view date, std::string_view time, std::int64_t& micro)
{
    std::vector<std::string_view> parts;
    std::int64_t year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (!SplitIsoParts(date, '-', 3, parts) || !ReadIsoNumber(parts[0], year) || !ReadIsoNumber(parts[1], month) ||
        !ReadIsoNumber(parts[2], day))
        return false;
    std::string_view fraction;
    if (const std::size_t dot = time.find('.'); dot != std::string_view::npos) {
        fraction = time.substr(dot + 1);
        time = time.substr(0, dot);
        if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
    }
    if (!SplitIsoParts(time, ':', 3, parts) || !ReadIsoNumber(parts[0], hours) || !ReadIsoNumber(parts[1], minutes) ||
        !ReadIsoNumber(parts[2], seconds))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hours > 23 || minutes > 59 || seconds > 60 ||
        hours < 0 || minutes < 0 || seconds < 0 || year < 0 || year > 9999)
        return false;
    std::int64_t fractionMicro = 0;
    for (std::size_t i = 0; i < 6; ++i)
        fractionMicro = fractionMicro * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    micro = ((DaysFromCivil(year, month, day) * 24 + hours) * 60 + minutes) * 60 + seconds;
    micro = micro * 1000000 + fractionMicro;
    return true;
}

// The zone offset "hh:mm" or "hh" in milliseconds.
bool IsoOffsetMs(std::string_view text, std::int64_t& offset)
{
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    const std::size_t colon = text.find(':');
    if (!ReadIsoNumber(text.substr(0, colon), hours))
        return false;
    if (colon != std::string_view::npos && !ReadIsoNumber(text.substr(colon + 1), minutes))
        return false;
    offset = hours * 3600000 + minutes * 60000;
    return true;
}

bool IsUnreservedByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// UTF-16 without an unpaired surrogate.
bool IsWellFormedUtf16(const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of the first machine id file that holds one.
bool ReadMachineIdBytes(std::vector<unsigned char>& bytes)
{
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string text;
        if (!(in >> text) || text.size() % 2 != 0)
            continue;
        bytes.clear();
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const int high = HexDigitValue(text[i]);
            const int low = HexDigitValue(text[i + 1]);
            if (high < 0 || low < 0)
                break;
            bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        }
        if (!bytes.empty() && bytes.size() * 2 == text.size())
            return true;
    }
    return false;
}

} // namespace

std::int64_t ParseIsoTimeMs(const std::u16string& wide)
{
    std::string text;
    for (const char16_t c : wide)
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    if (text.empty()) {
        JOV_DBGCHK("");
        return 0;
    }
    if (text.back() == 'Z')
        text.pop_back();
    const std::size_t t = text.find('T');
    const std::string_view date = std::string_view(text).substr(0, t);
    std::string_view time = t == std::string::npos ? std::string_view() : std::string_view(text).substr(t + 1);
    const std::size_t plus = time.find('+');
    const std::size_t minus = time.find('-');
    const std::size_t zone = std::min(plus, minus);
    std::int64_t offset = 0;
    bool readable = true;
    if (zone != std::string_view::npos) {
        readable = IsoOffsetMs(time.substr(zone + 1), offset);
        if (time[zone] == '+')
            offset = -offset;
        time = time.substr(0, zone);
    }
    std::int64_t micro = 0;
    if (!readable || !IsoLocalMicroseconds(date, time, micro)) {
        JOV_DBGCHK("");
        return 0;
    }
    return micro / 1000 + offset;
}

std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t CurrentTimeS()
{
    return NowMs() / 1000;
}

bool MachineIdHex(std::u16string& out)
{
    std::vector<unsigned char> bytes;
    if (!ReadMachineIdBytes(bytes))
        return false;
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string hex;
    for (const unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
    out = std::move(hex);
    return true;
}

std::string PercentEncode(const std::u16string& text)
{
    if (!IsWellFormedUtf16(text))
        return {};
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char byte : ToUtf8(text)) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsUnreservedByte(c)) {
            encoded.push_back(byte);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[c >> 4]);
            encoded.push_back(digits[c & 0xF]);
        }
    }
    return encoded;
}

std::string EncodePathSegment(const std::u16string& segment)
{
    if (segment == u"." || segment == u"..")
        return "_";
    const jov::fs::CJovStringW valid = jov::fs::makeValidFileName(jov::fs::CJovStringW(segment));
    return PercentEncode(std::u16string(valid.View()));
}

std::string EncodePath(const std::u16string& path)
{
    std::string encoded;
    std::size_t at = 0;
    while (at < path.size() && path[at] == u'/') {
        encoded.push_back('/');
        ++at;
    }
    while (true) {
        at = path.find_first_not_of(u'/', at);
        if (at == std::u16string::npos)
            break;
        const std::size_t end = path.find(u'/', at);
        encoded += EncodePathSegment(path.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at));
        if (end == std::u16string::npos)
            break;
        encoded.push_back('/');
        at = end;
    }
    return encoded;
}

std::u16string SiteRegionToText(SiteRegion region)
{
    switch (region) {
    case SiteRegion::Ap:
        return u"ap";
    case SiteRegion::Eu:
        return u"eu";
    default:
        return u"us";
    }
}

SiteRegion SiteRegionFromText(const std::u16string& code)
{
    if (code == u"ap")
        return SiteRegion::Ap;
    if (code == u"eu")
        return SiteRegion::Eu;
    return SiteRegion::Us;
}

std::u16string SiteSizeToText(SiteSize size)
{
    return size == SiteSize::Large ? u"large" : u"medium";
}

SiteSize SiteSizeFromText(const std::u16string& code)
{
    return code == u"medium" ? SiteSize::Medium : SiteSize::Large;
}

} // namespace jov::cloud
