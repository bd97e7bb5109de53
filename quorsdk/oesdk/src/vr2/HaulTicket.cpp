/*
 * Flattens a haul record of optional members into a plain HaulTicket, with absent texts left empty
 * and absent numbers 0. Both FromJson overloads run one template, and the value category of its
 * argument decides whether the texts are copied or moved.
 */
#include "vr2/HaulTicket.h"

#include "json/HaulTicketJson.h"

#include <optional>
#include <utility>

namespace jov::cloud::vr2 {

namespace {

// The text of an optional member, moved out of a record that is handed over.
template <class Text>
std::u16string HaulTextOf(Text&& text)
{
    // The forward matters: value() on an rvalue optional yields an rvalue string that is moved,
    // while on a const record it is copied.
    return text ? std::u16string(std::forward<Text>(text).value()) : std::u16string();
}

template <class Text>
HaulTicketPlace HaulTicketPlaceOf(const std::optional<HaulCoordinateJson>& coordinate, Text&& regionUuid,
                                  Text&& regionName, const std::optional<std::int64_t>& ticketTime)
{
    HaulTicketPlace place;
    if (coordinate) {
        place.latitude = coordinate->lat.value_or(0.0);
        place.longitude = coordinate->lng.value_or(0.0);
        place.time = coordinate->at.value_or(0);
    }
    place.regionUuid = HaulTextOf(std::forward<Text>(regionUuid));
    place.regionName = HaulTextOf(std::forward<Text>(regionName));
    // An `at` of 0 counts as absent: `at` 0 with a ticket time of 1500 gives 1500, while `at` 1200
    // stays 1200.
    if (place.time == 0)
        place.time = ticketTime.value_or(0);
    return place;
}

double HaulDistanceOf(const std::optional<std::int64_t>& distance)
{
    return static_cast<double>(distance.value_or(0));
}

// Every member of the ticket; the texts are copied from a record that stays
// and moved out of one that is handed over.
template <class Haul>
HaulTicket HaulTicketOf(Haul&& haul)
{
    using Text = decltype((std::forward<Haul>(haul).uuid));
    // Forwarding `haul` repeatedly is sound because each forward gives up a single text member;
    // the rest stay readable.
    HaulTicket ticket;
    ticket.uuid = HaulTextOf(std::forward<Haul>(haul).uuid);
    ticket.wat = haul.wat.value_or(0);
    ticket.material = HaulTextOf(std::forward<Haul>(haul).material);
    ticket.material_code = HaulTextOf(std::forward<Haul>(haul).materialCode);
    ticket.material_uuid = HaulTextOf(std::forward<Haul>(haul).materialUuid);
    ticket.quantity = haul.quantity.value_or(0.0);
    ticket.operator_uuid = HaulTextOf(std::forward<Haul>(haul).operatorUuid);
    ticket.operator_name = HaulTextOf(std::forward<Haul>(haul).operatorName);
    ticket.machine_uuid = HaulTextOf(std::forward<Haul>(haul).machineUuid);
    ticket.machine = HaulTextOf(std::forward<Haul>(haul).machine);
    ticket.load = HaulTicketPlaceOf<Text>(haul.loadCoordinate, std::forward<Haul>(haul).loadRegionUuid,
                                          std::forward<Haul>(haul).loadRegion, haul.loadMs);
    ticket.dump = HaulTicketPlaceOf<Text>(haul.dumpCoordinate, std::forward<Haul>(haul).dumpRegionUuid,
                                          std::forward<Haul>(haul).dumpRegion, haul.dumpMs);
    // A present distance may still lack members: `loaded` 900 alone gives 900, 0 and 0, as the
    // total is read, not summed.
    if (haul.distance) {
        ticket.loadedDistance = HaulDistanceOf(haul.distance->loaded);
        ticket.emptyDistance = HaulDistanceOf(haul.distance->empty);
        ticket.totalDistance = HaulDistanceOf(haul.distance->total);
    }
    return ticket;
}

} // namespace

HaulTicket HaulTicket::FromJson(const HaulJson& haul)
{
    return HaulTicketOf(haul);
}

HaulTicket HaulTicket::FromJson(HaulJson&& haul)
{
    // A named rvalue reference is an lvalue, so without std::move the texts would be copied.
    return HaulTicketOf(std::move(haul));
}

} // namespace jov::cloud::vr2
