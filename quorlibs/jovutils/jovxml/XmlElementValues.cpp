// The typed readings of an element's text content.

#include "jovxml/XmlElement.h"

#include "formats/jov_formats.h"
#include "jovtext/jov_numbers.h"
#include "jovxml/TimestampCache.h"
#include "jovxml/XmlExpatHybridParser.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <span>

namespace jov {

using jov_text::CJovStringA;
using jov_text::CJovStringW;

namespace {

int Base64Symbol(char ch)
{
    if (ch >= 'A' && ch <= 'Z') {
        return ch - 'A';
    }
    if (ch >= 'a' && ch <= 'z') {
        return 26 + (ch - 'a');
    }
    if (ch >= '0' && ch <= '9') {
        return 52 + (ch - '0');
    }
    // There is no result for "not a symbol": whatever matched nothing above, '/' included, gives
    // 63. GetBinary64 therefore drops white space beforehand and tests for '=' itself.
    return ch == '+' ? 62 : 63;
}

bool IsBase64Space(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
}

// An ISO 8601 duration "[-]P[nD][T[nH][nM][nS]]" in seconds; none when
// the text is malformed. At least one component is given, and a "T" is
// followed by at least one. Years, months and weeks have no fixed length in
// seconds, so such texts are refused rather than read as something else,
// as are fractions, which a span of whole seconds cannot hold.
std::optional<std::int64_t> ParseDuration(std::u16string_view text)
{
    struct Designator {
        char16_t letter;
        std::int64_t seconds;
    };
    static constexpr Designator dateDesignators[] = {{u'D', 86400}};
    static constexpr Designator timeDesignators[] = {{u'H', 3600}, {u'M', 60}, {u'S', 1}};
    std::size_t position = 0;
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative) {
        ++position;
    }
    if (position >= text.size() || text[position] != u'P') {
        return std::nullopt;
    }
    ++position;
    std::int64_t total = 0;
    // Reads "<digits><designator>" components in the designators' order:
    // how many, or -1 for a malformed or too large one.
    const auto readComponents = [&](std::span<const Designator> designators) {
        // The index only moves forward, across components too, so a repeated or misplaced
        // designator finds no match: "1H30M" gives 3600 + 1800 = 5400, while "30M1H" is malformed.
        std::size_t next = 0;
        int count = 0;
        while (position < text.size() && text[position] >= u'0' && text[position] <= u'9') {
            std::int64_t value = 0;
            for (; position < text.size() && text[position] >= u'0' && text[position] <= u'9'; ++position) {
                // A number beyond what a span holds is as unreadable as a letter.
                if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
                    return -1;
                }
                // The bound above leaves room for the largest digit, so value * 10 + 9 still fits
                // in 64 bits.
                value = value * 10 + (text[position] - u'0');
            }
            while (position < text.size() && next < designators.size() &&
                   designators[next].letter != text[position]) {
                ++next;
            }
            // Either the digits ended the text without a letter, or the letter is not among the
            // designators still allowed.
            if (position == text.size() || next == designators.size()) {
                return -1;
            }
            const std::int64_t seconds = designators[next].seconds;
            // Tested by division, because value * seconds + total could itself overflow. The total
            // is never negative here, so neither is the room left.
            if (value > (std::numeric_limits<std::int64_t>::max() - total) / seconds) {
                return -1;
            }
            total += value * seconds;
            ++next;
            ++position;
            ++count;
        }
        return count;
    };
    // Zero components is no error yet: in "PT5M" the date part is empty and reading stops at once
    // at the "T".
    const int dateComponents = readComponents(dateDesignators);
    if (dateComponents < 0) {
        return std::nullopt;
    }
    // Without a time part a date component is required: "P2D" is 172800 seconds, a bare "P" is
    // refused.
    if (position == text.size()) {
        if (dateComponents == 0) {
            return std::nullopt;
        }
        return negative ? -total : total;
    }
    if (text[position] != u'T') {
        return std::nullopt;
    }
    ++position;
    // Zero is refused along with -1 here, since a "T" with nothing after it is malformed; the
    // position test refuses characters left over after the last component.
    if (readComponents(timeDesignators) <= 0 || position != text.size()) {
        return std::nullopt;
    }
    return negative ? -total : total;
}

} // namespace

CJovStringW XmlElement::GetText() const
{
    MakeCurrent();
    return Content().ToString();
}

CJovStringW XmlElement::GetText(const CJovStringW& defaultText) const
{
    MakeCurrent();
    return HasContent() ? Content().ToString() : defaultText;
}

const XmlTextBuffer& XmlElement::GetTextBuffer() const
{
    MakeCurrent();
    return Content();
}

