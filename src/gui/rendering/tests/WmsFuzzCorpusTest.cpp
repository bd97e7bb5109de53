// Runs the WMS answer fuzz entry over its stored seed corpus, so that the
// ordinary test run keeps the entry's property without a fuzzing compiler.
// With HL_WRITE_WMS_CORPUS set to a folder, a map answer holding a small
// PNG picture is written there first.

#include "ShellTestApplication.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int FuzzWmsAnswers(const std::uint8_t* data, std::size_t size);

namespace hl::gui::test {
namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
#define HL_DEFAULT_SOURCE_DIR "."
#endif

std::filesystem::path WmsCorpusDirectory()
{
    const char* source = std::getenv("HL_SOURCE_DIR");
    return std::filesystem::path(source ? source : HL_DEFAULT_SOURCE_DIR) / "src/gui/rendering/fuzz/corpus";
}

void WriteSeedsIfAsked()
{
    const char* folder = std::getenv("HL_WRITE_WMS_CORPUS");
    if (!folder) {
        return;
    }
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / "map-png.bin", std::ios::binary) << '\x01' << png.toStdString();
}

TEST(WmsFuzzCorpus, EveryAnswerIsReadOrRefusedAndMapAnswersGivePictures)
{
    EnsureShellTestApplication();
    WriteSeedsIfAsked();
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(WmsCorpusDirectory())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(FuzzWmsAnswers(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
            << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 5U);
}

} // namespace
} // namespace hl::gui::test
