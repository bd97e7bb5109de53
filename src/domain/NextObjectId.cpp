/*
 * Keeps one optional id per thread, which scopes set and put back and Take empties.
 */
#include "domain/NextObjectId.h"

#include "domain/RandomUuid.h"

#include <utility>

namespace hl::domain {

namespace {

thread_local std::optional<boost::uuids::uuid> pendingId;

} // namespace

NextObjectId::NextObjectId(const boost::uuids::uuid& objectId) noexcept
    : m_previous(std::exchange(pendingId, objectId))
{
}

NextObjectId::~NextObjectId()
{
    // Restores even after Take, so nested scopes must end innermost first.
    pendingId = m_previous;
}

boost::uuids::uuid NextObjectId::Take()
{
    if (pendingId) {
        return *std::exchange(pendingId, std::nullopt);
    }
    return RandomUuid();
}

} // namespace hl::domain
