#pragma once

// Collects the log records written while it lives, for tests that check what
// reaches the log. Boost.Log's sinks and formatting expressions stay in the
// source: they are costly to compile, and many test files use this.

#include <memory>
#include <string>

namespace hl::serialization::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages so far, one a line.
    std::string GetText() const;

private:
    struct Sink;
    std::unique_ptr<Sink> m_sink;
};

} // namespace hl::serialization::test
