/*
 * Starts the updater as a separate process and judges it by its exit code, its printed text and
 * the files it leaves behind. The fixture writes settings into a temporary home and Run points the
 * process there through environment variables, so the program trusts the local test server and its
 * signatures. Command line and silent runs use HL_UPDATER; runs that must press buttons use
 * HL_UPDATER_CHILD and pass their steps in HL_UPDATER_HAND. The served installer is a script that
 * writes a record file, which shows whether it was started and with which arguments.
 */
#include "updater/UpdaterSettings.h"

#include "UpdaterTestFeed.h"
#include "UpdaterTestKeys.h"
#include "UpdaterTestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

using hl::updater::UpdaterSettings;
using namespace hl::updater::test;

namespace {

struct UpdaterRun {
    // Stays -1 when the wait in Run fails; a crash gives -2, so neither looks like one of the
    // codes 0, 1 and 2 expected here.
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the program (or its copy with a hand) in a home of its own: its
// settings trust the test authority and the test release key, and its
// temporary files go to a folder of the test.
class UpdaterProgramRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to agree with Run, which sets XDG_CONFIG_HOME to this config folder: a file
        // elsewhere would leave the program without the test certificate and key.
        QSettings settings(m_home.filePath(QStringLiteral("config/Quorvane/Updater.conf")), QSettings::IniFormat);
        settings.setValue(UpdaterSettings::RootCertificatesKey, UpdaterTestAuthority::Trusted().caCertificate);
        settings.setValue(UpdaterSettings::ReleasePublicKeyKey, UpdaterSigningKey::Release().PublicKey());
        settings.sync();
        ASSERT_TRUE(QDir().mkpath(m_home.filePath(QStringLiteral("tmp"))));
    }

    // Blocks until the process ends. The test server answers on threads of its own, so it keeps
    // serving during the wait.
    UpdaterRun Run(const QString& program, const QStringList& arguments, const QString& hand = QString())
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("TMPDIR"), m_home.filePath(QStringLiteral("tmp")));
        // Set even when empty: this replaces a value inherited from the shell, and an empty one is
        // read as no steps.
        environment.insert(QStringLiteral("HL_UPDATER_HAND"), hand);
        // A proxy set on the machine could draw requests away from the server on 127.0.0.1.
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            environment.remove(QString::fromLatin1(proxy));
        }
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        UpdaterRun run;
        // Also false when the program could not be started, so -1 covers that case too.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            run.errors = QStringLiteral("(timed out)");
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.errors += QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QStringList Options(const QString& version, const QStringList& more = {}) const
    {
        return QStringList {QStringLiteral("--appcast-url"), m_server.Address() + QStringLiteral("/stable.xml"),
                   QStringLiteral("--app-name=App"), QStringLiteral("--app-version"), version,
                   QStringLiteral("--app-path"), QStringLiteral(HL_UPDATER)} +
               more;
    }

    // A later call replaces the feed under /stable.xml, so one server can offer a new release for
    // the next case. Empty arguments still put an empty attribute into the feed; a null string
    // would leave it out.
    void ServeRelease(const QString& fileName, const QString& arguments)
    {
        const QString path = QStringLiteral("/files/") + fileName;
        ServeSignedInstaller(m_server, path, UpdaterTestInstaller(Record()));
        UpdaterTestReply feed;
        feed.body = UpdaterTestFeed({QStringLiteral("2.2.0"), QStringLiteral("2.2"), m_server.Address() + path, arguments});
        m_server.Route(QStringLiteral("/stable.xml"), feed);
    }

    QString Record() const { return m_home.filePath(QStringLiteral("record")); }

    // The script may still be at work when the updater has ended, so this polls for up to ten
    // seconds. The script moves the record into place complete, so once the file exists it can be
    // read.
    QByteArray WaitForRecord() const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(Record()) && timer.elapsed() < 10000) {
            QThread::msleep(10);
        }
        QFile file(Record());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not started)");
    }

    QTemporaryDir m_home;
    UpdaterTestServer m_server {UpdaterTestAuthority::Trusted()};
};

} // namespace

