#pragma once

#include "json/JsonTypes.h"

#include <string>

namespace jov::cloud::json {

// The value written compactly, with one blank after its first ":", as
// base64 text; false for a value that writes no text.
bool ToBase64Text(const Value& value, std::u16string& out);
// Base64 text of UTF-8 JSON: `json` receives the decoded text and
// `document` its parse; true when both succeed.
bool FromBase64Text(const std::u16string& text, std::u16string& json, Document& document);

} // namespace jov::cloud::json
