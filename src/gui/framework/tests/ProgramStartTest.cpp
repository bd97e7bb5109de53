/*
 * Starts the program as a child process and judges it by what it leaves behind: exit code,
 * standard error, log file, settings file and a file of message box texts. ProgramAccount gives
 * the child its own folders through environment variables, so runs with the same account share
 * settings and the guard against second instances, while runs with different accounts do not meet.
 * Run starts the child, waits and picks out the new log, and Messages strips that log down to
 * lines a test can compare. Settings that a test prepares must be on disk before Run is called.
 */
#include "ShellTestApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

namespace {

// One user account for the program: its own home, settings, data and
// runtime folders.
class ProgramAccount {
public:
    // The runtime folder is opened to its owner alone, as the XDG rules for XDG_RUNTIME_DIR demand
    // and as Qt checks.
    ProgramAccount()
    {
        m_runtime = m_root.path() + "/runtime";
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(m_root.path() + "/tmp");
    }

    QProcessEnvironment GetEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_root.path() + "/home");
        environment.insert("XDG_CONFIG_HOME", m_root.path() + "/home/.config");
        environment.insert("XDG_DATA_HOME", m_root.path() + "/home/.local/share");
        environment.insert("XDG_CACHE_HOME", m_root.path() + "/home/.cache");
        environment.insert("XDG_RUNTIME_DIR", m_runtime);
        // Runs that are killed leave their temporary folders behind: keep them in ours.
        environment.insert("TMPDIR", m_root.path() + "/tmp");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A value inherited from the test's own environment would otherwise reach the child; the
        // second-instance test sets it for its first process.
        environment.remove("HL_CHILD_KEEP_OPEN");
        return environment;
    }

    // The texts of the modal boxes the program showed, one a line.
    QString GetBoxTextsFile() const { return m_root.path() + "/boxes.txt"; }
    QString GetBoxTexts() const
    {
        // A missing file gives an empty text too, so a run without boxes and one that wrote
        // nothing look alike.
        QFile file(GetBoxTextsFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // These two paths must agree with XDG_DATA_HOME and XDG_CONFIG_HOME in GetEnvironment, or the
    // tests would look where the program does not write.
    QString GetLogFolder() const { return m_root.path() + "/home/.local/share/Quorvane/Quorvane Project/logs"; }
    QString GetSettingsFile() const { return m_root.path() + "/home/.config/Quorvane/Quorvane Project.conf"; }

    QStringList GetLogFiles() const
    {
        // Names carry date and time from the largest unit down, so order by name is order by time.
        // A folder that does not exist yet gives an empty list.
        QStringList files = QDir(GetLogFolder()).entryList({"*.log"}, QDir::Files, QDir::Name);
        for (QString& file : files) {
            file = GetLogFolder() + "/" + file;
        }
        return files;
    }

    // A missing key gives an invalid QVariant, which differs from a key stored as false or empty.
    QVariant GetSetting(const QString& key) const { return QSettings(GetSettingsFile(), QSettings::IniFormat).value(key); }

private:
    QTemporaryDir m_root;
    QString m_runtime;
};

struct ProgramRun {
    // Run puts -1 here when the process crashed, so a crash cannot pass for exit code 0.
    int exitCode = -1;
    QString log;
    QString errors;
};

QString ReadProgramLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }

    // Starts the program and waits for its end; the log is the newest file.
    static ProgramRun Run(const ProgramAccount& account, const QStringList& arguments,
        const QString& program = QStringLiteral(HL_PROGRAM_CHILD), const QProcessEnvironment& extra = {})
    {
        QProcess process;
        QProcessEnvironment environment = account.GetEnvironment();
        // Extras may replace values of the account, but the two names set after this loop win over
        // them.
        for (const QString& name : extra.keys()) {
            environment.insert(name, extra.value(name));
        }
        environment.insert("HL_CHILD_SCREENSHOTS", hl::gui::test::GetTestArtifactsFolder());
        environment.insert("HL_CHILD_BOX_TEXTS", account.GetBoxTextsFile());
        process.setProcessEnvironment(environment);
        // Taken before the start, so that the difference afterwards names the log of this run;
        // with several new files the last by name is kept.
        const QStringList before = account.GetLogFiles();
        process.start(program, arguments);
        // EXPECT instead of ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(process.waitForFinished(60000));
        ProgramRun run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.errors = QString::fromUtf8(process.readAllStandardError());
        for (const QString& file : account.GetLogFiles()) {
            if (!before.contains(file)) {
                run.log = ReadProgramLog(file);
            }
        }
        return run;
    }

    // The messages of the log, without time stamps and severities.
    static QStringList Messages(const QString& log)
    {
        QStringList messages;
        // Turns "[stamp] [info] Exit" into "info: Exit". A line without this form, such as the
        // second line of a longer message, is kept whole.
        static const QRegularExpression record(R"(^\[[^\]]+\] \[(\w+)\] (.*)$)");
        for (const QString& line : log.split('\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = record.match(line);
            messages << (match.hasMatch() ? match.captured(1) + ": " + match.captured(2) : line);
        }
        return messages;
    }
};

