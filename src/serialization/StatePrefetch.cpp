/*
 * Turns a live object and its stored state into addresses for the prefetch helpers in utils. For
 * one object the order is heads, lists, members: PrefetchObjectLists reads members that the heads
 * stage asked for, and PrefetchObjectMembers walks the lists asked for after that.
 */
#include "serialization/StatePrefetch.h"

#include "serialization/Property.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StateObject.h"
#include "utils/Prefetch.h"

#include <cstddef>
#include <vector>

namespace hl::serialization {

void PrefetchObjectHeads(const StateObject* object, const SnapshotObject* stored) noexcept
{
    constexpr std::size_t headerBytes = 128;
    if (object != nullptr) {
        utils::PrefetchRangeForRead(object, headerBytes);
    }
    if (stored != nullptr) {
        utils::PrefetchRangeForRead(stored, sizeof(SnapshotObject));
    }
}

void PrefetchObjectLists(const StateObject* object, const SnapshotObject* stored) noexcept
{
    if (object != nullptr) {
        object->GetProperties().PrefetchLists();
    }
    if (stored != nullptr) {
        stored->PrefetchFieldList();
    }
}

void PrefetchObjectMembers(const StateObject* object, const SnapshotObject* stored) noexcept
{
    if (object != nullptr) {
        // Walking the list reads the pointers in it, not the properties behind them, so a property
        // not yet cached is only asked for here.
        for (const Property* property : object->GetProperties().GetList()) {
            utils::PrefetchForRead(property);
        }
    }
    if (stored != nullptr) {
        stored->PrefetchFields();
    }
}

void PrefetchObjectBody(const StateObject* object) noexcept
{
    constexpr std::size_t bodyBytes = 512;
    if (object != nullptr) {
        utils::PrefetchRangeForRead(object, bodyBytes);
    }
}

} // namespace hl::serialization
