/*
 * Carries a JSON value as base64 text in UTF-16 and back again, through JSON bytes in both
 * directions.
 */
#include "json/JsonBase64Text.h"

#include "json/JsonText.h"
#include "jovtext/jov_base64.h"
#include "restUtils/RestText.h"

#include <vector>

namespace jov::cloud::json {

bool ToBase64Text(const Value& value, std::u16string& out)
{
    std::string text;
    if (!WriteJsonText(value, text) || text.empty())
        return false;
    if (const std::size_t colon = text.find(':'); colon != std::string::npos)
        text.insert(colon + 1, 1, ' ');
    std::string encoded(jov::base64EncodedSize(text.size()), '\0');
    if (!jov::base64Encode(text.data(), text.size(), encoded.data(), encoded.size()))
        return false;
    // The last character of the buffer is no part of the result, so the encoded size has to count
    // one more than the base64 characters.
    encoded.resize(encoded.size() - 1);
    out.assign(encoded.begin(), encoded.end());
    return true;
}

bool FromBase64Text(const std::u16string& text, std::u16string& json, Document& document)
{
    std::string narrow;
    for (const char16_t c : text) {
        // Narrowing would cut a character above ASCII, and a NUL would end the C string early.
        if (c >= 0x80 || c == 0)
            return false;
        narrow.push_back(static_cast<char>(c));
    }
    std::vector<std::uint8_t> bytes;
    if (!jov::base64Decode(narrow.c_str(), bytes) || bytes.empty())
        return false;
    const std::string utf8(bytes.begin(), bytes.end());
    // Set before the parse, so it holds the decoded text even when parsing fails.
    json = FromUtf8(utf8);
    return !ParseJsonText(document, utf8).IsError();
}

} // namespace jov::cloud::json
