#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace jov::cloud {

// The code page a response names in its first 300 bytes (an XML
// declaration's encoding="..." or a charset=...); UTF-8 when it names none.
int FindResponseCodePage(const std::uint8_t* body, std::size_t size);

// The whole body converted from the code page it names.
std::u16string DecodeResponseText(const std::uint8_t* body, std::size_t size);

// The address as it may be written to a log: the values of the query
// parameters "access_token" and "pin" become "***".
std::string MaskUrlSecrets(const std::string& url);

// UTF-16 to UTF-8 and back, keeping what a broken sequence cannot.
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

} // namespace jov::cloud
