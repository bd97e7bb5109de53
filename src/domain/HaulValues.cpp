/*
 * Rejects haul values by throwing at the first one that breaks a rule.
 */
#include "domain/HaulValues.h"

#include "date/Date.h"
#include "domain/Exception.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <cmath>

namespace hl::domain {

void CheckHaulValues(double distance, double quantity, const date::Date& startTime, const date::Date& finishTime)
{
    // Written as a negation because every such comparison with not a number is false, so that
    // value throws too.
    if (!(distance >= 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    if (!(quantity > 0) || utils::IsLessOrEqual(quantity, 0.0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
    }
    if (startTime.IsValid() != finishTime.IsValid()) {
        HL_THROW_MESSAGE("Invalid timing");
    }
    // Both times are valid or both invalid by now, so testing one is enough; equal times pass.
    if (startTime.IsValid() && finishTime < startTime) {
        HL_THROW(Exception(ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME));
    }
}

void CheckHaulLength(double length)
{
    if (!std::isfinite(length)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
}

void CheckHaulLength(const std::optional<double>& length)
{
    if (length) {
        CheckHaulLength(*length);
    }
}

} // namespace hl::domain
