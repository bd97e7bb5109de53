#pragma once

// The process-wide set of the SDK's folders (see ApplicationFileNameBuilder),
// built on first use and only read afterwards.

#include "ApplicationFileNameBuilder.h"

namespace jov::folders {

ApplicationFileNameBuilder& GetFolderOpts();
// True once the process-wide set has been built.
bool IsFolderOptsReady();

CJovStringW GetApplicationPath();
CJovStringW GetApplicationFolder();
// Where the SDK's log files go.
CJovStringW GetUserFolder();

// Replaces the system answers that the process-wide set is built from; has
// an effect only before its first use (embedding programs and tests).
void SetFolderSources(const FolderSources& sources);

} // namespace jov::folders
