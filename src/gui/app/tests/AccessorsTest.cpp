/*
 * Checks the free functions that give access to the main window, the project, the settings, data
 * paths and locale names. The fixture provides only the application; a test that needs a main
 * window builds its own, with dialogs, server and update check switched off through the options.
 * The application settings and QSettings outlive a single test, so the tests that change them set
 * them again before they end.
 */
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Transaction.h"

#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/MassCurve.h"
#include "presentation/Report.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>

#include <stdexcept>
#include <thread>

namespace {

class ShellAccessorsTest : public ::testing::Test {
protected:
    void SetUp() override { hl::gui::test::EnsureShellTestApplication(); }
};

TEST_F(ShellAccessorsTest, WithoutAMainWindowEverythingIsNullOrEmpty)
{
    EXPECT_EQ(hl::gui::GetMainWindow(), nullptr);
    EXPECT_EQ(hl::gui::GetDocument(), nullptr);
    EXPECT_EQ(hl::gui::GetProject(), nullptr);
    EXPECT_EQ(hl::gui::GetSettings(), nullptr);
    EXPECT_EQ(hl::gui::GetSettings(nullptr), nullptr);
    EXPECT_EQ(hl::gui::GetVeyraConnection(), nullptr);
    EXPECT_TRUE(hl::gui::GetWorkingDirectory().isEmpty());
}

TEST_F(ShellAccessorsTest, TheMainWindowIsReachableWhileItLivesAndATransactionNeedsAProject)
{
    {
        // The inner block ends the window's life, so that the last check runs after its
        // destructor.
        hl::gui::StartupOptions options;
        options.nodialog = true;
        options.noserver = true;
        options.noupdate = true;
        hl::gui::MainWindow window(options);
        EXPECT_EQ(hl::gui::GetMainWindow(), &window);
        EXPECT_EQ(window.windowTitle(), "Quorvane Project");
        // A window alone brings no project, which is what makes StartTransaction fail below.
        EXPECT_EQ(hl::gui::GetProject(), nullptr);
        EXPECT_TRUE(window.GetStartupOptions().nodialog);
        try {
            hl::gui::StartTransaction();
            FAIL() << "a transaction without a project";
        } catch (const std::runtime_error& error) {
            // The message is exactly the expression that was checked.
            EXPECT_STREQ(error.what(), "GetProject()");
        }
        window.grab().save(hl::gui::test::GetTestArtifactsFolder() + "/bare-main-window.png");
    }
    EXPECT_EQ(hl::gui::GetMainWindow(), nullptr);
}

TEST_F(ShellAccessorsTest, ClosingTheMainWindowWritesTheSettingsRecord)
{
    // Emptied first, so that the value read below can only come from closing the window.
    QSettings().clear();
    hl::gui::StartupOptions options;
    options.noserver = true;
    options.nodialog = true;
    options.noupdate = true;
    hl::gui::MainWindow window(options);
    // Changes only the record in memory; the close is what must store it.
    hl::gui::GetApplicationSettings().autoSaveTime = 120;
    window.close();
    EXPECT_EQ(QSettings().value(QStringLiteral("autoSaveTime")).toInt(), 120);
    // The record is shared by the whole process, so the 120 must not stay in it for later tests.
    hl::gui::GetApplicationSettings().autoSaveTime = 600;
    QSettings().clear();
}

TEST_F(ShellAccessorsTest, ThreadChecks)
{
    EXPECT_TRUE(hl::gui::IsGuiThread());
    QObject object;
    EXPECT_TRUE(hl::gui::IsObjectThread(object));
    // Both start as true, so the test also fails if the worker never sets them.
    bool workerIsGui = true;
    bool workerOwnsObject = true;
    std::thread worker([&] {
        workerIsGui = hl::gui::IsGuiThread();
        workerOwnsObject = hl::gui::IsObjectThread(object);
    });
    // After the join the results can be read without a race, and the expectations stay on the
    // test's own thread.
    worker.join();
    EXPECT_FALSE(workerIsGui);
    EXPECT_FALSE(workerOwnsObject);
}

TEST_F(ShellAccessorsTest, DataPathsLieBesideTheProgram)
{
    // Only a last folder named exactly "bin" is swapped for "share" beside it. "Bin" differs in
    // case and "cabin" merely ends in the same letters, so both get a "data" folder inside them.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/opt/quorvane/bin", "templates", "/opt/quorvane/share/templates"},
        {"/opt/quorvane/Bin", "templates", "/opt/quorvane/Bin/data/templates"},
        {"/opt/quorvane", "fi/gui.qm", "/opt/quorvane/data/fi/gui.qm"},
        {"/opt/quorvane/bin", ".", "/opt/quorvane/share/."},
        {"/opt/cabin", "x", "/opt/cabin/data/x"},
    };
    for (const auto& [folder, relative, path] : cases) {
        EXPECT_EQ(hl::gui::MakeDataPath(QString::fromLatin1(folder), QString::fromLatin1(relative)),
            QString::fromLatin1(path));
    }
    // Holds as long as the test program itself does not lie in a folder named "bin".
    EXPECT_EQ(hl::gui::GetDataPath(QStringLiteral("x")),
        QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()) + "/data/x");
}

