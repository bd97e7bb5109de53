/*
 * Checks how start arguments and an environment variable become startup options, how seed text
 * becomes a number, and how log files are named. Unusable seeds read as zero, rejected arguments
 * leave an error text, and a log folder that cannot be made gives an empty path.
 */
#include "ShellTestApplication.h"

#include "gui/app/CommandLine.h"
#include "gui/app/LogFile.h"

#include "utils/Random.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <thread>

namespace {

class StartupCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }
};

TEST_F(StartupCommandLineTest, OptionsAndTheFirstFile)
{
    hl::gui::CommandLine commandLine;
    // Values are accepted both as a separate argument, as with the log level, and after an equals
    // sign, as with the seed. Of the two files only the first is kept.
    ASSERT_TRUE(commandLine.Parse({"QuorvaneProject", "--maximized", "--nodialog", "--noconfirm", "--noupdate",
        "--nolock", "--loglevel", "debug", "--seed=7", "first.qvp", "second.qvp"}));
    const hl::gui::StartupOptions options = commandLine.GetStartupOptions();
    EXPECT_EQ(options.file, "first.qvp");
    EXPECT_TRUE(options.maximized && options.nodialog && options.noconfirm && options.noupdate && options.nolock);
    // The log level "debug" is unrelated to this option and must not switch it on.
    EXPECT_FALSE(options.debug);
    EXPECT_TRUE(options.locale.isEmpty());
    EXPECT_EQ(commandLine.GetLogLevel(), QString("debug"));
    EXPECT_EQ(commandLine.GetSeed(), 7u);
    EXPECT_FALSE(commandLine.ResetsSettings());
    EXPECT_FALSE(commandLine.DisablesAutoSave());

    hl::gui::CommandLine bare;
    ASSERT_TRUE(bare.Parse({"QuorvaneProject"}));
    // The leading program name is not mistaken for a file.
    EXPECT_TRUE(bare.GetStartupOptions().file.isEmpty());
    EXPECT_FALSE(bare.GetLogLevel().has_value());
}

TEST_F(StartupCommandLineTest, TheDeveloperTabIsSwitchedOnByTheEnvironmentOnly)
{
    // Parsed once and then queried three times: the variable is read when the options are asked
    // for, not while parsing. A value of "0" counts as off, just like an unset variable.
    hl::gui::CommandLine commandLine;
    ASSERT_TRUE(commandLine.Parse({"QuorvaneProject"}));
    qputenv("QUORVANE_DEVELOPER_MODE", "1");
    EXPECT_TRUE(commandLine.GetStartupOptions().debug);
    qputenv("QUORVANE_DEVELOPER_MODE", "0");
    EXPECT_FALSE(commandLine.GetStartupOptions().debug);
    qunsetenv("QUORVANE_DEVELOPER_MODE");
    EXPECT_FALSE(commandLine.GetStartupOptions().debug);
}

TEST_F(StartupCommandLineTest, UndefinedOptionsAndMissingValuesAreErrors)
{
    for (const char* argument : {"--debug", "--locale=fi", "--help", "-h", "--version", "--loglevel", "--seed"}) {
        // A fresh object for each argument, so that an error text cannot be left over from the one
        // before.
        hl::gui::CommandLine commandLine;
        EXPECT_FALSE(commandLine.Parse({"QuorvaneProject", argument})) << argument;
        EXPECT_FALSE(commandLine.GetErrorText().isEmpty()) << argument;
    }
}

TEST_F(StartupCommandLineTest, SeedsAreUnsignedDecimalsOrZero)
{
    // 4294967295 is the largest 32-bit value. One more gives 0 because it is refused, and "-1"
    // likewise gives 0 instead of wrapping round to the maximum.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"42", 42u}, {"abc", 0u}, {"4294967295", 4294967295u}, {"4294967296", 0u}, {"-1", 0u}, {"0x10", 0u}, {"", 0u},
    };
    for (const auto& [text, seed] : cases) {
        EXPECT_EQ(hl::gui::ReadSeed(QString::fromLatin1(text)), seed) << text;
    }
}

TEST_F(StartupCommandLineTest, TheSameSeedRepeatsTheSameNumbers)
{
    // Each thread's generator is seeded when the thread first draws.
    auto draw = [](std::uint32_t seed) {
        hl::utils::SetRandomSeed(seed);
        std::array<double, 4> numbers {};
        // A new thread for each draw gets a newly seeded generator. The join must come before the
        // numbers are returned, as the thread writes to this local array.
        std::thread worker([&numbers] {
            for (double& number : numbers) {
                number = hl::utils::Random();
            }
        });
        worker.join();
        return numbers;
    };
    EXPECT_EQ(draw(hl::gui::ReadSeed("42")), draw(42));
    // Zero is an ordinary seed here: unreadable text still gives a repeatable sequence.
    EXPECT_EQ(draw(hl::gui::ReadSeed("abc")), draw(0));
    EXPECT_NE(draw(42), draw(0));
}

TEST(StartupLogFile, TheFolderIsMadeWithItsParentsAndAnEarlierLogIsNeverReused)
{
    QTemporaryDir home;
    // None of the three levels below the temporary folder exists yet.
    const QString folder = home.path() + "/fresh/account/logs";
    const QString first = hl::gui::CreateLogFile(folder, "2026-03-01_10-00-00");
    EXPECT_EQ(first, folder + "/QuorvaneProject-2026-03-01_10-00-00.log");
    {
        // The inner scope closes the file, so its text is on disk before the next log is made.
        QFile file(first);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("the earlier run\n");
    }
    // A second start within the same second.
    const QString second = hl::gui::CreateLogFile(folder, "2026-03-01_10-00-00");
    // Nothing was written to the second log, yet its name is already taken. Each call must
    // therefore create the file and not just choose a name; numbering begins at 2.
    const QString third = hl::gui::CreateLogFile(folder, "2026-03-01_10-00-00");
    EXPECT_EQ(second, folder + "/QuorvaneProject-2026-03-01_10-00-00-2.log");
    EXPECT_EQ(third, folder + "/QuorvaneProject-2026-03-01_10-00-00-3.log");
    QFile earlier(first);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "the earlier run\n");
}

TEST(StartupLogFile, AFolderThatCannotBeMadeGivesNoFile)
{
    QTemporaryDir home;
    // An ordinary file occupies the name of the parent folder, so no folder can be made beneath
    // it.
    QFile blocker(home.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_TRUE(hl::gui::CreateLogFile(home.path() + "/blocked/logs", "2026-03-01_10-00-00").isEmpty());
}

} // namespace
