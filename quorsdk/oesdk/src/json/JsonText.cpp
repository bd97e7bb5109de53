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

    explicit DepthLimitedBuilder(Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(std::int64_t i) { return m_document.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType length, bool copy) { return m_document.RawNumber(s, length, copy); }
    bool String(const Ch* s, rapidjson::SizeType length, bool copy) { return m_document.String(s, length, copy); }
    bool Key(const Ch* s, rapidjson::SizeType length, bool copy) { return m_document.Key(s, length, copy); }
    bool StartObject() { return Enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { --m_depth; return m_document.EndObject(count); }
    bool StartArray() { return Enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { --m_depth; return m_document.EndArray(count); }

private:
    bool Enter() { return ++m_depth <= MaxJsonDepth; }

    Document& m_document;
    unsigned m_depth = 0;
};

// The library's writer with doubles in the "%.20g" form of the C locale.
class PrintfDoubleWriter : public rapidjson::Writer<rapidjson::StringBuffer, Encoding, rapidjson::UTF8<>>
{
public:
    using Base = rapidjson::Writer<rapidjson::StringBuffer, Encoding, rapidjson::UTF8<>>;
    using Base::Base;

    bool Double(double d)
    {
        if (!std::isfinite(d))
            return false;
        char digits[40];
        const auto result = std::to_chars(digits, digits + sizeof digits, d, std::chars_format::general, 20);
        Prefix(rapidjson::kNumberType);
        for (const char* c = digits; c != result.ptr; ++c)
            os_->Put(*c);
        return EndValue(true);
    }
};

} // namespace

rapidjson::ParseResult ParseJsonText(Document& document, std::string_view text)
{
    return ParseJsonTextThrough(document, text, [](Document& target, auto parse) {
        DepthLimitedBuilder builder(target);
        parse(builder);
    });
}

bool WriteJsonText(const Value& value, std::string& text)
{
    rapidjson::StringBuffer buffer;
    PrintfDoubleWriter writer(buffer);
    const bool written = value.Accept(writer);
    text.assign(buffer.GetString(), buffer.GetSize());
    return written;
}

std::string ToJsonText(const Value& value)
{
    std::string text;
    WriteJsonText(value, text);
    return text;
}

} // namespace jov::cloud::json
