#include "serialization/DiffStats.h"

#include <utility>

namespace hl::serialization {

DiffStats::DiffStats(IdSet createdIds, IdSet destroyedIds, IdSet changedIds)
    : created(std::move(createdIds))
    , destroyed(std::move(destroyedIds))
    , changed(std::move(changedIds))
{
}

void DiffStats::Clear()
{
    created.clear();
    destroyed.clear();
    changed.clear();
}

void DiffStats::Merge(const DiffStats& other)
{
    created.insert(other.created.begin(), other.created.end());
    destroyed.insert(other.destroyed.begin(), other.destroyed.end());
    changed.insert(other.changed.begin(), other.changed.end());
}

} // namespace hl::serialization
