/*
 * Drives the ribbon's debug tab and the developer commands behind it. Most tests start a main
 * window with or without the debug option, find a button or check box by its text, trigger it, and
 * then read the result from the switches, the project or the undo history. Two exceptions work
 * outside the window's own controls: the task generator runs in a child process to test its seed,
 * and the property workbook is unzipped to read its strings. The fixture destroys the window
 * before it removes the test contexts.
 */
#include "DocumentTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/DeveloperCommands.h"
#include "gui/framework/DeveloperSwitches.h"
#include "gui/framework/Document.h"
#include "gui/framework/Registrations.h"
#include "gui/properties/PropertyFile.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "importexport/VeyraConnection.h"
#include "domain/Task.h"
#include "ribbon/Ribbon.h"
#include "ribbon/RibbonGroup.h"
#include "ribbon/RibbonTab.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "utils/Random.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <unzip.h>

#include <gtest/gtest.h>

namespace {

using hl::gui::MainWindow;
namespace test = hl::gui::test;

// The shared strings of a workbook, in their order.
QStringList ReadWorkbookStrings(const QString& fileName)
{
    // An archive that does not open, or one without the entry, gives an empty list, so callers
    // check the size before they look at single strings.
    QStringList strings;
    unzFile archive = unzOpen64(QFile::encodeName(fileName).constData());
    if (!archive) {
        return strings;
    }
    QByteArray xml;
    // The entry is closed only if it was opened, while the archive is closed on both paths.
    if (unzLocateFile(archive, "xl/sharedStrings.xml", 0) == UNZ_OK && unzOpenCurrentFile(archive) == UNZ_OK) {
        char buffer[8192];
        int count = 0;
        // A count of 0 is the end of the entry and a negative one an error. Both end the loop, so
        // after a read error the list holds the texts that were read up to there.
        while ((count = unzReadCurrentFile(archive, buffer, sizeof(buffer))) > 0) {
            xml.append(buffer, count);
        }
        unzCloseCurrentFile(archive);
    }
    unzClose(archive);
    // Matches the content of each t element that holds plain text. Entities such as &amp; are not
    // decoded, so a text compared with the result should have none.
    const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    for (auto match = text.globalMatch(QString::fromUtf8(xml)); match.hasNext();) {
        strings << match.next().captured(1);
    }
    return strings;
}

class DebugTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before any window is made. Contexts are removed here as well
        // as in TearDown, so a test does not depend on how the one before it ended.
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        hl::gui::RegisterClasses();
    }
    void TearDown() override
    {
        m_window.reset();
        test::RemoveTestContexts();
    }

    // The fixture owns the window and the reference is valid until TearDown or another Start. Only
    // the debug option differs between tests.
    MainWindow& Start(bool debug)
    {
        hl::gui::StartupOptions options;
        options.nodialog = true;
        options.noupdate = true;
        options.noserver = true;
        options.debug = debug;
        m_window = std::make_unique<MainWindow>(options);
        return *m_window;
    }

    static QAction* Command(const char* id)
    {
        return hl::gui::ActionManager::GetInstance().GetAction(QString::fromLatin1(id));
    }

    // Needs Start first. It searches the whole ribbon, not just the debug tab, and returns the
    // first action with exactly this text, or null if there is none.
    QAction* DebugButton(const QString& text) const
    {
        for (auto* action : m_window->GetRibbon()->findChildren<QAction*>()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    test::DocumentTestAccount m_account;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(DebugTabTest, WithoutDebugThereIsNoDebugTabAndTheSwitchesStayOff)
{
    MainWindow& window = Start(false);
    for (int index = 0; index < window.GetRibbon()->count(); ++index) {
        EXPECT_NE(window.GetRibbon()->widget(index)->objectName(), "debug");
    }
    EXPECT_EQ(window.GetRibbon()->count(), 5);
    // The switches are read through free functions, not through the window, so a missing tab alone
    // would not show that they are off.
    EXPECT_FALSE(hl::gui::IsShowBoundingBoxes());
    EXPECT_FALSE(hl::gui::IsShowGraphicsDebugToolTip());
    EXPECT_FALSE(hl::gui::IsCartivoMockEnabled());
    EXPECT_FALSE(hl::gui::IsForceProductionVeyra());
}

TEST_F(DebugTabTest, TheDebugTabFollowsTheViewTabWithItsGroupsAndSwitches)
{
    MainWindow& window = Start(true);
    hl::ribbon::Ribbon* ribbon = window.GetRibbon();
    // Fatal, because the lines below dereference the sixth tab at index 5.
    ASSERT_EQ(ribbon->count(), 6);
    QWidget* tab = ribbon->widget(5);
    EXPECT_EQ(tab->objectName(), "debug");
    EXPECT_EQ(ribbon->tabText(5), "Debug");
    QStringList groups;
    for (auto* group : tab->findChildren<hl::ribbon::RibbonGroup*>()) {
        groups << group->objectName();
    }
    // Compared as lists, so the order of the groups counts as well as their names.
    EXPECT_EQ(groups, (QStringList {"tasks", "errors", "drawing", "hacks"}));
    QStringList switches;
    for (auto* box : tab->findChildren<QCheckBox*>()) {
        switches << box->text();
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(switches, (QStringList {"Show bounding boxes", "Show graphics debug tooltip", "Enable cartivo mock",
                                      "Force production Veyra"}));
    // These buttons are only looked up, never triggered.
    for (const char* text : {"Create 10 tasks", "Create 1000 q-tasks", "Throw std::runtime_error", "Crash",
                             "Fix suitabilities", "Make property file"}) {
        EXPECT_NE(DebugButton(text), nullptr) << text;
    }
    // The tab is selected and the events are processed before the grab, so the picture shows the
    // debug tab laid out at the new size.
    ribbon->setCurrentIndex(5);
    window.resize(1500, 500);
    QCoreApplication::processEvents();
    window.grab().save(test::GetTestArtifactsFolder() + "/debug-tab.png");

    // The first box is "Show bounding boxes", as the list above has checked. The second click also
    // leaves the switch off for tests that run later in the same process.
    auto* bounding = tab->findChildren<QCheckBox*>().constFirst();
    bounding->click();
    EXPECT_TRUE(hl::gui::IsShowBoundingBoxes());
    bounding->click();
    EXPECT_FALSE(hl::gui::IsShowBoundingBoxes());
}

TEST_F(DebugTabTest, TheCartivoMockSwitchHandsOutTheSimulatedConnectionAndSaysSoOnlyWhenSwitchedOn)
{
    MainWindow& window = Start(true);
    Command("New")->trigger();
    QCheckBox* mock = nullptr;
    for (auto* box : window.GetRibbon()->findChildren<QCheckBox*>()) {
        if (box->text() == "Enable cartivo mock") {
            mock = box;
        }
    }
    ASSERT_NE(mock, nullptr);
    QString text;
    // Must come before the click: the box opens during it, and its text is expected in the
    // variable as soon as the click returns.
    test::PressInNextMessageBox("OK", &text);
    mock->click();
    EXPECT_TRUE(hl::gui::IsCartivoMockEnabled());
    EXPECT_TRUE(text.startsWith("The simulated Cartivo interface is in use.")) << text.toStdString();
    ASSERT_NE(hl::gui::GetVeyraConnection(), nullptr);
    EXPECT_TRUE(hl::gui::GetVeyraConnection()->IsMock());
    EXPECT_TRUE(Command("VeyraConnect")->isEnabled());

    mock->click();
    // No answer is arranged for this click. Processing the events gives a box the chance to
    // appear, so the empty list means that switching off shows none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::GetShownMessageBoxes().empty());
    EXPECT_FALSE(hl::gui::IsCartivoMockEnabled());
    EXPECT_FALSE(hl::gui::GetVeyraConnection()->IsMock());
}

TEST_F(DebugTabTest, CreateTasksIsOneStepThatUndoRemoves)
{
    MainWindow& window = Start(true);
    Command("New")->trigger();
    ASSERT_NE(hl::gui::GetProject(), nullptr);
    hl::serialization::HistoryManager& history = hl::gui::GetDocument()->GetStateManager().GetHistoryManager();
    // Kept as an address: if the new head's parent is this very snapshot, exactly one step was
    // added, however many tasks it made.
    const auto* before = &history.GetHead();
    QAction* create = DebugButton("Create 100 tasks");
    ASSERT_NE(create, nullptr);
    create->trigger();
    EXPECT_EQ(history.GetHead().GetName(), "add tasks");
    EXPECT_EQ(history.GetHead().GetParent(), before);
    EXPECT_EQ(hl::gui::GetProject()->GetTasks(true).size(), 100U);
    hl::gui::GetDocument()->Undo();
    EXPECT_TRUE(hl::gui::GetProject()->GetTasks(true).empty());
    (void)window;
}

// The tasks a seeded process generates, one line each.
QString RunSeededTaskGenerator(int seed)
{
    // Each run is a process of its own, so no random state carries over from one run to the next.
    QProcess child;
    child.start(QStringLiteral(HL_TASK_GENERATOR_CHILD), {"tasks", QString::number(seed), "100"});
    // False after 60 seconds or if the child did not start. The text returned then lacks the
    // closing step line, so the test fails with the child's error output as its message.
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        return QStringLiteral("failed: ") + QString::fromUtf8(child.readAllStandardError());
    }
    return QString::fromUtf8(child.readAllStandardOutput());
}

TEST(DeveloperTaskGenerator, RepeatsExactlyUnderTheSameSeed)
{
    const QString first = RunSeededTaskGenerator(42);
    ASSERT_TRUE(first.endsWith("step add tasks\n")) << first.toStdString();
    // 100 lines of tasks and the closing step line.
    EXPECT_EQ(first.count('\n'), 101);
    EXPECT_EQ(RunSeededTaskGenerator(42).toStdString(), first.toStdString());
    // Without this, a generator that ignored its seed and repeated one fixed list would pass.
    EXPECT_NE(RunSeededTaskGenerator(43).toStdString(), first.toStdString());
}

TEST_F(DebugTabTest, QuantityTasksAreOneStepAndFixingSuitabilitiesKeepsTheSources)
{
    Start(true);
    Command("New")->trigger();
    hl::serialization::HistoryManager& history = hl::gui::GetDocument()->GetStateManager().GetHistoryManager();
    hl::gui::AddQuantities(10);
    EXPECT_EQ(history.GetHead().GetName(), "add quantities");
    EXPECT_EQ(hl::gui::GetProject()->GetTasks(true).size(), 10U);
    const auto describeSources = [] {
        std::map<std::string, std::size_t> sources;
        for (const hl::domain::Material* material : hl::gui::GetProject()->GetMaterials()) {
            // Packs both counts into one number: 2 sources and 3 destinations give 2003. This is
            // unambiguous while a material has fewer than 1000 destinations.
            sources[material->GetName()] = material->sources().size() * 1000 + material->destinations().size();
        }
        return sources;
    };
    const auto before = describeSources();
    hl::gui::FixSuitabilities();
    // The maps are compared whole, so a material added, removed or renamed would fail the test as
    // well as a changed count.
    EXPECT_EQ(describeSources(), before);
}

TEST_F(DebugTabTest, ThePropertyWorkbookStartsWithItsHeadingRow)
{
    Start(true);
    QTemporaryDir folder;
    const QString fileName = folder.filePath("properties.xlsx");
    hl::gui::WritePropertyFile(fileName);
    const QStringList strings = ReadWorkbookStrings(fileName);
    ASSERT_GE(strings.size(), 6);
    // The strings are taken in table order, so this expects the six headings to be the first texts
    // in the workbook's table.
    EXPECT_EQ(strings.mid(0, 6),
              (QStringList {"Object type", "Category", "Property name", "Type", "Option", "Explanation"}));
    EXPECT_TRUE(strings.contains("Task"));
    // Properties by their display names under their categories, with the
    // texts of an enumeration's values.
    EXPECT_TRUE(strings.contains("Constraint type"));
    EXPECT_TRUE(strings.contains("No constraint"));
    EXPECT_TRUE(strings.contains("Schedule"));
    // The property's internal key, which must not appear in place of a display name.
    EXPECT_FALSE(strings.contains("startTime"));
    EXPECT_TRUE(strings.contains("date"));
    EXPECT_TRUE(strings.contains("options"));
}

} // namespace
