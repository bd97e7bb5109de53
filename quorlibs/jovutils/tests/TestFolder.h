#pragma once

// The shared temporary folder with the helpers the file and zip tests need:
// paths inside it as SDK text and files written with their folders.

#include "TempFolder.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace jov_test {

class TestFolder : public jov::test::TempFolder
{
public:
    // A path inside the folder as the SDK takes it.
    std::u16string Sdk(const std::string& name = {}) const { return std::u16string(Wide(name).View()); }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    jov::test::WriteAll(path, bytes);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    return jov::test::ReadAll(path);
}

// A time stamp given in local time.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// SDK text from UTF-8 test text, and back.
inline jov_text::CJovStringW W(const std::string& utf8)
{
    return jov_text::CJovStringW(utf8.c_str(), jov::text_traits::cpUtf8);
}

inline std::string Text(const jov_text::CJovStringW& text)
{
    return jov::test::Utf8(text);
}

inline std::string Narrow(const std::u16string& text)
{
    return jov::test::Utf8(jov_text::CJovStringW(text));
}

} // namespace jov_test
