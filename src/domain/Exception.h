#pragma once

#include "utils/EnumNames.h"
#include "utils/Exception.h"

#include <array>
#include <string>

namespace hl::domain {

// Rules of the plan model that a request broke. The numbers are fixed: the
// gui maps them to user texts.
enum class ExceptionCode : int {
    BEGIN_TIME_GREATER_THAN_END_TIME = 1,
    NEGATIVE = 2,
    BEGIN_STATION_EQUAL_TO_END_STATION = 3,
    BEGIN_STATION_GREATER_THAN_END_STATION = 4,
    BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION = 5,
    CENTER_STATION_GREATER_THAN_END_STATION = 6,
    CENTER_STATION_SMALLER_THAN_BEGIN_STATION = 7,
    NEGATIVE_OR_ZERO = 8,
    CIRCULAR_DEPENDENCY = 9,
    UNKNOWN_START_TIME_AND_DURATION = 10,
    INVALID_HIERARCHY = 11,
    TASK_DEPENDENCY_CONFLICT = 12,
    IS_NULL = 13,
    QUANTITIES_INTERSECT = 14,
    FIXED_PARENT = 15,
    INVALID_GEOMETRY = 16,
    INCOMPATIBLE_UNITS = 17,
    CIRCULAR_RESOURCE_GROUP = 18,
};

constexpr auto EnumNames(ExceptionCode)
{
    using enum ExceptionCode;
    using Name = utils::EnumName<ExceptionCode>;
    return std::to_array<Name>({
        {BEGIN_TIME_GREATER_THAN_END_TIME, "BEGIN_TIME_GREATER_THAN_END_TIME"},
        {NEGATIVE, "NEGATIVE"},
        {BEGIN_STATION_EQUAL_TO_END_STATION, "BEGIN_STATION_EQUAL_TO_END_STATION"},
        {BEGIN_STATION_GREATER_THAN_END_STATION, "BEGIN_STATION_GREATER_THAN_END_STATION"},
        {BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION, "BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION"},
        {CENTER_STATION_GREATER_THAN_END_STATION, "CENTER_STATION_GREATER_THAN_END_STATION"},
        {CENTER_STATION_SMALLER_THAN_BEGIN_STATION, "CENTER_STATION_SMALLER_THAN_BEGIN_STATION"},
        {NEGATIVE_OR_ZERO, "NEGATIVE_OR_ZERO"},
        {CIRCULAR_DEPENDENCY, "CIRCULAR_DEPENDENCY"},
        {UNKNOWN_START_TIME_AND_DURATION, "UNKNOWN_START_TIME_AND_DURATION"},
        {INVALID_HIERARCHY, "INVALID_HIERARCHY"},
        {TASK_DEPENDENCY_CONFLICT, "TASK_DEPENDENCY_CONFLICT"},
        {IS_NULL, "IS_NULL"},
        {QUANTITIES_INTERSECT, "QUANTITIES_INTERSECT"},
        {FIXED_PARENT, "FIXED_PARENT"},
        {INVALID_GEOMETRY, "INVALID_GEOMETRY"},
        {INCOMPATIBLE_UNITS, "INCOMPATIBLE_UNITS"},
        {CIRCULAR_RESOURCE_GROUP, "CIRCULAR_RESOURCE_GROUP"},
    });
}

// The one exception domain operations throw for a request the model cannot
// take; its message is the code's enumerator name.
class Exception : public utils::BaseException<Exception, ExceptionCode> {
public:
    explicit Exception(ExceptionCode code)
        : BaseException(code)
    {
    }

    // The enumerator name; a number without one fails "false".
    static std::string MakeMessage(ExceptionCode code);
};

} // namespace hl::domain
