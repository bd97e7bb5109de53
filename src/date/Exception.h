#pragma once

#include "utils/Exception.h"

#include <string>

namespace hl::date {

enum class ExceptionCode : int {
    DATE_OUT_OF_RANGE = 0,
    INVALID_DATE = 1,
    BEGIN_TIME_GREATER_THAN_END_TIME = 2,
    BAD_DAY_OF_MONTH = 3,
};

// The coded exception of the time model; its message is the code's name.
class Exception : public hl::utils::BaseException<Exception, ExceptionCode> {
public:
    explicit Exception(ExceptionCode code)
        : BaseException(code)
    {
    }

    static std::string MakeMessage(ExceptionCode code);
};

} // namespace hl::date
