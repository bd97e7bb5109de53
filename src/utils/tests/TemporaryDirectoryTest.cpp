/*
 * Checks that a TemporaryDirectory makes a uniquely named folder below the system's temporary
 * folder and removes it, with its contents, when the object goes out of scope. Inner blocks end
 * the object's life early so that the path can be examined afterwards. On systems other than
 * Windows, two more tests point TMPDIR at unusable places and expect a filesystem_error that tells
 * which step failed.
 */
#include "utils/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <regex>
#include <optional>
#include <string>

using hl::utils::TemporaryDirectory;

TEST(TemporaryDirectory, LivesExactlyAsLongAsTheObject)
{
    std::filesystem::path path;
    {
        const TemporaryDirectory directory;
        path = directory.GetPath();
        ASSERT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
        // The layout of a random (version 4) UUID: the third group starts with 4 and the fourth
        // with 8, 9, a or b.
        EXPECT_TRUE(std::regex_match(path.filename().string(),
            std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << path;

        // Nested folders and files make sure that the removal is recursive, as a folder with
        // contents cannot be removed by a plain remove.
        std::filesystem::create_directories(path / "sub" / "deeper");
        std::ofstream(path / "sub" / "deeper" / "file.txt") << "content";
        std::ofstream(path / "top.txt") << "content";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TemporaryDirectory, EachObjectHasItsOwnFolder)
{
    const TemporaryDirectory first;
    const TemporaryDirectory second;
    EXPECT_NE(first.GetPath(), second.GetPath());
    EXPECT_TRUE(std::filesystem::is_directory(first.GetPath()));
    EXPECT_TRUE(std::filesystem::is_directory(second.GetPath()));
}

TEST(TemporaryDirectory, FolderRemovedBeforehandIsNoError)
{
    std::filesystem::path path;
    {
        const TemporaryDirectory directory;
        path = directory.GetPath();
        // The destructor then finds nothing to remove and must accept that quietly.
        std::filesystem::remove_all(path);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

#ifndef _WIN32
namespace {

// Points TMPDIR elsewhere for one test and puts it back afterwards.
class TemporaryFolderSetting {
public:
    // Copies the old value before setenv, which may invalidate the pointer from getenv. An empty
    // optional means TMPDIR was not set, which differs from being set to an empty text.
    explicit TemporaryFolderSetting(const std::filesystem::path& folder)
        : m_previous(std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt)
    {
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting()
    {
        if (m_previous) {
            setenv("TMPDIR", m_previous->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    // A copy would restore the variable a second time, possibly over a newer setting.
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace

TEST(TemporaryDirectory, UnusableTemporaryFolderRaisesFileSystemError)
{
    const TemporaryDirectory directory;
    const auto file = directory.GetPath() / "not-a-folder";
    std::ofstream(file) << "x";

    // Declared after directory, which has to be made while TMPDIR is still usable. Destruction
    // runs in reverse, so TMPDIR is restored before the folder goes.
    const TemporaryFolderSetting setting(file);
    try {
        const TemporaryDirectory failing;
        ADD_FAILURE() << "made " << failing.GetPath();
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_NE(std::string(e.what()).find("temp_directory_path"), std::string::npos) << e.what();
    }
}

TEST(TemporaryDirectory, FolderThatCannotBeMadeRaisesFileSystemErrorNamingTheStep)
{
    // A temporary-files folder so deeply nested that no name fits below it:
    // it exists, but creating the new folder fails even for the superuser.
    const TemporaryDirectory directory;
    std::filesystem::path deep = directory.GetPath();
    // Each pass adds a separator and at most 200 characters, below the usual limit of 255 for one
    // name, and the path ends at 4070 or 4071. A separator and a 36-character name then make at
    // least 4107, beyond the 4096 that Linux allows.
    while (deep.native().size() < 4070) {
        deep /= std::string(std::min<std::size_t>(200, 4070 - deep.native().size()), 'd');
    }
    std::filesystem::create_directories(deep);

    const TemporaryFolderSetting setting(deep);
    try {
        const TemporaryDirectory failing;
        ADD_FAILURE() << "made " << failing.GetPath();
    } catch (const std::filesystem::filesystem_error& e) {
        EXPECT_NE(std::string(e.what()).find("create_directories"), std::string::npos) << e.what();
        // The error names the folder that was to be made, so its parent is the deep one.
        EXPECT_EQ(e.path1().parent_path(), deep);
        EXPECT_EQ(e.code(), std::errc::filename_too_long);
    }
}
#endif
