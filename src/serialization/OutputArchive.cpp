/*
 * Drives an archive through header, snapshot and footer in that order, its by-value pointer
 * keeping the snapshot alive throughout.
 */
#include "serialization/OutputArchive.h"

#include "serialization/Snapshot.h"
#include "utils/Exception.h"

namespace hl::serialization {

void WriteArchive(OutputArchive& archive, std::shared_ptr<const Snapshot> snapshot)
{
    HL_ASSERT(snapshot != nullptr);
    archive.WriteHeader(snapshot->GetLibraryVersion());
    archive.WriteSnapshot(*snapshot);
    archive.WriteFooter();
}

} // namespace hl::serialization
