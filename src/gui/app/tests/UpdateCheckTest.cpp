/*
 * Tests how the program looks for updates, first the free functions that choose the feed address,
 * the due date, the outcome and the updater's path, then whole checks started from the main
 * window. A check starts a fake updater, which fetches the feed from a loopback server and appends
 * its arguments and the feed to a record file. The feed's body names the exit code the updater
 * ends with, so a test steers the outcome through the server. Tests then compare the record, the
 * requested paths, the message boxes and whether the application was asked to quit.
 */
#include "DocumentTestSupport.h"
#include "LoopbackFeedServer.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/app/UpdateCheck.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/AutoSaveName.h"
#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/WebAddresses.h"

#include "domain/Project.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using hl::gui::MainWindow;
namespace test = hl::gui::test;
namespace update = hl::gui::update;

TEST(UpdateFeed, TheChannelChoosesTheFeedFile)
{
    // Channels 0 to 3 each append a file name to the base address. A number outside that range,
    // above or below, leaves the base as it is, so 7 and -1 give the same address.
    const struct {
        int channel;
        QString address;
    } cases[] = {{0, "http://feeds/alpha.xml"}, {1, "http://feeds/beta.xml"}, {2, "http://feeds/rc.xml"},
                 {3, "http://feeds/stable.xml"}, {7, "http://feeds/"}, {-1, "http://feeds/"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(update::MakeFeedAddress("http://feeds/", entry.channel), entry.address) << entry.channel;
    }
}

TEST(UpdateFeed, ASilentCheckIsDueOnceACalendarDay)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    // The calendar day decides, not the hours passed. With now at 9:00 on 10 March, a check at
    // 23:59 on the 9th is due again after about nine hours, while one at 0:01 on the 10th is not.
    // A missing date counts as due, and a date in the future does not.
    const struct {
        QDateTime last;
        bool due;
    } cases[] = {{QDateTime(), true},
                 {QDateTime(QDate(2026, 3, 9), QTime(23, 59)), true},
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 1)), false},
                 {QDateTime(QDate(2026, 3, 10), QTime(18, 0)), false},
                 {QDateTime(QDate(2026, 3, 12), QTime(8, 0)), false}};
    for (const auto& entry : cases) {
        EXPECT_EQ(update::IsSilentCheckDue(entry.last, now), entry.due) << entry.last.toString().toStdString();
    }
}

TEST(UpdateFeed, ExitCodesMapToTheirOutcome)
{
    // Codes 0 and 1 both mean nothing to do and 2 asks the program to quit. The remaining codes
    // listed, negative ones included, count as failures.
    const struct {
        int code;
        update::Outcome outcome;
    } cases[] = {{0, update::Outcome::NOTHING}, {1, update::Outcome::NOTHING}, {2, update::Outcome::QUIT},
                 {3, update::Outcome::FAILED},  {5, update::Outcome::FAILED},  {-2, update::Outcome::FAILED},
                 {-1, update::Outcome::FAILED}};
    for (const auto& entry : cases) {
        EXPECT_EQ(update::GetOutcome(entry.code), entry.outcome) << entry.code;
    }
}

TEST(UpdateFeed, TheUpdaterIsTakenFromTheProgramsFolderByFullPath)
{
    // The application's folder is known only once an application object exists, so that comes
    // first.
    test::EnsureShellTestApplication();
    const QString path = update::GetUpdaterPath();
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
}

