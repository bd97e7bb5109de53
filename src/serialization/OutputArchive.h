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

// Writes header, snapshot and footer. The archive takes the snapshot over:
// a save runs on a worker thread while the document goes on committing into
// its own snapshot, so the caller hands over a copy made on the document's
// thread (`std::make_unique<const Snapshot>(full)`) that nobody else can
// reach or change while it is written.
void WriteArchive(OutputArchive& archive, std::unique_ptr<const Snapshot> snapshot);

} // namespace hl::serialization
