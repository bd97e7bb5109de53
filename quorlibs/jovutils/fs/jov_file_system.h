#pragma once

// Queries and changes of the file system for SDK paths. Nothing here throws:
// failures come back as false or an empty text.

#include "jovtext/JovString.h"

#include <cstdint>
#include <vector>

namespace jov::fs {

using jov_text::CJovStringW;

// True when the path exists as anything. Once the shared folders are known,
// a failed query is written to the SDK log.
bool isFileExists(const CJovStringW& path);
bool isFolderExists(const CJovStringW& path);
// The size of a regular file; false for anything else.
bool getFileSize(const CJovStringW& path, std::uint64_t& size);
// Creates the folder with all missing parents; true when it is a folder afterwards.
bool createFolders(const CJovStringW& path);
// Removes a regular file; with `force` a file without write permission too.
bool removeFile(const CJovStringW& path, bool force);
// Copies a file; an existing target without `overwrite` counts as done.
// Relative paths are taken against the program's folder.
bool copyFile(const CJovStringW& source, const CJovStringW& target, bool overwrite);
// The system's temporary folder without a trailing separator.
CJovStringW getTempFolder();

// One entry of a folder listing.
struct FindData
{
    enum Attributes : std::uint32_t { readOnly = 0x1, directory = 0x10, normal = 0x80 };

    std::uint32_t attributes = 0;
    std::int64_t lastWriteTime = 0; // seconds since 1970-01-01 UTC
    std::uint64_t size = 0;
    CJovStringW name;
};

enum FindFlags : unsigned { findPlainFiles = 1, findFolders = 2 };

// Lists the entries of `folder` itself that match `mask` ("*" and "?",
// letter case ignored; "*.*" or no mask: everything). Flag 1 takes what is not
// a folder, flag 2 the folders.
void findFiles(unsigned flags, const CJovStringW& folder, const char16_t* mask, std::vector<FindData>& found);

} // namespace jov::fs
