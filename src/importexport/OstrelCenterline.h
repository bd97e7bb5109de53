#pragma once

// A location's centerline sampled from an exchange alignment.

#include "domain/Location.h"

namespace jov::ie {
class DexAlignment;
} // namespace jov::ie

namespace hl::importexport {

// Adds the alignment's points from its start station to its end, every
// station interval (1 when it has none) and at the end itself, converted
// from metres into the length unit code, with the exchange Y as x. An
// alignment without an interval that is a chain of lines whose stations run
// from its start to its end adds the lines' own points at their stations
// instead, so that a centerline written as lines comes back as it was. A
// point at a station already present replaces it. An alignment without a
// finite station range adds nothing, and the interval is widened so that no
// more than a million samples are taken.
void AddOstrelCenterlineSamples(
    jov::ie::DexAlignment& alignment, int lengthUnit, domain::Location::Centerline& centerline);

} // namespace hl::importexport
