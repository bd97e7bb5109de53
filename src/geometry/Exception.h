#pragma once

#include "utils/Exception.h"

#include <string>

namespace hl::geometry {

enum class ExceptionCode : int {
    // Not an authority:code name; never handed to PROJ.
    INVALID_COORDINATE_SYSTEM_NAME = 0,
    // PROJ cannot build a transformation for the name.
    UNKNOWN_COORDINATE_SYSTEM = 1,
    // PROJ could not transform the point or rectangle.
    TRANSFORMATION_FAILED = 2,
};

// The coded exception of the geometry layer; its message is the code's name.
class Exception : public hl::utils::BaseException<Exception, ExceptionCode> {
public:
    explicit Exception(ExceptionCode code)
        : BaseException(code)
    {
    }

    static std::string MakeMessage(ExceptionCode code);
};

} // namespace hl::geometry
