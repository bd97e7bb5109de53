/*
 * Keeps one process-wide list of field and container id pairs, with a mutex held for both
 * registration and reading.
 */
#include "serialization/PositionFields.h"

#include <algorithm>
#include <mutex>

namespace hl::serialization {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<PositionField> fields;
};

Registry& GetRegistry()
{
    // Built on the first call, so a registration made during static initialisation finds it ready.
    static Registry registry;
    return registry;
}

} // namespace

void RegisterPositionField(const std::string& fieldId, const std::string& containerId)
{
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto same = [&](const PositionField& field) {
        return field.fieldId == fieldId && field.containerId == containerId;
    };
    // Both ids must match to count as a duplicate: one field may be registered with two
    // containers.
    if (std::none_of(registry.fields.begin(), registry.fields.end(), same)) {
        registry.fields.push_back(PositionField {fieldId, containerId});
    }
}

std::vector<PositionField> GetPositionFields()
{
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    // The copy is made before the lock is released.
    return registry.fields;
}

} // namespace hl::serialization
