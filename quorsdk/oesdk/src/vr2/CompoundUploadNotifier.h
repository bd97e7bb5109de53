#pragma once

// The progress of one part of a chunked upload, told as progress over the
// whole file.

#include "NotificationManager/ProgressHandler.h"

#include <algorithm>
#include <cstdint>

namespace jov::cloud::vr2 {

class CompoundUploadNotifier : public IProgressHandle
{
public:
    CompoundUploadNotifier(IProgressHandle* inner, std::int64_t totalSize) : inner(inner), totalSize(totalSize) {}

    void OnProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t, std::int64_t uploaded) override
    {
        // The transport counts the form's framing too: the part's bytes
        // never run past the part or the file.
        std::int64_t sent = partOffset + uploaded;
        if (partLength >= 0)
            sent = std::min(sent, partOffset + partLength);
        if (inner)
            inner->OnProgress(downloadTotal, downloaded, totalSize, std::min(sent, totalSize));
    }
    void OnStart() override
    {
        if (inner)
            inner->OnStart();
    }
    void OnFinished() override
    {
        if (inner)
            inner->OnFinished();
    }
    void OnFailed() override
    {
        if (inner)
            inner->OnFailed();
    }
    std::uint32_t GetCommandNumber() override { return inner ? inner->GetCommandNumber() : 0; }

    IProgressHandle* inner;        // not owned
    std::int64_t totalSize;        // the whole file
    std::int64_t partOffset = 0;   // where the part being sent begins
    std::int64_t partLength = -1;  // its length; -1 when not known
};

} // namespace jov::cloud::vr2
