#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace hl::utils::test {

// The message of the runtime error the call throws, or "no exception".
inline std::string ThrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace hl::utils::test
