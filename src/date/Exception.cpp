/*
 * Maps each exception code to its own name; there is no default case, so a code added without one
 * runs into the assertion.
 */
#include "date/Exception.h"

namespace hl::date {

std::string Exception::MakeMessage(ExceptionCode code)
{
    switch (code) {
    case ExceptionCode::DATE_OUT_OF_RANGE: return "DATE_OUT_OF_RANGE";
    case ExceptionCode::INVALID_DATE: return "INVALID_DATE";
    case ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME: return "BEGIN_TIME_GREATER_THAN_END_TIME";
    case ExceptionCode::BAD_DAY_OF_MONTH: return "BAD_DAY_OF_MONTH";
    }
    HL_ASSERT(false);
}

} // namespace hl::date
