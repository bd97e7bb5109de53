#pragma once

#include <cstdint>

namespace hl::utils {

// One level of nested progress: a job of a known number of steps. A scope
// opened inside a step subdivides that step. Scopes belong to the thread that
// opens them and must end on it, innermost first.
class ProgressScope {
public:
    explicit ProgressScope(std::uint64_t totalSteps);
    // Completes the innermost scope and removes it; the scope around it does
    // not advance by itself.
    ~ProgressScope();

    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // Adds steps to the innermost scope.
    void Advance(std::uint64_t steps);
};

} // namespace hl::utils
