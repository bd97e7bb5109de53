#pragma once

// Object uuids as the exchange documents hold them: in the field layout of a
// GUID, whose first three fields a Windows machine stores little-endian.

#include "jovsys/jov_guid.h"

#include <boost/uuid/uuid.hpp>

namespace hl::importexport {

// The uuid's RFC 4122 bytes in the field layout of a GUID: the first three
// fields read big-endian, the last eight bytes as they are.
GUID MakeOstrelGuid(const boost::uuids::uuid& id);
// The inverse; an all-zero GUID gives the nil uuid.
boost::uuids::uuid MakeUuidFromOstrelGuid(const GUID& guid);

} // namespace hl::importexport
