#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdio>
#include <ctime>
#include <string>

// The small platform layer under the SDK's file functions: SDK paths are
// UTF-16 texts that may use "\" as separator; the system gets its own form.
namespace jov::fs {

// On Windows the wide text as it is; elsewhere UTF-8 with every "\" as "/".
boost::filesystem::path toNativePath(const char16_t* path);
std::u16string fromNativePath(const boost::filesystem::path& path);

// fopen of an SDK path (_wfopen on Windows); errno tells why it failed.
std::FILE* openNativeFile(const char16_t* path, const char* mode);

// True when the path names something that opens for reading as a file.
bool canOpenForReading(const char16_t* path);

// Local broken-down time of a time stamp and back (thread-safe forms).
bool toLocalTime(std::time_t time, std::tm& local);
std::time_t fromLocalTime(std::tm local);

} // namespace jov::fs
