// The process-wide folder set is built once per process, so each test here
// runs in a fresh child process (the death-test machinery re-runs this
// program for it) and reports through its exit code.

#include "fs/jov_file_system.h"
#include "fs/jov_folders.h"
#include "jovsys/jov_logging.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::Utf8;
using jov::test::WriteAll;

namespace {

class JovFoldersProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Points the child at a program in <temp>/Prog/bin and a roaming folder in
// <temp>/roaming, before anything in it asks for a folder.
jov::folders::FolderSources UseTemporaryFolders(const TempFolder& folder)
{
    ::setenv("HOME", folder.Path().c_str(), 1);
    std::filesystem::create_directories(folder.Path() / "Prog/bin");
    jov::folders::FolderSources sources;
    sources.modulePath = folder.Wide("Prog/bin/app");
    sources.roamingAppData = folder.Wide("roaming");
    sources.commonAppData = folder.Wide("common");
    sources.documents = folder.Wide("docs");
    sources.commonProgramFiles = folder.Wide("files");
    jov::folders::SetFolderSources(sources);
    return sources;
}

// What the SDK log files in a folder hold.
std::string LogsIn(const std::filesystem::path& folder)
{
    std::string logs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().string().ends_with(".log.txt"))
            logs += ReadAll(entry.path());
    return logs;
}

[[noreturn]] void Finish(bool passed, const std::string& detail)
{
    if (!passed)
        std::fprintf(stderr, "%s\n", detail.c_str());
    std::exit(passed ? 0 : 1);
}

void RejectedIniWhileTheLogIsNotOpenYet()
{
    const TempFolder folder;
    UseTemporaryFolders(folder);
    // The rejected line reports a failed check; the log then opens and asks
    // for the user folder while the set is still being built.
    WriteAll(folder.Path() / "Prog/bin/jov_dir.ini", "[Directories]\nUser=/elsewhere\n   rejected\n");
    const std::string user = Utf8(jov::folders::GetUserFolder());
    const std::string expected = (folder.Path() / "roaming/bin").string();
    // Failed checks wait in the log's buffer like any line.
    jov_logging::Flush();
    const std::string log = LogsIn(folder.Path() / "roaming/bin");
    Finish(jov::folders::IsFolderOptsReady() && user == expected && log.find("DBGCHK") != std::string::npos,
           "user folder " + user + "; log: " + log);
}

void RejectedIniWhenTheFirstLogLineBuildsTheSet()
{
    const TempFolder folder;
    UseTemporaryFolders(folder);
    WriteAll(folder.Path() / "Prog/bin/jov_dir.ini", "   rejected\n");
    // The log asks for its folder, the set reads the ini, the ini reports to the log.
    jov_logging::LogMessage("first line %d", 1);
    jov_logging::Flush();
    const std::string log = LogsIn(folder.Path() / "roaming/bin");
    Finish(jov::folders::IsFolderOptsReady() && log.find("first line 1") != std::string::npos, "log: " + log);
}

void IniOverrideOfTheUserFolder()
{
    const TempFolder folder;
    UseTemporaryFolders(folder);
    const std::string wanted = (folder.Path() / "not yet made").string();
    WriteAll(folder.Path() / "Prog/bin/jov_dir.ini", "\xEF\xBB\xBF[Directories]\r\nUser=" + wanted + "\r\n");
    const std::string user = Utf8(jov::folders::GetUserFolder());
    Finish(user == wanted && Utf8(jov::folders::GetApplicationFolder()) == (folder.Path() / "Prog/bin").string(),
           "user folder " + user);
}

void MissingPathsAreLoggedOnceTheSetIsReady()
{
    const TempFolder folder;
    UseTemporaryFolders(folder);
    const jov_text::CJovStringW early = folder.Wide("missing-before");
    const jov_text::CJovStringW late = folder.Wide("missing-after");
    const bool before = !jov::folders::IsFolderOptsReady() && !jov::fs::isFileExists(early);
    jov::folders::GetFolderOpts();
    const bool after = !jov::fs::isFileExists(late);
    jov_logging::Flush();
    const std::string log = LogsIn(folder.Path() / "roaming/bin");
    const std::string line = "isFileExists failed:\n\tpath:" + Utf8(late);
    Finish(before && after && log.find(line) != std::string::npos && log.find(line) == log.rfind(line) &&
               log.find("missing-before") == std::string::npos,
           "log: " + log);
}

} // namespace

TEST_F(JovFoldersProcessTest, BuildingTheSetDoesNotWaitForItself)
{
    EXPECT_EXIT(RejectedIniWhileTheLogIsNotOpenYet(), ::testing::ExitedWithCode(0), "");
}

TEST_F(JovFoldersProcessTest, TheFirstLogLineMayBuildTheSet)
{
    EXPECT_EXIT(RejectedIniWhenTheFirstLogLineBuildsTheSet(), ::testing::ExitedWithCode(0), "");
}

TEST_F(JovFoldersProcessTest, JovDirIniSetsTheUserFolderExactly)
{
    EXPECT_EXIT(IniOverrideOfTheUserFolder(), ::testing::ExitedWithCode(0), "");
}

TEST_F(JovFoldersProcessTest, MissingPathsAreLoggedOnlyOnceTheSetIsReady)
{
    EXPECT_EXIT(MissingPathsAreLoggedOnceTheSetIsReady(), ::testing::ExitedWithCode(0), "");
}
