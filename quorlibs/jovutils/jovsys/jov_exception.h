#pragma once

// The common base of the exceptions that the SDK's own components throw, so
// that callers can tell them from failures of the standard library.

namespace jov_core {

class runtime_exception {
public:
    virtual ~runtime_exception() = default;
};

} // namespace jov_core
