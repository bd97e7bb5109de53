#include "fs/os_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace jov::fs {

std::string OsPath(const jov_text::CJovStringW& path)
{
    const jov_text::CJovStringUtf8 utf8(path);
    std::string result(utf8.GetString(), std::size_t(utf8.GetLength()));
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool ParentFolderExists(const std::string& osPath)
{
    std::filesystem::path parent = std::filesystem::path(osPath).parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    std::error_code error;
    return std::filesystem::is_directory(parent, error);
}

} // namespace jov::fs
