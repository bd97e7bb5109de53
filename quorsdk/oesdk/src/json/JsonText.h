#pragma once

#include "json/JsonTypes.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <string>
#include <string_view>

namespace jov::cloud::json {

// Deepest nesting of arrays and objects that a body from the network may have.
constexpr unsigned MaxJsonDepth = 512;

// Parses UTF-8 text into `document` (full-precision numbers). Text that is not
// JSON, or that nests deeper than MaxJsonDepth, gives a parse error and
// leaves the document null.
rapidjson::ParseResult ParseJsonText(Document& document, std::string_view text);

// Parses UTF-8 text into `document` through a handler that `run` makes for
// the document and hands to the parse function it is given; the document
// stays null on a parse error.
template <class Run>
rapidjson::ParseResult ParseJsonTextThrough(Document& document, std::string_view text, Run run)
{
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::GenericReader<rapidjson::UTF8<>, Encoding> reader;
    rapidjson::ParseResult result;
    auto generate = [&](Document& target) {
        run(target, [&](auto& handler) { result = reader.template Parse<flags>(stream, handler); });
        return !result.IsError();
    };
    document.SetNull();
    document.Populate(generate);
    return result;
}

// Serializes a value into UTF-8 text: integers in decimal, doubles as "%.20g"
// in the C locale whatever the process locale is. Returns false (and leaves
// `text` incomplete) for a value that JSON cannot hold, such as NaN.
bool WriteJsonText(const Value& value, std::string& text);
std::string ToJsonText(const Value& value);

} // namespace jov::cloud::json