// Runs MakeCurrent for the getters that begin with it, so they need not do so themselves. The
// doubled percent sign survives this Format as "%s", which leaves the element's place in the
// message open, as in the other texts given to Throw.
void XmlElement::RequireContent(const char16_t* kind) const
{
    MakeCurrent();
    if (!HasContent()) {
        Throw(jov_text::Format(u"Empty content (%s) for element %%s", kind).GetString());
    }
}

int XmlElement::GetInt() const
{
    RequireContent(u"int");
    // The caller gets this 0 if ParseInt leaves the value unwritten.
    int value = 0;
    char16_t wide[shortTextMax + 1];
    // Short content is widened into a buffer on the stack, which spares building a string; other
    // content takes the longer way below.
    if (WidenShortAscii(wide)) {
        jov_text::ParseInt(wide, value);
        return value;
    }
    jov_text::ParseInt(Content().ToString().GetString(), value);
    return value;
}

// Reads a plain decimal straight from the bytes held as read. False means only that this way does
// not apply, and the caller must then parse the content otherwise and disregard the value.
// "-12.50" gives mantissa 1250 with two fraction digits, so 1250 / 100 and then the sign: -12.5.
bool XmlElement::ParseShortDecimal(double& value) const
{
    if (!m_short.held) {
        return false;
    }
    const char* first = m_short.bytes;
    const char* last = first + m_short.length;
    const bool negative = first != last && *first == '-';
    const char* at = negative ? first + 1 : first;
    // Digits before and after the point, and all of them as one number; the
    // two runs are read apart, so that a digit costs one test.
    std::uint64_t mantissa = 0;
    const char* const wholeStart = at;
    // A character below '0' becomes a huge unsigned number, so one comparison checks both ends of
    // the range.
    for (; at != last && unsigned(*at - '0') <= 9; ++at) {
        // A long run of digits can wrap the mantissa, which does no harm: it is used only when
        // there are at most 15 digits in all.
        mantissa = mantissa * 10 + std::uint64_t(*at - '0');
    }
    const int whole = int(at - wholeStart);
    bool point = false;
    int fraction = 0;
    if (at != last && *at == '.') {
        point = true;
        const char* const fractionStart = ++at;
        for (; at != last && unsigned(*at - '0') <= 9; ++at) {
            mantissa = mantissa * 10 + std::uint64_t(*at - '0');
        }
        fraction = int(at - fractionStart);
    }
    // An exponent, a leading plus sign or a space stops the loops early and leaves the text to the
    // full parser.
    if (at != last) {
        return false;
    }
    const bool digit = whole + fraction > 0;
    // Up to 15 digits are exact in a double, as is ten to a power up to
    // 22: one division then rounds as the full conversion does.
    if (whole > 0 && (!point || fraction > 0) && whole + fraction <= 15) {
        // The index stays inside the table: with at least one whole digit and 15 in all, there are
        // at most 14 fraction digits.
        static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double magnitude = double(mantissa) / powers[fraction];
        // The sign is applied to the double, not to the integer mantissa, so "-0" keeps its
        // negative zero.
        value = negative ? -magnitude : magnitude;
        return true;
    }
    // Left for this call are texts such as "5." and ".5" and those with more than 15 digits; it
    // must consume the whole text to count.
    const auto result = std::from_chars(first, last, value);
    return digit && result.ec == std::errc() && result.ptr == last;
}

double XmlElement::GetDouble() const
{
    RequireContent(u"double");
    double value = 0.0;
    if (ParseShortDecimal(value)) {
        return value;
    }
    char16_t wide[shortTextMax + 1];
    if (WidenShortAscii(wide)) {
        return jov::formats::ParseDouble(wide);
    }
    return jov::formats::ParseDouble(Content().ToString().GetString());
}

bool XmlElement::GetBool() const
{
    RequireContent(u"bool");
    // Other content, such as "1", reads as false and raises no error.
    return Content().ToString() == u"true";
}

std::uint32_t XmlElement::GetColor() const
{
    RequireContent(u"color");
    const CJovStringA text = jov_text::ToNarrow(Content().ToString());
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    // Takes the digits as red, green, blue but returns red in the lowest byte: "FF8000" gives 255
    // + 128 * 256 + 0 = 33023. A component that is not read stays 0.
    std::sscanf(text.GetString(), "%2X%2X%2X", &red, &green, &blue);
    return red + green * 256 + blue * 65536;
}

