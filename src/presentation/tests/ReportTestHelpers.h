#pragma once

// Small helpers of the report tests: values by kind and the text of a
// failed internal check.

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Value.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace hl::presentation::test {

using domain::Value;

inline Value Text(const char* text)
{
    return Value(std::string(text));
}

inline Value DateValue(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Value(date::Date(year, month, day, hour, minute));
}

inline Value Seconds(long long seconds)
{
    return Value(date::TimeDuration::FromSeconds(seconds));
}

// The message of the runtime error the call throws, or "no exception".
inline std::string FailureText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no exception";
}

} // namespace hl::presentation::test
