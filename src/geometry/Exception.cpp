/*
 * Maps each exception code to its enumerator's spelling, which serves as the message text.
 */
#include "geometry/Exception.h"

namespace hl::geometry {

std::string Exception::MakeMessage(ExceptionCode code)
{
    switch (code) {
    case ExceptionCode::INVALID_COORDINATE_SYSTEM_NAME: return "INVALID_COORDINATE_SYSTEM_NAME";
    case ExceptionCode::UNKNOWN_COORDINATE_SYSTEM: return "UNKNOWN_COORDINATE_SYSTEM";
    case ExceptionCode::TRANSFORMATION_FAILED: return "TRANSFORMATION_FAILED";
    }
    // Reached only by a value outside the enumerators.
    HL_ASSERT(false);
}

} // namespace hl::geometry