TEST_F(ShellAccessorsTest, LocalizedPathsFallBackToEnglishOnlyWhenAsked)
{
    // A reference to the live setting: assigning to it switches the language for the whole process
    // until the saved value is put back.
    QString& language = hl::gui::GetApplicationSettings().language;
    const QString saved = language;
    language = QStringLiteral("fi");
    // An empty name gives the data folder with its closing slash, so the parts below can be
    // appended directly.
    const QString data = hl::gui::GetDataPath(QString());
    // The flag decides: without it the path stays in the "fi" folder, with it the second call ends
    // up in "en".
    EXPECT_EQ(hl::gui::GetLocalizedDataPath(QStringLiteral("gui.qm"), false), data + "fi/gui.qm");
    EXPECT_EQ(hl::gui::GetLocalizedDataPath(QString(), true), data + "en/");
    language = saved;
}

TEST_F(ShellAccessorsTest, MonthAndDayNamesAreTheLocalesStandAloneNames)
{
    const QLocale locale;
    // Day 0 is Sunday, which QLocale counts as 7; days 1 to 6 agree with QLocale's numbers, and
    // months count from 1 in both.
    EXPECT_EQ(hl::gui::GetWeekDayName(0), locale.standaloneDayName(7, QLocale::LongFormat));
    EXPECT_EQ(hl::gui::GetShortWeekDayName(1), locale.standaloneDayName(1, QLocale::ShortFormat));
    EXPECT_EQ(hl::gui::GetNarrowWeekDayName(6), locale.standaloneDayName(6, QLocale::NarrowFormat));
    EXPECT_EQ(hl::gui::GetShortMonthName(1), locale.standaloneMonthName(1, QLocale::ShortFormat));
    EXPECT_EQ(hl::gui::GetMonthName(12), locale.standaloneMonthName(12, QLocale::LongFormat));
    EXPECT_EQ(hl::gui::GetNarrowMonthName(5), locale.standaloneMonthName(5, QLocale::NarrowFormat));
}

TEST_F(ShellAccessorsTest, OnlyTheListedClassesCanBeCreatedFromTheSelectionDialog)
{
    EXPECT_TRUE(hl::gui::CanCreateObjectFromClassId(hl::domain::Task::ClassId()));
    // Sharing a namespace does not decide it: MassCurve can be created while Report, also from
    // presentation, cannot.
    EXPECT_TRUE(hl::gui::CanCreateObjectFromClassId(hl::presentation::MassCurve::ClassId()));
    EXPECT_FALSE(hl::gui::CanCreateObjectFromClassId(hl::domain::Project::ClassId()));
    EXPECT_FALSE(hl::gui::CanCreateObjectFromClassId(hl::domain::Haul::ClassId()));
    EXPECT_FALSE(hl::gui::CanCreateObjectFromClassId(hl::presentation::Report::ClassId()));
}

} // namespace
