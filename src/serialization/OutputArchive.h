#pragma once

#include <memory>

namespace hl::serialization {

class Snapshot;

// Writes one complete root snapshot. WriteArchive drives the three steps.
class OutputArchive {
public:
    virtual ~OutputArchive() = default;

    virtual void WriteHeader(int libraryVersion) = 0;
    virtual void WriteSnapshot(const Snapshot& snapshot) = 0;
    virtual void WriteFooter() = 0;
};

// Writes header, snapshot and footer. The archive holds on to the snapshot
// while it writes: a save runs on a worker thread while the document goes on
// committing, so the caller hands over a snapshot that nobody changes while
// it is held (a copy of its own, or HistoryManager::ShareFullSnapshot).
void WriteArchive(OutputArchive& archive, std::shared_ptr<const Snapshot> snapshot);

} // namespace hl::serialization
