#pragma once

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

} // namespace hl::serialization::test
