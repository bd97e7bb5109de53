// Runs the wire-record fuzz entry over its stored seed corpus, so that the
// ordinary test run keeps the entry's property without a fuzzing compiler.
// With HL_WRITE_CLOUD_JSON_CORPUS set to a folder and HL_CLOUD_JSON_SAMPLES
// to a file of bodies (one a line, such as those of these tests), each body
// is written there as a seed for every record kind that reads a member of it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

int FuzzCloudJsonRecords(const std::uint8_t* data, std::size_t size);
std::size_t CountCloudJsonRecordKinds();
std::string RewriteCloudJsonRecord(std::size_t kind, std::string_view body);

namespace oesdk_test {
namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
#define HL_DEFAULT_SOURCE_DIR "."
#endif

std::filesystem::path CorpusDirectory()
{
    const char* source = std::getenv("HL_SOURCE_DIR");
    return std::filesystem::path(source ? source : HL_DEFAULT_SOURCE_DIR) / "quorsdk/oesdk/fuzz/corpus";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunEntry(const std::string& input)
{
    FuzzCloudJsonRecords(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// The bodies that each kind reads most of (by the length of what it writes
// again), three a kind; a kind that reads none gets an empty object.
void WriteSeedsIfAsked()
{
    const char* folder = std::getenv("HL_WRITE_CLOUD_JSON_CORPUS");
    const char* samples = std::getenv("HL_CLOUD_JSON_SAMPLES");
    if (!folder || !samples)
        return;
    std::vector<std::string> bodies;
    std::ifstream in(samples);
    for (std::string body; std::getline(in, body);)
        bodies.push_back(body);
    std::filesystem::create_directories(folder);
    for (std::size_t kind = 0; kind < CountCloudJsonRecordKinds(); ++kind) {
        const std::string empty = RewriteCloudJsonRecord(kind, "{}");
        std::multimap<std::size_t, const std::string*, std::greater<>> ranked;
        for (const std::string& body : bodies) {
            const std::string written = RewriteCloudJsonRecord(kind, body);
            if (written.size() > empty.size())
                ranked.emplace(written.size(), &body);
        }
        std::vector<std::string> chosen;
        for (auto it = ranked.begin(); it != ranked.end() && chosen.size() < 3; ++it)
            chosen.push_back(*it->second);
        if (chosen.empty())
            chosen.push_back("{}");
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            std::ofstream out(std::filesystem::path(folder) /
                                  ("kind" + std::to_string(kind) + "-" + std::to_string(i) + ".json"),
                              std::ios::binary);
            out << static_cast<char>(kind) << chosen[i];
        }
    }
}

TEST(CloudJsonFuzzCorpus, EverySeedIsRefusedOrReadsIntoRecordsThatRewriteExactly)
{
    WriteSeedsIfAsked();
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDirectory())) {
        const std::string input = ReadFile(entry.path());
        EXPECT_NO_THROW(RunEntry(input)) << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, CountCloudJsonRecordKinds());
}

TEST(CloudJsonFuzzCorpus, TheFormerCrashesAndLenienciesAreRefusedOrReadForEveryKind)
{
    const std::string bodies[] = {
        "{\"a\":0." + std::string(350, '0') + "}",
        R"({"id":0e97,"at":0e300,"rev":0e-30,"x":12345678901234567890123456789e279})",
        std::string("{\"id\":1}\0[[[[", 13),
        R"({"name":"\udc00"})",
        R"({"name":-0,"_v":-0.0})",
    };
    for (const std::string& body : bodies) {
        for (std::size_t kind = 0; kind < CountCloudJsonRecordKinds(); ++kind) {
            EXPECT_NO_THROW(RunEntry(static_cast<char>(kind) + body)) << kind << ": " << body;
        }
    }
}

} // namespace
} // namespace oesdk_test
