#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

struct HaulJson;
struct HaulCoordinateJson;

// The unit of a ticket's quantity.
enum class HaulTicketUnit : std::int32_t {
    Unknown = 0,
    CubicMetres = 1,
    CubicYards = 2,
    Kilograms = 3,
    MetricTons = 4,
    UsTons = 5,
};

// Where a truck loaded or dumped.
struct HaulTicketPlace
{
    double latitude = 0.0;
    double longitude = 0.0;
    std::int64_t time = 0;   // ms since 1970-01-01 UTC
    std::u16string regionUuid;
    std::u16string regionName;
};

// One completed truck haul of a site's haul server.
struct HaulTicket
{
    std::u16string uuid;
    std::int64_t wat = 0;   // as sent: the ticket's place in the site's haul stream
    std::u16string material;
    std::u16string material_code;
    std::u16string material_uuid;
    double quantity = 0.0;
    HaulTicketUnit unit = HaulTicketUnit::Unknown;   // the ticket carries none
    std::u16string operator_uuid;
    std::u16string operator_name;   // "operator"
    std::u16string machine_uuid;
    std::u16string machine;
    HaulTicketPlace load;
    HaulTicketPlace dump;
    double loadedDistance = 0.0;
    double emptyDistance = 0.0;
    double totalDistance = 0.0;

    // Every member from the ticket's wire record. A point's time that is 0
    // after its coordinate takes the ticket's "load_ms" or "dump_ms"; the
    // distances are all 0 without "distance".
    static HaulTicket FromJson(const HaulJson& haul);
    // The same, taking the texts over from a record that is not needed after.
    static HaulTicket FromJson(HaulJson&& haul);
};

} // namespace jov::cloud::vr2
