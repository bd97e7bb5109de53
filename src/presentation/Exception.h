#pragma once

#include "utils/EnumNames.h"
#include "utils/Exception.h"

#include <array>
#include <string>

namespace hl::presentation {

// Why a report cannot be evaluated as it is set up. The numbers are fixed:
// the report view maps them to user texts.
enum class ExceptionCode : int {
    INVALID_CROSSTAB = 0,
    INVALID_WEIGHT_COLUMN = 1,
};

constexpr auto EnumNames(ExceptionCode)
{
    using enum ExceptionCode;
    using Name = utils::EnumName<ExceptionCode>;
    return std::to_array<Name>({
        {INVALID_CROSSTAB, "INVALID_CROSSTAB"},
        {INVALID_WEIGHT_COLUMN, "INVALID_WEIGHT_COLUMN"},
    });
}

// The exception of the presentation layer; its message is the code's name.
class Exception : public utils::BaseException<Exception, ExceptionCode> {
public:
    explicit Exception(ExceptionCode code)
        : BaseException(code)
    {
    }

    // The enumerator name; a number without one fails "false".
    static std::string MakeMessage(ExceptionCode code);
};

} // namespace hl::presentation
