// Internal checks of the maths library write to the SDK log below HOME; the
// tests send them into a temporary home instead of the real one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

class TemporaryHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_folder = fs::temp_directory_path() / ("jovmath-tests-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_folder);
        ::setenv("HOME", m_folder.string().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    // The folder stays: the SDK log writes into it up to static destruction.

private:
    std::filesystem::path m_folder;
};

[[maybe_unused]] ::testing::Environment* const g_home = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

} // namespace