TEST_F(UpdaterProgramRuns, CommandLineFaultsEndWithOne)
{
    struct Case {
        const char* name;
        QStringList arguments;
        const char* outputPart;
        const char* errorPart;
    };
    const QString feed = m_server.Address() + QStringLiteral("/stable.xml");
    const std::vector<Case> cases = {
        {"no options", {}, "--appcast-url <appcast-url>", ""},
        {"one option missing",
            {"--appcast-url", feed, "--app-name", "App", "--app-version", "2.1.0"}, "Application path", ""},
        {"an empty value", {"--appcast-url", feed, "--app-name=", "--app-version", "2.1.0", "--app-path", "/x"},
            "Suppress up-to-date message", ""},
        {"an unknown option", Options("2.1.0", {"--bogus"}), "--app-path <app-path>", "Unknown option 'bogus'."},
        {"a value missing", {"--appcast-url", feed, "--app-name", "App", "--app-version", "2.1.0", "--app-path"},
            "--app-version <app-version>", "Missing value after '--app-path'."},
        {"a help option is not one", Options("2.1.0", {"--help"}), "Application version", "Unknown option 'help'."},
    };
    for (const Case& c : cases) {
        const UpdaterRun run = Run(QStringLiteral(HL_UPDATER), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.outputPart))) << c.name << ": " << run.output.toStdString();
        // An empty part is found in any text, so the first three cases leave the error stream
        // unchecked.
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.errorPart))) << c.name << ": " << run.errors.toStdString();
    }
    // The faults must be found before the feed is asked for.
    EXPECT_TRUE(m_server.RequestedPaths().isEmpty());
}

TEST_F(UpdaterProgramRuns, SilentCheckOfTheCurrentVersionEndsWithZero)
{
    UpdaterTestReply feed;
    // The running version 2.1.0+3 must not count as older than 2.1.0. The address of the installer
    // has no route, and the null arguments leave out their attribute.
    feed.body = UpdaterTestFeed({QStringLiteral("2.1.0"), QStringLiteral("2.1"), m_server.Address() + "/x.run", {}});
    m_server.Route(QStringLiteral("/stable.xml"), feed);
    // Positional arguments are accepted and ignored.
    const UpdaterRun run = Run(QStringLiteral(HL_UPDATER), Options("2.1.0+3", {"--silent", "extra"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(m_server.RequestedPaths(), QStringList {"/stable.xml"});
}

TEST_F(UpdaterProgramRuns, PagesAndButtonsGiveTheExitCodes)
{
    struct Case {
        const char* name;
        QString release;
        QString arguments;
        QString version;
        QStringList more;
        // Steps for the pages, matched by part of the title: in the last case Update is pressed on
        // the title containing "new version", then Close on the one containing "Update error".
        QString hand;
        int code;
        QStringList outputParts;
    };
    const std::vector<Case> cases = {
        {"OK when up to date", "setup.run", "", "2.2.0", {}, "up-to-date=OK", 0,
            {"TITLE: <b>App is up-to-date</b>", "MESSAGE: App 2.2 is currently the latest version available.",
                "WINDOW: App Updater", "VISIBLE: 1"}},
        {"closing the window", "setup.run", "", "2.2.0", {}, "up-to-date=Close window", 1, {"WINDOW: App Updater"}},
        {"Later when silent", "setup.run", "", "2.1.0", {"--silent"}, "new version=Later", 1,
            {"TITLE: <b>A new version of App is available</b>", "VISIBLE: 1"}},
        {"Escape on the offer", "setup.run", "", "2.1.0", {}, "new version=Escape", 1, {}},
        {"capital ending", "setup.RUN", "a", "2.1.0", {}, "new version=Update;Update error=Close", 1,
            {"TITLE: <b>Update error</b>", "cannot be started"}},
    };
    for (const Case& c : cases) {
        ServeRelease(c.release, c.arguments);
        const UpdaterRun run = Run(QStringLiteral(HL_UPDATER_CHILD), Options(c.version, c.more), c.hand);
        EXPECT_EQ(run.exitCode, c.code) << c.name << ": " << run.output.toStdString() << run.errors.toStdString();
        for (const QString& part : c.outputParts) {
            EXPECT_TRUE(run.output.contains(part)) << c.name << ": " << run.output.toStdString();
        }
    }
    // Time for a script started by mistake to write its record; checked at once, the file could be
    // missing merely because the script was slow.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(Record()));
}

TEST_F(UpdaterProgramRuns, VerifiedInstallerIsStartedAndEndsWithTwo)
{
    ServeRelease(QStringLiteral("setup-2.2.run"), QStringLiteral("a  b"));
    const UpdaterRun run = Run(QStringLiteral(HL_UPDATER_CHILD), Options("2.1.0"), QStringLiteral("new version=Update"));
    EXPECT_EQ(run.exitCode, 2) << run.output.toStdString() << run.errors.toStdString();
    // The two spaces between a and b enclose an empty argument, so the script gets three and
    // prints the middle one as an empty line.
    EXPECT_EQ(WaitForRecord(), "a\n\nb\n");
    // Downloaded into a private folder of the temporary folder, never into it directly.
    const QDir temporary(m_home.filePath(QStringLiteral("tmp")));
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath(QStringLiteral("setup-2.2.run"))));
    const QStringList folders = temporary.entryList({QStringLiteral("Updater-*")}, QDir::Dirs);
    // Asserted, since folders[0] below needs an entry; the folder is still there after the updater
    // has ended.
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(temporary.filePath(folders[0] + QStringLiteral("/setup-2.2.run"))));
}
