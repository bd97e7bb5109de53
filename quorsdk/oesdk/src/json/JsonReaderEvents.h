#pragma once
// The reader hands over numbers as their text and strings in UTF-8; both are
// converted here. Numbers go through std::from_chars because the library's
// full-precision conversion reads outside its tables for long or zero
// significands with large exponents, and its UTF-16 copy of a number text
// overwrites the text it copies from.

#include <rapidjson/reader.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace jov::cloud::json {

// Longest number text taken: beyond this many characters a double gains
// nothing and the body is refused instead of converted.
constexpr std::size_t MaxJsonNumberLength = 1024;

// One converted number: which handler event it becomes, and its value.
struct JsonNumber
{
    enum class Kind { Int, Uint, Int64, Uint64, Double };
    Kind kind = Kind::Int;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double doubleValue = 0.0;
};

// Converts the text of a JSON number (already checked against the JSON
// grammar by the reader) the way the library's events classify it: integers
// that fit 32 or 64 bits stay integers, -0 is the double -0.0 and everything
// else is a double; a magnitude that underflows reads as zero of its sign.
// Returns false for a text too long or a magnitude beyond the double range.
bool ConvertJsonNumber(std::string_view text, JsonNumber& number);

// Converts UTF-8 text that the reader has validated into UTF-16.
void Utf8ToUtf16(std::string_view text, std::u16string& out);

// Forwards the events of a UTF-8 reader to a `Target` that takes UTF-16
// texts, turning number texts into number events; remembers whether a number
// was refused.
template <class Target>
class JsonReaderEvents
{
public:
    using Ch = char;

    explicit JsonReaderEvents(Target& target) : m_target(target) {}

    bool NumberRefused() const { return m_numberRefused; }

    bool Null() { return m_target.Null(); }
    bool Bool(bool b) { return m_target.Bool(b); }
    bool Int(int i) { return m_target.Int(i); }
    bool Uint(unsigned u) { return m_target.Uint(u); }
    bool Int64(std::int64_t i) { return m_target.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_target.Uint64(u); }
    bool Double(double d) { return m_target.Double(d); }
    bool RawNumber(const Ch* s, rapidjson::SizeType length, bool /*copy*/)
    {
        JsonNumber number;
        if (!ConvertJsonNumber(std::string_view(s, length), number)) {
            m_numberRefused = true;
            return false;
        }
        switch (number.kind) {
        case JsonNumber::Kind::Int: return m_target.Int(static_cast<int>(number.signedValue));
        case JsonNumber::Kind::Uint: return m_target.Uint(static_cast<unsigned>(number.unsignedValue));
        case JsonNumber::Kind::Int64: return m_target.Int64(number.signedValue);
        case JsonNumber::Kind::Uint64: return m_target.Uint64(number.unsignedValue);
        case JsonNumber::Kind::Double: break;
        }
        return m_target.Double(number.doubleValue);
    }
    bool String(const Ch* s, rapidjson::SizeType length, bool /*copy*/)
    {
        Utf8ToUtf16(std::string_view(s, length), m_text);
        return m_target.String(m_text.data(), static_cast<rapidjson::SizeType>(m_text.size()), true);
    }
    bool Key(const Ch* s, rapidjson::SizeType length, bool /*copy*/)
    {
        Utf8ToUtf16(std::string_view(s, length), m_text);
        return m_target.Key(m_text.data(), static_cast<rapidjson::SizeType>(m_text.size()), true);
    }
    bool StartObject() { return m_target.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { return m_target.EndObject(count); }
    bool StartArray() { return m_target.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return m_target.EndArray(count); }

private:
    Target& m_target;
    std::u16string m_text;
    bool m_numberRefused = false;
};

} // namespace jov::cloud::json
