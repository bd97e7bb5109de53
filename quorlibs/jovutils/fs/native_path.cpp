#include "native_path.h"

#include "fs/os_path.h"
#include "utf_lenient.h"

#include <boost/filesystem/operations.hpp>

#include <string>

namespace jov::fs {

#ifdef _WIN32

namespace {

std::size_t lengthOf(const char16_t* text)
{
    return text ? std::char_traits<char16_t>::length(text) : 0;
}

} // namespace

boost::filesystem::path toNativePath(const char16_t* path)
{
    return boost::filesystem::path(std::wstring(path, path + lengthOf(path)));
}

std::u16string fromNativePath(const boost::filesystem::path& path)
{
    const std::wstring& text = path.native();
    return std::u16string(text.begin(), text.end());
}

std::FILE* openNativeFile(const char16_t* path, const char* mode)
{
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(toNativePath(path).c_str(), wideMode.c_str());
}

bool toLocalTime(std::time_t time, std::tm& local)
{
    return localtime_s(&local, &time) == 0;
}

#else

boost::filesystem::path toNativePath(const char16_t* path)
{
    return boost::filesystem::path(OsPath(jov_text::CJovStringW(path)));
}

std::u16string fromNativePath(const boost::filesystem::path& path)
{
    const std::string& text = path.native();
    return utf8ToUtf16Lenient(text.data(), text.size());
}

std::FILE* openNativeFile(const char16_t* path, const char* mode)
{
    return std::fopen(toNativePath(path).c_str(), mode);
}

bool toLocalTime(std::time_t time, std::tm& local)
{
    return localtime_r(&time, &local) != nullptr;
}

#endif

std::time_t fromLocalTime(std::tm local)
{
    local.tm_isdst = -1;
    return std::mktime(&local);
}

bool canOpenForReading(const char16_t* path)
{
    // A folder opens for reading on some systems; it is never a file here.
    boost::system::error_code error;
    if (boost::filesystem::is_directory(toNativePath(path), error))
        return false;
    std::FILE* file = openNativeFile(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace jov::fs
