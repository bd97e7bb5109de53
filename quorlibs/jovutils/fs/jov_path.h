#pragma once

// Taking paths apart and putting them together. Both "\" and "/" separate on
// input; the functions that build paths for the system produce "\". The three
// double extensions count as one extension.

#include "jovtext/JovString.h"

#include <vector>

namespace jov::fs {

using jov_text::CJovStringW;

int findFileNameStart(const CJovStringW& path);
// The position of the extension's dot; the path's length when there is none.
int findExtensionDot(const CJovStringW& path);

CJovStringW getFolder(const CJovStringW& path);
CJovStringW getFolderWithoutSeparator(const CJovStringW& path);
CJovStringW getFileName(const CJovStringW& path);
CJovStringW getFileTitle(const CJovStringW& path);
CJovStringW removeExtension(const CJovStringW& path);
CJovStringW getExtension(const CJovStringW& path);
std::vector<CJovStringW> getDoubleExtensions();

CJovStringW normalizePath(const CJovStringW& path);
CJovStringW includeTrailingBackslash(const CJovStringW& path);
CJovStringW makeValidFileName(const CJovStringW& fileName);
CJovStringW changeExtension(const CJovStringW& path, const CJovStringW& extension);
CJovStringW makeRelativePath(const CJovStringW& path, const CJovStringW& baseFolder);
// Without short (8.3) names on this system the path itself, as narrow text.
jov_text::CJovStringA getShortPathA(const CJovStringW& path);

} // namespace jov::fs
