/*
 * Converts ids between uuid bytes and GUID fields by shifting values, not by copying memory, so
 * the result is the same on any byte order and each function undoes the other.
 */
#include "importexport/OstrelGuid.h"

#include <cstdint>

namespace hl::importexport {

GUID MakeOstrelGuid(const boost::uuids::uuid& id)
{
    GUID guid {};
    // Byte 0 becomes the highest: bytes 01 02 03 04 give Data1 = 0x01020304. Widening before the
    // shift keeps the top byte clear of a sign bit.
    guid.Data1 = std::uint32_t(id.data[0]) << 24 | std::uint32_t(id.data[1]) << 16 | std::uint32_t(id.data[2]) << 8
        | std::uint32_t(id.data[3]);
    guid.Data2 = std::uint16_t(id.data[4] << 8 | id.data[5]);
    guid.Data3 = std::uint16_t(id.data[6] << 8 | id.data[7]);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = id.data[8 + i];
    }
    return guid;
}

boost::uuids::uuid MakeUuidFromOstrelGuid(const GUID& guid)
{
    boost::uuids::uuid id {};
    id.data[0] = std::uint8_t(guid.Data1 >> 24);
    id.data[1] = std::uint8_t(guid.Data1 >> 16);
    id.data[2] = std::uint8_t(guid.Data1 >> 8);
    id.data[3] = std::uint8_t(guid.Data1);
    id.data[4] = std::uint8_t(guid.Data2 >> 8);
    id.data[5] = std::uint8_t(guid.Data2);
    id.data[6] = std::uint8_t(guid.Data3 >> 8);
    id.data[7] = std::uint8_t(guid.Data3);
    for (int i = 0; i < 8; ++i) {
        id.data[8 + i] = guid.Data4[i];
    }
    return id;
}

} // namespace hl::importexport