GUID XmlElement::GetGuid() const
{
    MakeCurrent();
    const CJovStringW content = Content().ToString();
    if (content.IsEmpty()) {
        Throw(u"Empty content (guid) for element %s");
    }
    const CJovStringA text = jov_text::ToNarrow(content);
    unsigned data1 = 0;
    unsigned data2 = 0;
    unsigned data3 = 0;
    unsigned bytes[8] = {};
    GUID guid{};
    // %x stores an unsigned int, so the fields are read into wide variables and narrowed only
    // after all of them have matched.
    const int fields =
        std::sscanf(text.GetString(), "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", &data1, &data2, &data3,
                    &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7]);
    // Malformed text gives the all-zero GUID, not a half-filled one and not an error; only empty
    // content throws.
    if (fields != 11) {
        return guid;
    }
    guid.Data1 = data1;
    guid.Data2 = static_cast<std::uint16_t>(data2);
    guid.Data3 = static_cast<std::uint16_t>(data3);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = static_cast<std::uint8_t>(bytes[i]);
    }
    return guid;
}

std::vector<std::uint8_t> XmlElement::GetBinary64() const
{
    MakeCurrent();
    const CJovStringW content = Content().ToString();
    if (content.IsEmpty()) {
        Throw(u"Empty content (binary64) for element %s");
    }
    // Writers that break base64 into lines are read as well.
    const CJovStringA narrow = jov_text::ToNarrow(content);
    std::string text;
    text.reserve(std::size_t(narrow.GetLength()));
    // White space goes first because the decoder below finds its groups by position, four
    // characters at a time.
    for (char ch : narrow.View()) {
        if (!IsBase64Space(ch)) {
            text.push_back(ch);
        }
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    // The last group may lack its fourth character; the loop ends when fewer than three are left.
    for (std::size_t group = 0; group + 3 <= text.size(); group += 4) {
        const std::size_t left = text.size() - group;
        const int a = Base64Symbol(text[group]);
        const int b = Base64Symbol(text[group + 1]);
        // Four symbols of 6 bits make three bytes: "TWFu" is 19, 22, 5, 46 and gives 77, 97, 110.
        // An '=' in the third or fourth place ends the group after one or two bytes.
        bytes.push_back(static_cast<std::uint8_t>((a << 2) | (b >> 4)));
        if (left > 2 && text[group + 2] != '=') {
            const int c = Base64Symbol(text[group + 2]);
            bytes.push_back(static_cast<std::uint8_t>(((b & 0xF) << 4) | (c >> 2)));
            if (left > 3 && text[group + 3] != '=') {
                const int d = Base64Symbol(text[group + 3]);
                bytes.push_back(static_cast<std::uint8_t>(((c & 0x3) << 6) | d));
            }
        }
    }
    return bytes;
}

CTime XmlElement::GetTime() const
{
    MakeCurrent();
    const CJovStringA text = jov_text::ToNarrow(Content().ToString());
    CTime time;
    if (text.IsEmpty() || !CTime::Parse(text.GetString(), time)) {
        Throw(u"CTime content not valid for element %s");
    }
    return time;
}

// Looks the text up as written and parses it only on a miss. Text that does not parse is reported
// before the insertion, so the cache receives valid times only.
CTime XmlElement::GetTimeCached(detail::TimestampCache& cache) const
{
    MakeCurrent();
    const CJovStringA text = jov_text::ToNarrow(Content().ToString());
    bool outside = false;
    if (const std::optional<CTime> cached = cache.Find(text, &outside)) {
        return *cached;
    }
    CTime time;
    if (text.IsEmpty() || !CTime::Parse(text.GetString(), time)) {
        Throw(u"CTime content not valid for element %s");
    }
    // A text that the lookup already found outside the alphabet (a
    // fraction's ".") is not tried again: that would only log the failed
    // check a second time.
    if (!outside && cache.GetCount() < detail::TimestampCache::maxCount) {
        // Once the cache is full, further new texts are parsed each time, while those already
        // stored are still found.
        cache.Insert(text, time);
    }
    return time;
}

CTime XmlElement::GetTimeCached(const std::shared_ptr<detail::TimestampCache>& cache) const
{
    // A null pointer means there is no cache, and the time is parsed directly.
    return cache ? GetTimeCached(*cache) : GetTime();
}

CTimeSpan XmlElement::GetTimeSpan() const
{
    RequireContent(u"time span");
    // The view points into a temporary string that lives until the end of this statement, long
    // enough because ParseDuration returns a number and keeps no view.
    const std::optional<std::int64_t> seconds = ParseDuration(Content().ToString().View());
    if (!seconds) {
        Throw(u"Time span not valid for element %s");
    }
    return CTimeSpan(*seconds);
}

} // namespace jov