TEST_F(ProgramStartTest, EveryRunWritesItsOwnLogFromHeaderToExit)
{
    ProgramAccount account;
    const ProgramRun run = Run(account, {"--nodialog", "--noupdate"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList files = account.GetLogFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(/QuorvaneProject-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.log$)").match(files[0]).hasMatch())
        << files[0].toStdString();
    const QStringList messages = Messages(run.log);
    ASSERT_GE(messages.size(), 7);
    EXPECT_EQ(messages[0], "info: Quorvane Project 8.0.8+g9a72b4e9f9");
    EXPECT_TRUE(messages[1].startsWith("info: OS: ")) << messages[1].toStdString();
    EXPECT_EQ(messages[2], QStringLiteral("info: Qt: ") + qVersion());
    EXPECT_EQ(messages[3], QStringLiteral("info: Arguments: ") + HL_PROGRAM_CHILD);
    EXPECT_EQ(messages[4], "info: Arguments: --nodialog");
    EXPECT_EQ(messages[5], "info: Arguments: --noupdate");
    EXPECT_EQ(messages.filter(QRegularExpression(R"(^info: Show: \d+: "Quorvane Project"$)")).size(), 1)
        << run.log.toStdString();
    EXPECT_EQ(messages.filter(QRegularExpression(R"(^info: Close: \d+: "Quorvane Project"$)")).size(), 1);
    EXPECT_EQ(messages.back(), "info: Exit");

    // A second run leaves the first log as it was.
    const QString firstLog = ReadProgramLog(files[0]);
    Run(account, {});
    EXPECT_EQ(account.GetLogFiles().size(), 2);
    EXPECT_EQ(ReadProgramLog(files[0]), firstLog);
}

TEST_F(ProgramStartTest, TheLogLevelFiltersWhatFollowsTheHeader)
{
    // infoRecords is judged by the closing Exit record, as the info lines of the header are there
    // in all four cases.
    struct Case {
        QStringList arguments;
        bool unknownLevel;
        bool debugRecords;
        bool traceRecords;
        bool infoRecords;
    };
    // Without an option, info is the lowest severity kept. The unknown word verbose is reported as
    // an error and then filters nothing, so debug and trace records appear.
    const Case cases[] = {
        {{}, false, false, false, true},
        {{"--loglevel=debug"}, false, true, false, true},
        {{"--loglevel", "verbose"}, true, true, true, true},
        {{"--loglevel=warning"}, false, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        ProgramAccount account;
        const ProgramRun run = Run(account, test.arguments);
        EXPECT_EQ(run.exitCode, 0);
        const QStringList messages = Messages(run.log);
        // The header is written before the filter is set.
        EXPECT_EQ(messages.value(0), "info: Quorvane Project 8.0.8+g9a72b4e9f9");
        EXPECT_EQ(messages.contains("error: Unknown log level"), test.unknownLevel);
        EXPECT_EQ(!messages.filter(QRegularExpression("^debug: Random seed: ")).isEmpty(), test.debugRecords);
        EXPECT_EQ(messages.contains("trace: MainWindow: Create"), test.traceRecords);
        EXPECT_EQ(messages.contains("info: Exit"), test.infoRecords);
        if (test.unknownLevel) {
            EXPECT_LT(messages.indexOf("error: Unknown log level"), messages.indexOf("trace: MainWindow: Create"));
        }
    }
}

TEST_F(ProgramStartTest, SeedsComeFromTheCommandLine)
{
    // The seed is logged at debug level, hence the second option. Both ways to pass the value give
    // 42, and text that is no number gives 0.
    const std::pair<QStringList, QString> cases[] = {
        {{"--seed=42", "--loglevel=debug"}, "debug: Random seed: 42"},
        {{"--seed", "42", "--loglevel=debug"}, "debug: Random seed: 42"},
        {{"--seed=abc", "--loglevel=debug"}, "debug: Random seed: 0"},
    };
    for (const auto& [arguments, line] : cases) {
        ProgramAccount account;
        EXPECT_TRUE(Messages(Run(account, arguments).log).contains(line)) << line.toStdString();
    }
}

TEST_F(ProgramStartTest, AnUndefinedOptionEndsTheRunBeforeAnyWindow)
{
    // An unknown option, a known one without its value, and -h, which the program does not know
    // either. They run against HL_PROGRAM rather than the HL_PROGRAM_CHILD that the other tests
    // start.
    for (const QStringList& arguments : {QStringList {"--debug"}, QStringList {"--seed"}, QStringList {"-h"}}) {
        ProgramAccount account;
        const ProgramRun run = Run(account, arguments, QStringLiteral(HL_PROGRAM));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.errors.isEmpty());
        EXPECT_TRUE(run.log.contains("Quorvane Project 8.0.8+g9a72b4e9f9"));
        EXPECT_FALSE(run.log.contains("Show: "));
    }
}

TEST_F(ProgramStartTest, NoSettingsClearsEveryKeyAndNoAutoSaveIsRemembered)
{
    ProgramAccount account;
    {
        QDir().mkpath(QFileInfo(account.GetSettingsFile()).path());
        // The inner scope destroys store, which writes the values to the file before the program
        // reads it.
        QSettings store(account.GetSettingsFile(), QSettings::IniFormat);
        store.setValue("geometry", QByteArray("abc"));
        store.setValue("recentFiles", QStringList {"a.qvp"});
        store.setValue("Properties/1/visible", true);
        store.setValue("fontSize", 20);
    }
    EXPECT_EQ(Run(account, {"--nosettings", "--noautosave"}).exitCode, 0);
    // The window writes its own geometry again when it closes.
    EXPECT_NE(account.GetSetting("geometry").toByteArray(), QByteArray("abc"));
    EXPECT_FALSE(account.GetSetting("recentFiles").isValid());
    EXPECT_FALSE(account.GetSetting("Properties/1/visible").isValid());
    // A cleared key would read as 0, so 11 means the program stored a value of its own in place of
    // 20.
    EXPECT_EQ(account.GetSetting("fontSize").toInt(), 11);
    EXPECT_FALSE(account.GetSetting("autoSave").toBool());
    // The next start without the option keeps auto-save off.
    EXPECT_EQ(Run(account, {}).exitCode, 0);
    // A missing key would also read as false, so its presence is checked first.
    EXPECT_TRUE(account.GetSetting("autoSave").isValid());
    EXPECT_FALSE(account.GetSetting("autoSave").toBool());
}

TEST_F(ProgramStartTest, ASecondInstanceOfTheSameUserIsRefused)
{
    ProgramAccount account;
    // Declared after the account, so it is destroyed first: QProcess kills a child still running
    // before the folders are removed.
    QProcess first;
    QProcessEnvironment environment = account.GetEnvironment();
    environment.insert("HL_CHILD_KEEP_OPEN", "1");
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(HL_PROGRAM_CHILD), {"--nodialog"});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first instance shows its window, and so holds the guard.
    for (int attempt = 0; attempt < 300; ++attempt) {
        // Polls at most 300 times with 100 ms between, about 30 seconds; the log folder may not
        // exist in the first rounds.
        const QStringList logs = account.GetLogFiles();
        if (!logs.isEmpty() && ReadProgramLog(logs.front()).contains("Show: ")) {
            break;
        }
        QThread::msleep(100);
    }

    // Even an option the program does not know gives the refusal.
    const QStringList remove = QDir(hl::gui::test::GetTestArtifactsFolder()).entryList({"refusal-box.png"});
    // A picture left by an earlier run would satisfy the existence check below.
    for (const QString& file : remove) {
        QFile::remove(hl::gui::test::GetTestArtifactsFolder() + "/" + file);
    }
    const ProgramRun second = Run(account, {"--debug"});
    EXPECT_EQ(second.exitCode, 0);
    const QStringList messages = Messages(second.log);
    EXPECT_TRUE(messages.contains("fatal: Another instance is already running")) << second.log.toStdString();
    EXPECT_FALSE(second.log.contains("Show: \"Quorvane Project\""));
    EXPECT_TRUE(QFile::exists(hl::gui::test::GetTestArtifactsFolder() + "/refusal-box.png"));
    EXPECT_EQ(account.GetBoxTexts(), "Another instance of Quorvane Project is already running.\n");

    // Another user is not held back by this one.
    ProgramAccount otherUser;
    // Without the update check, whose updater is not beside the program.
    const ProgramRun other = Run(otherUser, {"--noupdate"});
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_FALSE(other.log.contains("Another instance"));
    EXPECT_TRUE(otherUser.GetBoxTexts().isEmpty());
    EXPECT_TRUE(other.log.contains("Show: "));

    // Once the first instance is killed, a start works again.
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    // SIGKILL leaves the program no chance to clean up, so the guard must not stay held by what it
    // left behind. The wait makes sure the process is gone before the next start.
    first.waitForFinished();
    const ProgramRun third = Run(account, {});
    EXPECT_EQ(third.exitCode, 0);
    EXPECT_FALSE(third.log.contains("Another instance"));
    EXPECT_TRUE(third.log.contains("Show: "));
}

TEST_F(ProgramStartTest, ACrashIsLoggedAndReportedWithTheUsersConsent)
{
    struct Case {
        const char* failure;
        bool telemetry;
        const char* logLine;
        bool hasExceptionRecord;
    };
    const Case cases[] = {
        {"abort", true, "] [fatal] Crash: SIGABRT received", false},
        {"worker-null-write", false, "] [fatal] Crash: EXCEPTION_ACCESS_VIOLATION at address 0x", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.failure);
        ProgramAccount account;
        {
            QDir().mkpath(QFileInfo(account.GetSettingsFile()).path());
            // The temporary QSettings dies at the end of this statement and so writes the file
            // before the run.
            QSettings(account.GetSettingsFile(), QSettings::IniFormat).setValue("telemetry", test.telemetry);
        }
        const QString record = account.GetBoxTextsFile() + ".reporter";
        QProcessEnvironment extra;
        extra.insert("HL_CHILD_FAILURE", test.failure);
        extra.insert("HL_FAKE_REPORTER_OUT", record);
        const ProgramRun run = Run(account, {"--nodialog"}, QStringLiteral(HL_PROGRAM_CHILD), extra);
        // Exit code 1 means that the crash was handled and the process left normally; death by the
        // signal would give -1 from Run.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.log.contains(test.logLine)) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains("] [info] Exit"));

        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // One argument a line: index 4 is a name and index 5 its value, so the checks below depend
        // on the order of the command line.
        const QStringList arguments = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(arguments.size(), 11);
        EXPECT_EQ(arguments[0], "--process-id");
        EXPECT_EQ(arguments[4], "--exception-pointers");
        EXPECT_EQ(arguments[5] != "0", test.hasExceptionRecord);
        EXPECT_EQ(arguments[6], "--app-name");
        EXPECT_EQ(arguments[7], "Quorvane Project");
        EXPECT_EQ(arguments[9], "8.0.8+g9a72b4e9f9");
        // The user's telemetry setting decides this switch: true in the abort case, false in the
        // other.
        EXPECT_EQ(arguments.contains("--auto-send"), test.telemetry);
        EXPECT_EQ(arguments.back(), account.GetLogFiles().value(0));
    }
}

} // namespace
