#pragma once

#include "json/JsonReaderEvents.h"
#include "json/JsonStack.h"
#include "json/JsonTypes.h"
#include "json/JsonValueBuilder.h"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace jov::cloud::json {

// Deepest nesting of arrays and objects that a body from the network may have.
constexpr unsigned MaxJsonDepth = 512;

// Parses UTF-8 text into `document`. Text that is not JSON, that nests
// deeper than MaxJsonDepth, holds a NUL byte, an unpaired UTF-16 surrogate
// escape or a number longer than MaxJsonNumberLength or beyond the double
// range, gives a parse error and leaves the document null.
rapidjson::ParseResult ParseJsonText(Document& document, std::string_view text);

// The checks that the reader itself leaves out: a NUL byte anywhere (the
// reader would take it for the end of the text) and a \u escape of a low
// surrogate that follows no high one.
rapidjson::ParseResult CheckJsonTextBytes(std::string_view text);

// Parses UTF-8 text through a handler that `run` makes for a ValueBuilder
// and hands to the parse function it is given; the document stays null on
// a parse error.
template <class Run>
rapidjson::ParseResult ParseJsonTextThrough(Document& document, std::string_view text, Run run)
{
    document.SetNull();
    rapidjson::ParseResult result = CheckJsonTextBytes(text);
    if (result.IsError())
        return result;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag
                             | rapidjson::kParseValidateEncodingFlag;
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, JsonStackAllocator> reader;
    ValueBuilder builder(document.GetAllocator());
    run(builder, [&](auto& handler) {
        JsonReaderEvents<std::remove_reference_t<decltype(handler)>> numbers(handler);
        result = reader.template Parse<flags>(stream, numbers);
        if (numbers.NumberRefused())
            result.Set(rapidjson::kParseErrorNumberTooBig, result.Offset());
    });
    Value parsed;
    if (!result.IsError() && !builder.MoveInto(parsed))
        result.Set(rapidjson::kParseErrorTermination, text.size());
    if (!result.IsError())
        static_cast<Value&>(document) = parsed;
    return result;
}

// Serializes a value into UTF-8 text: integers in decimal, doubles as "%.20g"
// in the C locale whatever the process locale is. Returns false (and leaves
// `text` incomplete) for a value that JSON cannot hold, such as NaN.
bool WriteJsonText(const Value& value, std::string& text);
std::string ToJsonText(const Value& value);

} // namespace jov::cloud::json
