/*
 * Keeps three id sets and unites each with its namesake in another object. Both Merge overloads go
 * through Unite, which copies from a const source and takes entries out of an expiring one.
 */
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

namespace {

void Unite(DiffStats::IdSet& set, const DiffStats::IdSet& other)
{
    if (set.empty()) {
        // A whole copy takes the other's buckets as they are, with no rehash.
        set = other;
    } else {
        set.insert(other.begin(), other.end());
    }
}

void Unite(DiffStats::IdSet& set, DiffStats::IdSet&& other)
{
    if (set.empty()) {
        set.swap(other);
    } else {
        // Moves over only the ids not yet in set; duplicates stay behind in other. {a} merged with
        // {a, b} becomes {a, b} and leaves {a}.
        set.merge(other);
    }
}

} // namespace

void DiffStats::Merge(const DiffStats& other)
{
    Unite(created, other.created);
    Unite(destroyed, other.destroyed);
    Unite(changed, other.changed);
}

void DiffStats::Merge(DiffStats&& other)
{
    Unite(created, std::move(other.created));
    Unite(destroyed, std::move(other.destroyed));
    Unite(changed, std::move(other.changed));
}

} // namespace hl::serialization
