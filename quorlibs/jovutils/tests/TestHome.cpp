// Every test of this program logs into a temporary home, never the real one:
// the SDK's log folder is derived from HOME and XDG_DATA_HOME, which are set
// here before the first test runs (and so before the logger's first use).

#include "TempFolder.h"

#include "jovsys/jov_logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class TempHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<jov::test::TempFolder>();
        ::setenv("HOME", m_home->Path().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        // The process-wide log file goes into this home for the whole run.
        jov_logging::CJovLogger::Instance();
    }
    // The folder stays until the process ends: the logger writes into it up
    // to static destruction.

private:
    std::unique_ptr<jov::test::TempFolder> m_home;
};

[[maybe_unused]] ::testing::Environment* const g_home =
    ::testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

} // namespace
