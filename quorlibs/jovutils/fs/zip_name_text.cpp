#include "zip_name_text.h"

#include "utf_lenient.h"

std::string ZipNameToUtf8(const char16_t* text)
{
    if (!text)
        return {};
    return jov::fs::utf16ToUtf8Lenient(text, std::char_traits<char16_t>::length(text));
}

std::u16string ZipNameFromUtf8(const char* text)
{
    if (!text)
        return {};
    return jov::fs::utf8ToUtf16Lenient(text, std::char_traits<char>::length(text));
}

std::u16string ZipNameFromUtf8(const std::string& bytes)
{
    return jov::fs::utf8ToUtf16Lenient(bytes.data(), bytes.size());
}
