// The typed readings of an element's text content.

#include "jovxml/XmlElement.h"

#include "formats/jov_formats.h"
#include "jovtext/jov_numbers.h"
#include "jovxml/TimestampCache.h"
#include "jovxml/XmlExpatHybridParser.h"

#include <cstdio>
#include <limits>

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
    return ch == '+' ? 62 : 63;
}

bool IsBase64Space(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
}

// Days, hours, minutes and seconds of an ISO 8601 duration; none when the
// text is malformed.
std::optional<std::int64_t> ParseDuration(std::u16string_view text)
{
    const bool negative = !text.empty() && text.front() == u'-';
    const std::size_t start = negative ? 1 : 0;
    if (text.size() <= start || text[start] != u'P' || text.find(u'-', start) != std::u16string_view::npos) {
        return std::nullopt;
    }
    // Years, months and weeks have no fixed length in seconds, and an "M"
    // before the time part would be months: such texts are refused rather
    // than read as something else.
    const std::size_t timePart = text.find(u'T');
    const std::size_t minutes = text.find(u'M');
    if (text.find(u'Y') != std::u16string_view::npos || text.find(u'W') != std::u16string_view::npos ||
        (minutes != std::u16string_view::npos && (timePart == std::u16string_view::npos || minutes < timePart))) {
        return std::nullopt;
    }
    struct Designator {
        char16_t letter;
        std::int64_t seconds;
    };
    static constexpr Designator designators[] = {{u'D', 86400}, {u'H', 3600}, {u'M', 60}, {u'S', 1}};
    std::size_t position = start + 1;
    std::int64_t total = 0;
    for (const Designator& designator : designators) {
        const std::size_t at = text.find(designator.letter, position);
        if (at == std::u16string_view::npos) {
            continue;
        }
        std::u16string number;
        for (char16_t ch : text.substr(position, at - position)) {
            if (ch != u'T') {
                number.push_back(ch);
            }
        }
        if (!jov::formats::IsIntegerText(number.c_str())) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        for (char16_t digit : number) {
            // A number beyond what a span holds is as unreadable as a letter.
            if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
                return std::nullopt;
            }
            value = value * 10 + (digit - u'0');
        }
        if (value > (std::numeric_limits<std::int64_t>::max() - total) / designator.seconds) {
            return std::nullopt;
        }
        total += value * designator.seconds;
        position = at + 1;
    }
    return negative ? -total : total;
}

} // namespace

CJovStringW XmlElement::GetText() const
{
    MakeCurrent();
    return m_content.ToString();
}

CJovStringW XmlElement::GetText(const CJovStringW& defaultText) const
{
    MakeCurrent();
    return HasContent() ? m_content.ToString() : defaultText;
}

const XmlTextBuffer& XmlElement::GetTextBuffer() const
{
    MakeCurrent();
    return m_content;
}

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
    int value = 0;
    jov_text::ParseInt(m_content.ToString().GetString(), value);
    return value;
}

double XmlElement::GetDouble() const
{
    RequireContent(u"double");
    return jov::formats::ParseDouble(m_content.ToString().GetString());
}

bool XmlElement::GetBool() const
{
    RequireContent(u"bool");
    return m_content.ToString() == u"true";
}

std::uint32_t XmlElement::GetColor() const
{
    RequireContent(u"color");
    const CJovStringA text = jov_text::ToNarrow(m_content.ToString());
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    std::sscanf(text.GetString(), "%2X%2X%2X", &red, &green, &blue);
    return red + green * 256 + blue * 65536;
}

GUID XmlElement::GetGuid() const
{
    MakeCurrent();
    const CJovStringW content = m_content.ToString();
    if (content.IsEmpty()) {
        Throw(u"Empty content (guid) for element %s");
    }
    const CJovStringA text = jov_text::ToNarrow(content);
    unsigned data1 = 0;
    unsigned data2 = 0;
    unsigned data3 = 0;
    unsigned bytes[8] = {};
    GUID guid{};
    const int fields =
        std::sscanf(text.GetString(), "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", &data1, &data2, &data3,
                    &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7]);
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
    const CJovStringW content = m_content.ToString();
    if (content.IsEmpty()) {
        Throw(u"Empty content (binary64) for element %s");
    }
    // Writers that break base64 into lines are read as well.
    const CJovStringA narrow = jov_text::ToNarrow(content);
    std::string text;
    text.reserve(std::size_t(narrow.GetLength()));
    for (char ch : narrow.View()) {
        if (!IsBase64Space(ch)) {
            text.push_back(ch);
        }
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    for (std::size_t group = 0; group + 3 <= text.size(); group += 4) {
        const std::size_t left = text.size() - group;
        const int a = Base64Symbol(text[group]);
        const int b = Base64Symbol(text[group + 1]);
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
    const CJovStringA text = jov_text::ToNarrow(m_content.ToString());
    CTime time;
    if (text.IsEmpty() || !CTime::Parse(text.GetString(), time)) {
        Throw(u"CTime content not valid for element %s");
    }
    return time;
}

CTime XmlElement::GetTimeCached(detail::TimestampCache& cache) const
{
    MakeCurrent();
    const CJovStringA text = jov_text::ToNarrow(m_content.ToString());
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
        cache.Insert(text, time);
    }
    return time;
}

CTime XmlElement::GetTimeCached(const std::shared_ptr<detail::TimestampCache>& cache) const
{
    return cache ? GetTimeCached(*cache) : GetTime();
}

CTimeSpan XmlElement::GetTimeSpan() const
{
    RequireContent(u"time span");
    const std::optional<std::int64_t> seconds = ParseDuration(m_content.ToString().View());
    if (!seconds) {
        Throw(u"Time span not valid for element %s");
    }
    return CTimeSpan(*seconds);
}

} // namespace jov
