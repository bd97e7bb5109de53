#include "vr2/HaulTicket.h"

#include "json/HaulTicketJson.h"

#include <optional>

namespace jov::cloud::vr2 {

namespace {

HaulTicketPlace HaulTicketPlaceOf(const std::optional<HaulCoordinateJson>& coordinate,
                                  const json::OptionalText& regionUuid, const json::OptionalText& regionName,
                                  const std::optional<std::int64_t>& ticketTime)
{
    HaulTicketPlace place;
    if (coordinate) {
        place.latitude = coordinate->lat.value_or(0.0);
        place.longitude = coordinate->lng.value_or(0.0);
        place.time = coordinate->at.value_or(0);
    }
    place.regionUuid = regionUuid.value_or(u"");
    place.regionName = regionName.value_or(u"");
    if (place.time == 0)
        place.time = ticketTime.value_or(0);
    return place;
}

double HaulDistanceOf(const std::optional<std::int64_t>& distance)
{
    return static_cast<double>(distance.value_or(0));
}

} // namespace

HaulTicket HaulTicket::FromJson(const HaulJson& haul)
{
    HaulTicket ticket;
    ticket.uuid = haul.uuid.value_or(u"");
    ticket.wat = haul.wat.value_or(0);
    ticket.material = haul.material.value_or(u"");
    ticket.material_code = haul.materialCode.value_or(u"");
    ticket.material_uuid = haul.materialUuid.value_or(u"");
    ticket.quantity = haul.quantity.value_or(0.0);
    ticket.operator_uuid = haul.operatorUuid.value_or(u"");
    ticket.operator_name = haul.operatorName.value_or(u"");
    ticket.machine_uuid = haul.machineUuid.value_or(u"");
    ticket.machine = haul.machine.value_or(u"");
    ticket.load = HaulTicketPlaceOf(haul.loadCoordinate, haul.loadRegionUuid, haul.loadRegion, haul.loadMs);
    ticket.dump = HaulTicketPlaceOf(haul.dumpCoordinate, haul.dumpRegionUuid, haul.dumpRegion, haul.dumpMs);
    if (haul.distance) {
        ticket.loadedDistance = HaulDistanceOf(haul.distance->loaded);
        ticket.emptyDistance = HaulDistanceOf(haul.distance->empty);
        ticket.totalDistance = HaulDistanceOf(haul.distance->total);
    }
    return ticket;
}

} // namespace jov::cloud::vr2
