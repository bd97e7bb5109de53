#pragma once

// The id of the next object made on this thread, for readers that convert
// objects of known ids: an object made under its id at once is registered
// once, where one renamed after it was made is registered, unregistered and
// registered again.

#include <boost/uuid/uuid.hpp>

#include <optional>

namespace hl::domain {

class NextObjectId {
public:
    // The next object made on this thread while the scope lives takes the
    // id; the objects after it take random ones again. The caller makes sure
    // no object holds the id yet.
    explicit NextObjectId(const boost::uuids::uuid& objectId) noexcept;
    // An id no object took is dropped; an outer scope's id is pending again.
    ~NextObjectId();
    NextObjectId(const NextObjectId&) = delete;
    NextObjectId& operator=(const NextObjectId&) = delete;

    // The id for an object being made: the pending one, once, or else a
    // random one.
    static boost::uuids::uuid Take();

private:
    std::optional<boost::uuids::uuid> m_previous;
};

} // namespace hl::domain
