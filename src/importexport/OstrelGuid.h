#pragma once

// Object uuids as the exchange documents hold them.

#include "jovsys/jov_guid.h"

#include <boost/uuid/uuid.hpp>

namespace hl::importexport {

// The uuid's RFC 4122 bytes in the field layout of a GUID: the first three
// fields read big-endian, the last eight bytes as they are.
GUID MakeOstrelGuid(const boost::uuids::uuid& id);

} // namespace hl::importexport
