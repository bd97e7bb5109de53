#pragma once

// The property lists of the classes of a document, kept from one change of
// its history to the next: listing the dynamic properties walks every object
// of the document, and the property editor asks for each selection.

#include "serialization/PropertyInfo.h"

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hl::serialization {
class StateManager;
} // namespace hl::serialization

namespace hl::gui {

class PropertyNameCache {
public:
    using Infos = std::vector<serialization::PropertyInfo>;
    using Make = std::function<Infos()>;

    PropertyNameCache();
    ~PropertyNameCache();
    PropertyNameCache(const PropertyNameCache&) = delete;
    PropertyNameCache& operator=(const PropertyNameCache&) = delete;

    // The list kept for the manager, class and options, made with make when
    // there is none. While the manager has a transaction open or changes
    // pending, the list is made afresh and not kept: it holds what the next
    // commit may still take back.
    Infos Get(const serialization::StateManager& manager, const boost::uuids::uuid& classId, int options,
        const Make& make);

private:
    struct ManagerLists;

    std::unordered_map<const serialization::StateManager*, std::unique_ptr<ManagerLists>> m_managers;
};

} // namespace hl::gui
