#pragma once

// The form of an SDK path that the system calls take.

#include "jovtext/JovString.h"

#include <string>

namespace jov::fs {

// UTF-8 with every backslash turned into "/".
std::string OsPath(const jov_text::CJovStringW& path);
// True when the folder that would hold the path exists.
bool ParentFolderExists(const std::string& osPath);

} // namespace jov::fs
