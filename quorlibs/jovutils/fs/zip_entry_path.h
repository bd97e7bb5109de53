#pragma once

// An entry name can name any path. Extracting beside the archive is safe
// only for a relative name without ".." parts: no leading separator, no drive.
// The name counts up to its first zero unit, "\" separating like "/".
bool IsSafeEntryPath(const char16_t* name);
