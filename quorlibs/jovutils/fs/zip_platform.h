#pragma once

#include <unzip.h>
#include <zip.h>

#include <string>

// Opening archives by SDK path: the zip library's default file functions take
// narrow paths, which on Windows would be the ANSI code page.
zipFile OpenZipForWriting(const char16_t* path, int appendMode);
unzFile OpenZipForReading(const char16_t* path);

// Whether the zip library can write entries with a password and read them
// back. Builds without working encryption write entries flagged as encrypted
// that no reader can open; the answer is found once with a probe archive.
bool ZipLibraryEncrypts();

// Entry names without the UTF-8 flag are text in the system's code page.
std::u16string SystemCodePageToUtf16(const std::string& bytes);
