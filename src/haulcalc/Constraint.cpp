/*
 * Stores the limits of a row and its weighted hauls by pointer, without owning them, so the hauls
 * must outlive the row's use.
 */
#include "haulcalc/Constraint.h"

#include "utils/Exception.h"
#include "utils/Numeric.h"

namespace hl::haulcalc {

Constraint::Constraint(double minimum, double maximum, bool slackAllowed)
    : m_minimum(minimum)
    , m_maximum(maximum)
    , m_slackAllowed(slackAllowed)
{
    // Equal limits are allowed and fix the sum, as in a facility's last balance row.
    HL_ASSERT(m_maximum >= m_minimum);
}

void Constraint::AddHaul(Haul& haul, double coefficient)
{
    if (utils::AreEqual(coefficient, 0)) {
        HL_THROW_MESSAGE("false");
    }
    m_hauls.emplace_back(&haul, coefficient);
}

} // namespace hl::haulcalc
