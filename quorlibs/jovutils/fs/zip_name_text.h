#pragma once

#include <string>

// Archive paths and entry names between the SDK's UTF-16 text and the UTF-8
// bytes that the zip library takes. Broken sequences become U+FFFD; a null or
// empty text gives an empty result.
std::string ZipNameToUtf8(const char16_t* text);
std::u16string ZipNameFromUtf8(const char* text);
std::u16string ZipNameFromUtf8(const std::string& bytes);
