/*
 * Converts UTF-8 text to documents and back. Incoming text first goes through CheckJsonTextBytes;
 * then the reader's events pass through DepthLimitedBuilder into a ValueBuilder, and the document
 * takes the value only after the whole parse has succeeded. Outgoing values are walked by
 * PrintfDoubleWriter, which replaces the library's format for doubles and leaves the other events
 * to its base.
 */
#include "json/JsonText.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>

namespace jov::cloud::json {

namespace {

// Forwards the parser's events into the document and stops the parse once
// the nesting goes deeper than allowed.
class DepthLimitedBuilder
{
public:
    using Ch = Encoding::Ch;

    explicit DepthLimitedBuilder(ValueBuilder& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(std::int64_t i) { return m_document.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool String(const Ch* s, rapidjson::SizeType length, bool copy) { return m_document.String(s, length, copy); }
    bool Key(const Ch* s, rapidjson::SizeType length, bool copy) { return m_document.Key(s, length, copy); }
    bool StartObject() { return Enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { --m_depth; return m_document.EndObject(count); }
    bool StartArray() { return Enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { --m_depth; return m_document.EndArray(count); }

private:
    // Counts first and compares afterwards: with MaxJsonDepth at 512, the 512th open container
    // passes and the 513th returns false, which makes the reader stop with an error. Siblings do
    // not add up, because the end events count down again.
    bool Enter() { return ++m_depth <= MaxJsonDepth; }

    ValueBuilder& m_document;
    unsigned m_depth = 0;
};

using TextOutput = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, JsonStackAllocator>;

// The library's writer with doubles in the "%.20g" form of the C locale.
class PrintfDoubleWriter : public rapidjson::Writer<TextOutput, Encoding, rapidjson::UTF8<>, JsonStackAllocator>
{
public:
    using Base = rapidjson::Writer<TextOutput, Encoding, rapidjson::UTF8<>, JsonStackAllocator>;
    using Base::Base;

    // Value::Accept is a template over the handler type, so this Double is found by name hiding
    // and needs no virtual call. 0.1 comes out as 0.10000000000000000555 and 1.0 as 1.
    bool Double(double d)
    {
        if (!std::isfinite(d))
            return false;
        // A sign, 20 digits, a point and an exponent such as e-308 take 27 characters, so the
        // conversion cannot run out of room.
        char digits[40];
        const auto result = std::to_chars(digits, digits + sizeof digits, d, std::chars_format::general, 20);
        Prefix(rapidjson::kNumberType);
        for (const char* c = digits; c != result.ptr; ++c)
            os_->Put(*c);
        return EndValue(true);
    }
};

// Reads the four hex digits of a \u escape at `at`; -1 when there are none.
int EscapedUnit(std::string_view text, std::size_t at)
{
    // The length test must come before the indexing: the caller also asks about the position right
    // after an escape that may end the text.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

} // namespace

rapidjson::ParseResult CheckJsonTextBytes(std::string_view text)
{
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0')
            return rapidjson::ParseResult(rapidjson::kParseErrorValueInvalid, i);
        if (c == '"') {
            inString = !inString;
        } else if (inString && c == '\\') {
            const int unit = EscapedUnit(text, i);
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return rapidjson::ParseResult(rapidjson::kParseErrorStringUnicodeSurrogateInvalid, i);
            // A high surrogate with its low one: both are fine and skipped.
            const int next = unit >= 0xD800 && unit <= 0xDBFF ? EscapedUnit(text, i + 6) : -1;
            i += next >= 0xDC00 && next <= 0xDFFF ? 11 : 1;
        }
    }
    return {};
}

rapidjson::ParseResult ParseJsonText(Document& document, std::string_view text)
{
    return ParseJsonTextThrough(document, text, [](ValueBuilder& target, auto parse) {
        DepthLimitedBuilder builder(target);
        parse(builder);
    });
}

bool WriteJsonText(const Value& value, std::string& text)
{
    TextOutput output;
    PrintfDoubleWriter writer(output);
    const bool written = value.Accept(writer);
    text.assign(output.GetString(), output.GetSize());
    return written;
}

std::string ToJsonText(const Value& value)
{
    // The success flag is dropped here; a caller that has to tell whole text from incomplete text
    // uses WriteJsonText.
    std::string text;
    WriteJsonText(value, text);
    return text;
}

} // namespace jov::cloud::json
