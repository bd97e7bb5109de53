#pragma once

// Test helpers: the SDK's wide strings as plain text for expectations.

#include "jovtext/JovString.h"

#include <string>

inline std::string Ascii(const jov_text::CJovStringW& text)
{
    std::string out;
    for (char16_t unit : text.View())
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

inline std::u16string Wide(const char* ascii)
{
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}
