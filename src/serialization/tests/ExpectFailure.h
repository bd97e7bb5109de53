#pragma once

#include "serialization/Exception.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

namespace hl::serialization::test {

// Runs the action and checks that it fails with exactly that message.
inline void ExpectFailure(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// Runs the action and checks that it fails with a framework exception of that code.
inline void ExpectFailure(const std::function<void()>& action, ExceptionCode code)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected code " << static_cast<int>(code);
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), code);
    }
}

inline void ExpectInvalidFieldFormat(const std::function<void()>& action)
{
    ExpectFailure(action, ExceptionCode::InvalidFieldFormat);
}

} // namespace hl::serialization::test