// The main window with the fake updater beside the test program and the feed
// served by a loopback server of the test.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        // The fake updater has to lie at the very path the program computes. If it is missing, the
        // fatal assertion ends the setup and the test body does not run.
        ASSERT_TRUE(QFile::exists(update::GetUpdaterPath())) << update::GetUpdaterPath().toStdString();
        m_server = std::make_unique<test::LoopbackFeedServer>("exit=0");
        QSettings settings;
        // Without a stored date a silent check is due, so a test starts free of any check made
        // before it.
        settings.remove("lastUpdateCheck");
        settings.setValue("updateFeedBase", m_server->GetBaseAddress());
        m_record = m_folder.filePath("updater.txt");
        // The updater runs as its own process and inherits the environment, so the path of the
        // record must be set before a check starts it.
        qputenv("HL_FAKE_UPDATER_RECORD", QFile::encodeName(m_record));
        // The application settings are shared by the whole process. Their values are kept here and
        // put back in TearDown, so that a changed channel or automatic update does not reach the
        // next test.
        m_channel = hl::gui::GetApplicationSettings().updateChannel;
        m_autoUpdate = hl::gui::GetApplicationSettings().autoUpdate;
        // Channel 3 leads to stable.xml, the file the tests expect to be requested.
        hl::gui::GetApplicationSettings().updateChannel = 3;
    }
    void TearDown() override
    {
        // The window goes first, while the settings and the contexts it was made with are still
        // there.
        m_window.reset();
        test::RemoveTestContexts();
        QSettings settings;
        settings.remove("lastUpdateCheck");
        settings.remove("updateFeedBase");
        qunsetenv("HL_FAKE_UPDATER_RECORD");
        hl::gui::GetApplicationSettings().updateChannel = m_channel;
        hl::gui::GetApplicationSettings().autoUpdate = m_autoUpdate;
    }

    // Makes the window on first use. Tests that construct their own window from startup options
    // can do so without a second one beside it.
    MainWindow& Window()
    {
        if (!m_window) {
            m_window = test::MakeTestMainWindow();
        }
        return *m_window;
    }

    // The runs of the updater, each its arguments and the feed it read.
    std::vector<QStringList> Runs() const
    {
        QFile file(m_record);
        std::vector<QStringList> runs;
        // No record file means that the updater has not run, so the result is an empty list and
        // not an error.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return runs;
        }
        // A line of three dashes separates the runs. Skipping empty parts drops the piece beside
        // an outer separator, which would otherwise count as one more run.
        for (const QString& run : QString::fromUtf8(file.readAll()).split("---\n", Qt::SkipEmptyParts)) {
            // Trimming removes the line break at the end of a run; left in, it would give an empty
            // last argument and break the exact comparisons.
            runs.push_back(run.trimmed().split('\n'));
        }
        return runs;
    }

    // Runs the check inside the application's event loop; whether the check
    // asked the application to quit. The check's own loop is told to end
    // with 7 first: a quit asked afterwards ends it with 0 instead. The
    // application's loop leaves no quit behind for the next test.
    bool CheckQuitsTheApplication(bool silent)
    {
        int code = -1;
        QTimer::singleShot(0, &Window(), [this, &code, silent] {
            QEventLoop loop;
            // The inner timer fires only once the loop below runs. Ending a loop takes effect when
            // the callback returns, so the whole check still runs after exit(7) and a quit in it
            // can replace the code.
            QTimer::singleShot(0, &loop, [this, &loop, silent] {
                loop.exit(7);
                Window().CheckForUpdates(silent);
            });
            code = loop.exec();
            // Ends the application's loop in both cases; without a quit from the check, exec()
            // below would not return.
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        // A check that asks for no quit leaves 7 and gives false, one that quits leaves 0 and
        // gives true.
        return code == 0;
    }

    // Four pairs of name and value make eight entries. The feed address is therefore at index 1,
    // and an argument that follows the pairs, such as --silent, is at index 8; other tests use
    // both numbers.
    QStringList ExpectedArguments(const QString& feed) const
    {
        return {"--appcast-url", feed,
                "--app-name",    QCoreApplication::applicationName(),
                "--app-version", QCoreApplication::applicationVersion(),
                "--app-path",    QCoreApplication::applicationFilePath()};
    }

    test::DocumentTestAccount m_account;
    QTemporaryDir m_folder;
    QString m_record;
    std::unique_ptr<test::LoopbackFeedServer> m_server;
    std::unique_ptr<MainWindow> m_window;
    // Matches the channel set in SetUp. If SetUp stops at its assertion, TearDown still runs and
    // writes these initial values.
    int m_channel = 3;
    bool m_autoUpdate = true;
};

TEST_F(UpdateCheckTest, TheUpdaterFetchesItsFeedWithTheProgramsArgumentsSilentLast)
{
    Window();
    // The manual check stores the date of the check, so the silent one that follows on the same
    // day finds nothing due and starts no updater.
    hl::gui::ActionManager::GetInstance().GetAction("UpdateCheck")->trigger();
    Window().CheckForUpdates(true);
    const std::vector<QStringList> runs = Runs();
    ASSERT_EQ(runs.size(), 1U) << "the manual check made the silent one wait for tomorrow";
    const QString feed = m_server->GetBaseAddress() + "stable.xml";
    // The fake updater writes the feed it read as the last line of a run, so that line is appended
    // to the expected arguments.
    EXPECT_EQ(runs[0], ExpectedArguments(feed) << "feed: exit=0");
    EXPECT_EQ(m_server->GetRequestedPaths(), QStringList {"/stable.xml"});

    // Forgetting the date makes the silent check due again within the same test.
    QSettings().remove("lastUpdateCheck");
    Window().CheckForUpdates(true);
    ASSERT_EQ(Runs().size(), 2U);
    EXPECT_EQ(Runs()[1], ExpectedArguments(feed) << "--silent" << "feed: exit=0");
}

TEST_F(UpdateCheckTest, AnUnknownChannelPassesTheBaseAddressAlone)
{
    hl::gui::GetApplicationSettings().updateChannel = 7;
    Window().CheckForUpdates(false);
    ASSERT_EQ(Runs().size(), 1U);
    // Index 1 is the value after --appcast-url. With no file name added, the server sees a request
    // for its root.
    EXPECT_EQ(Runs()[0].at(1), m_server->GetBaseAddress());
    EXPECT_EQ(m_server->GetRequestedPaths(), QStringList {"/"});
}

TEST_F(UpdateCheckTest, TwoSilentStartsADayRunTheUpdaterOnce)
{
    hl::gui::RegisterClasses();
    hl::gui::GetApplicationSettings().autoUpdate = true;
    hl::gui::StartupOptions options;
    options.nodialog = true;
    options.noserver = true;
    // Each pass stands for one start of the program. The window and contexts are dropped in
    // between, but the stored date stays, so only the first start runs the updater.
    for (int start = 0; start < 2; ++start) {
        auto window = std::make_unique<MainWindow>(options);
        // The start queues its check instead of running it in the constructor, so events must be
        // processed before the window is destroyed.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        window.reset();
        test::RemoveTestContexts();
    }
    ASSERT_EQ(Runs().size(), 1U);
    EXPECT_EQ(Runs()[0].at(8), "--silent");

    options.noupdate = true;
    // With the date removed a check would be due, so only the noupdate option can keep the count
    // at 1.
    QSettings().remove("lastUpdateCheck");
    auto window = std::make_unique<MainWindow>(options);
    QCoreApplication::processEvents();
    window.reset();
    EXPECT_EQ(Runs().size(), 1U) << "noupdate queues no check";
}

TEST_F(UpdateCheckTest, AFutureLastCheckStopsOnlyTheSilentCheck)
{
    // A date ahead of the clock, as after the clock was set back, holds off silent checks and is
    // left as stored. A manual check ignores it, runs, and replaces it with the present time.
    const QDateTime future = QDateTime::currentDateTime().addDays(2);
    QSettings().setValue("lastUpdateCheck", future);
    Window().CheckForUpdates(true);
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(QSettings().value("lastUpdateCheck").toDateTime(), future);
    Window().CheckForUpdates(false);
    EXPECT_EQ(Runs().size(), 1U);
    EXPECT_LE(QSettings().value("lastUpdateCheck").toDateTime(), QDateTime::currentDateTime());
}

TEST_F(UpdateCheckTest, ExitCodesZeroAndOneChangeNothingAndOthersAreReported)
{
    Window();
    // Opens a project, so that the loop can see that the document outlives each outcome.
    hl::gui::ActionManager::GetInstance().GetAction("New")->trigger();
    const struct {
        QByteArray feed;
        QStringList boxes;
    } cases[] = {{"exit=0", {}}, {"exit=1", {}}, {"exit=5", {"Unable to start updater"}}};
    for (const auto& entry : cases) {
        m_server->SetBody(entry.feed);
        // A new closer for each case collects only that case's messages. The checks are manual, so
        // three of them can run on one day.
        const test::ModalBoxCloser closer;
        EXPECT_FALSE(CheckQuitsTheApplication(false)) << entry.feed.toStdString();
        EXPECT_EQ(closer.GetTexts(), entry.boxes) << entry.feed.toStdString();
        EXPECT_NE(hl::gui::GetDocument(), nullptr);
        EXPECT_TRUE(Window().isVisible());
    }
}

TEST_F(UpdateCheckTest, AnInstallerStartQuitsAfterTheSaveQuestionAndCancelKeepsTheAutosaveCopy)
{
    Window();
    hl::gui::ActionManager::GetInstance().GetAction("New")->trigger();
    {
        const auto transaction = hl::gui::StartTransaction();
        hl::gui::GetProject()->SetProperty("name", std::string("Quarry"));
        transaction->Commit(QStringLiteral("Rename"));
    }
    // Lets the events that follow the commit run before the modified state is read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(hl::gui::GetDocument()->IsModified());
    m_server->SetBody("exit=2");
    QString question;
    // The answer is armed before the check, because the question blocks inside it.
    test::PressInNextMessageBox("Cancel", &question);
    // Cancel does not stop the quit. The changes stay unsaved, and the autosave copy that is still
    // there after the window has gone holds them.
    EXPECT_TRUE(CheckQuitsTheApplication(false));
    EXPECT_EQ(question, "Do you want to save changes?");
    m_window.reset();
    EXPECT_EQ(hl::gui::ListAutoSaveFiles().size(), 1);
}

TEST_F(UpdateCheckTest, WithoutAFeedNoCheckStartsAndTheManualCheckSaysNoChannelIsConfigured)
{
    QSettings().remove("updateFeedBase");
    EXPECT_TRUE(hl::gui::GetUpdateFeedBase().isEmpty());
    hl::gui::RegisterClasses();
    hl::gui::GetApplicationSettings().autoUpdate = true;
    hl::gui::StartupOptions options;
    options.nodialog = true;
    options.noserver = true;
    {
        // The closer lives only in this block, so a message shown during the start cannot be
        // mistaken for the one from the manual check below.
        const test::ModalBoxCloser closer;
        auto window = std::make_unique<MainWindow>(options);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(closer.GetTexts().isEmpty()) << closer.GetTexts().join('|').toStdString();
        window.reset();
        test::RemoveTestContexts();
    }
    EXPECT_TRUE(Runs().empty());
    // Were the date stored here, a feed configured later the same day would not be checked until
    // the next day.
    EXPECT_FALSE(QSettings().contains("lastUpdateCheck")) << "a check that never ran does not count";

    const test::ModalBoxCloser closer;
    Window();
    hl::gui::ActionManager::GetInstance().GetAction("UpdateCheck")->trigger();
    ASSERT_EQ(closer.GetTexts().size(), 1);
    EXPECT_TRUE(closer.GetTexts()[0].startsWith("No update channel is configured.")) << closer.GetTexts()[0].toStdString();
    EXPECT_TRUE(Runs().empty());
    EXPECT_TRUE(m_server->GetRequestedPaths().isEmpty());
}

TEST_F(UpdateCheckTest, AnInstallerStartWithoutAProjectQuitsAtOnce)
{
    Window();
    m_server->SetBody("exit=2");
    const test::ModalBoxCloser closer;
    // SetUp removed the last date, so even the silent check runs. With no project open there is
    // nothing to save, and the quit comes without a question.
    EXPECT_TRUE(CheckQuitsTheApplication(true));
    EXPECT_TRUE(closer.GetTexts().isEmpty());
}

} // namespace
