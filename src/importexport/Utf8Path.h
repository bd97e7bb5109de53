#pragma once

// File names arrive as UTF-8 text; the file system gets them decoded as such,
// whatever the process's locale says.

#include <filesystem>
#include <string>
#include <string_view>

namespace hl::importexport {

inline std::filesystem::path MakeUtf8Path(std::string_view utf8Path)
{
    return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

inline std::string MakeUtf8String(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace hl::importexport
