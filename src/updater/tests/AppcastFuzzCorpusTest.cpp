// Runs the update feed fuzz entry over its stored seed corpus, so that the
// ordinary test run keeps the entry's property without a fuzzing compiler.
// With HL_WRITE_APPCAST_CORPUS set to a folder, feeds of the test channel's
// form are written there first.

#include "UpdaterTestFeed.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int FuzzAppcast(const std::uint8_t* data, std::size_t size);

namespace hl::updater::test {
namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
#define HL_DEFAULT_SOURCE_DIR "."
#endif

std::filesystem::path AppcastCorpusDirectory()
{
    const char* source = std::getenv("HL_SOURCE_DIR");
    return std::filesystem::path(source ? source : HL_DEFAULT_SOURCE_DIR) / "src/updater/fuzz/corpus";
}

void WriteSeedsIfAsked()
{
    const char* folder = std::getenv("HL_WRITE_APPCAST_CORPUS");
    if (!folder) {
        return;
    }
    std::filesystem::create_directories(folder);
    const auto write = [folder](const char* name, const QByteArray& feed) {
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << feed.toStdString();
    };
    write("release.xml", UpdaterTestFeed({QStringLiteral("2.4.1"), QStringLiteral("2.4.1 (build 77)"),
                                          QStringLiteral("https://example.invalid/Setup-2.4.1.exe"), QString()}));
    write("release-with-arguments.xml",
          UpdaterTestFeed({QStringLiteral("3.0.0-beta.2"), QStringLiteral("3.0 beta 2"),
                           QStringLiteral("https://example.invalid/Setup.msi?x=1&y=2"),
                           QStringLiteral("/quiet /norestart \"LOG=<a & b>\"")}));
}

TEST(AppcastFuzzCorpus, EveryFeedReadsAsItWritesAgain)
{
    WriteSeedsIfAsked();
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AppcastCorpusDirectory())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(FuzzAppcast(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
            << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 2U);
}

} // namespace
} // namespace hl::updater::test
