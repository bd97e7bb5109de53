#pragma once

// The exchange SDK's process-wide cancel request. A user interface sets it
// while an export or import runs; the drivers read it between their steps
// and answer -9996 when it is set. One export or import runs at a time in a
// process, so one flag serves them all.

namespace jov::ie {

class DexCancelFlag {
public:
    static void Set(bool cancelled);
    static bool IsSet();
};

} // namespace jov::ie
