#include "updater/InstallerLauncher.h"

#include "UpdaterTestFeed.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using hl::updater::InstallerLauncher;

namespace {

std::string LaunchFailure(const QString& path, const QString& arguments)
{
    try {
        InstallerLauncher().Start(path, arguments);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// A script that writes each of its arguments on a line of `record`.
void WriteRecordingInstaller(const QString& path, const QString& record)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hl::updater::test::UpdaterTestInstaller(record));
}

QByteArray WaitForLauncherRecord(const QString& record)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(record) && timer.elapsed() < 10000) {
        QThread::msleep(10);
    }
    QFile file(record);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not started)");
}

} // namespace

TEST(InstallerLauncher, SplitsArgumentsAtEverySpace)
{
    struct Case {
        const char* text;
        QStringList arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a b", {"a", "b"}},
        {"a  b", {"a", "", "b"}},
        {" a ", {"", "a", ""}},
        {"/q \"x y\"", {"/q", "\"x", "y\""}},
        {"$(rm${IFS}x);`y`|z>w", {"$(rm${IFS}x);`y`|z>w"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallerLauncher::SplitArguments(QString::fromUtf8(c.text)), c.arguments) << c.text;
    }
}

TEST(InstallerLauncher, StartsARunFileWithItsArgumentsAsTheyAre)
{
    QTemporaryDir folder;
    const QString installer = folder.filePath(QStringLiteral("setup 2.run"));
    const QString record = folder.filePath(QStringLiteral("record"));
    WriteRecordingInstaller(installer, record);
    ASSERT_TRUE(QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner));

    EXPECT_EQ(LaunchFailure(installer, QStringLiteral("a  b;$(touch x) *")), "");
    EXPECT_EQ(WaitForLauncherRecord(record), "a\n\nb;$(touch\nx)\n*\n");
    EXPECT_EQ(hl::updater::test::UpdaterTestMode(installer), 0700);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("x"))));
}

TEST(InstallerLauncher, OtherEndingsAreNotStarted)
{
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("record"));
    for (const char* name : {"setup.RUN", "setup.Run", "setup.exe", "setup.msi", "setup.run.txt", "setup"}) {
        const QString installer = folder.filePath(QString::fromLatin1(name));
        WriteRecordingInstaller(installer, record);
        EXPECT_NE(LaunchFailure(installer, QString()).find("cannot be started"), std::string::npos) << name;
    }
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(record));
}

TEST(InstallerLauncher, FailureToStartIsAnError)
{
    QTemporaryDir folder;
    const QString notAProgram = folder.filePath(QStringLiteral("garbage.run"));
    QFile file(notAProgram);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\x01'));
    file.close();
    EXPECT_NE(LaunchFailure(notAProgram, QString()).find("could not be started"), std::string::npos);
    EXPECT_NE(LaunchFailure(folder.filePath(QStringLiteral("missing.run")), QString()).find("cannot be made executable"),
        std::string::npos);
}
