/*
 * Joins a row of one task to a row of another in one time slot and keeps the bounds within which
 * its amount may lie.
 */
#include "haulcalc/Haul.h"

#include "haulcalc/Task.h"
#include "utils/Exception.h"

#include <algorithm>
#include <limits>

namespace hl::haulcalc {

Haul::Haul(Task& source, int sourceRow, int timeSlot, Task& destination, int destinationRow, const Material& material,
    const Material* outputMaterial, double cost, double distance, Route route)
    : m_source(&source)
    , m_destination(&destination)
    , m_sourceRow(sourceRow)
    , m_destinationRow(destinationRow)
    , m_timeSlot(timeSlot)
    , m_material(&material)
    , m_outputMaterial(outputMaterial)
    , m_cost(cost)
    , m_simplexMaximum(std::numeric_limits<double>::max())
    , m_distance(distance)
    , m_route(std::move(route))
{
    source.CheckRow(sourceRow);
    destination.CheckRow(destinationRow);
    source.CheckTimeSlot(timeSlot);
    destination.CheckTimeSlot(timeSlot);
}

void Haul::UpdateSimplexMaximum(double maximum)
{
    // The maximum starts at the largest double and the minimum at 0, and both can only tighten:
    // after calls with 50 and then 80 the maximum stays 50. A maximum below the current minimum
    // fails the assertion.
    m_simplexMaximum = std::min(m_simplexMaximum, maximum);
    HL_ASSERT(m_simplexMaximum >= m_simplexMinimum);
}

void Haul::UpdateSimplexMinimum(double minimum)
{
    m_simplexMinimum = std::max(m_simplexMinimum, minimum);
    HL_ASSERT(m_simplexMaximum >= m_simplexMinimum);
}

} // namespace hl::haulcalc
