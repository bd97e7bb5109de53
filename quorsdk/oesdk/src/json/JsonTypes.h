#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jov::cloud::json {

// Bodies of the site service live in documents with UTF-16 strings and the
// pool allocator; every wire record reads from and writes into these.
using Encoding = rapidjson::UTF16<char16_t>;
using Document = rapidjson::GenericDocument<Encoding>;
using Value = rapidjson::GenericValue<Encoding>;

using OptionalText = std::optional<std::u16string>;
using TextList = std::vector<std::u16string>;
using OptionalTextList = std::optional<TextList>;
using NumberList = std::vector<double>;

} // namespace jov::cloud::json
