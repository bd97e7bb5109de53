// Runs the "DockState" fuzz entry over its stored seed corpus, so that the
// ordinary test run keeps the entry's property without a fuzzing compiler.
// With HL_WRITE_DOCK_STATE_CORPUS set to a folder, the layouts that the dock
// manager saves for the fixture's mixed layout are written there first.

#include "DockFixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// These must match the definitions in the fuzz entry; a changed parameter list shows only when
// linking.
int FuzzDockState(const std::uint8_t* data, std::size_t size);
void EndDockStateFuzzing();

namespace hl::dock::testing {
namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
// Relative to the working directory, so without the build's definition or HL_SOURCE_DIR the test
// finds its corpus only when run from the source root.
#define HL_DEFAULT_SOURCE_DIR "."
#endif

std::filesystem::path DockStateCorpusDirectory()
{
    const char* source = std::getenv("HL_SOURCE_DIR");
    return std::filesystem::path(source ? source : HL_DEFAULT_SOURCE_DIR) / "src/dock/fuzz/corpus";
}

class DockStateFuzzCorpusTest : public DockFixture {
protected:
    // Needs the fixture's window, so it has to run before the test calls TearDown. Each file is
    // saved at a later stage of one growing layout, so the order of the steps decides what each
    // seed holds.
    void WriteSeedsIfAsked()
    {
        const char* folder = std::getenv("HL_WRITE_DOCK_STATE_CORPUS");
        if (!folder) {
            return;
        }
        std::filesystem::create_directories(folder);
        const auto write = [folder](const char* name, const QString& text) {
            // Binary mode keeps line ends as saved; the temporary stream closes the file at the
            // end of the statement.
            std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << text.toStdString();
        };
        DockManager& manager = DockManager::GetInstance();
        write("closed.xml", manager.SaveState());
        MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
        DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::BottomDockWidgetArea);
        hauls->AddTab(*Make(QStringLiteral("Materials")));
        DockWidget* plan = Make(QStringLiteral("Plan"));
        m_central->AddDockWidgetAsTab(*plan);
        plan->show();
        write("docked.xml", manager.SaveState());
        MakeDocked(QStringLiteral("Locations"), Qt::RightDockWidgetArea)->Pin(Qt::RightDockWidgetArea);
        MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea)->Float()->setGeometry(300, 200, 320, 240);
        MakeDocked(QStringLiteral("Log"), Qt::TopDockWidgetArea, hauls->GetFrame());
        RunEventLoopTurn();
        write("mixed.xml", manager.SaveState());
        write("empty.xml", QStringLiteral("<DockState/>"));
    }
};

TEST_F(DockStateFuzzCorpusTest, EverySeedIsRefusedOrRestoresIntoALayoutThatSavesTheSame)
{
    WriteSeedsIfAsked();
    // The fuzz entry runs without the fixture's window and dock widgets. SetUp below builds them
    // again because the framework calls TearDown once more after the test body.
    TearDown();
    std::size_t seeds = 0;
    // Throws if the folder is missing, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(DockStateCorpusDirectory())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(FuzzDockState(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
            << entry.path();
        ++seeds;
    }
    EndDockStateFuzzing();
    SetUp();
    // WriteSeedsIfAsked writes four files; the lower bound keeps an empty corpus from passing.
    EXPECT_GE(seeds, 4U);
}

} // namespace
} // namespace hl::dock::testing
