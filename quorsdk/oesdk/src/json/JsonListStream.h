#pragma once

#include "json/JsonTypes.h"

#include <rapidjson/error/error.h>

#include <functional>
#include <string_view>

namespace jov::cloud::json {

// Parses UTF-8 text as ParseJsonText does, except that the elements of the
// first top-level member named `listName`, when that member is an array, are
// handed one at a time to `onElement` and then dropped; in `document` that
// member is left an empty array. Large pages are read this way without the
// whole document held at once. `streamed` tells whether such an array was
// found. The nesting limit of ParseJsonText applies.
rapidjson::ParseResult ParseJsonTextStreamingList(Document& document, std::string_view text,
                                                  std::u16string_view listName,
                                                  const std::function<void(const Value&)>& onElement, bool& streamed);

} // namespace jov::cloud::json
