// Runs the reader's fuzz entry over the seed corpus and over truncated and
// byte-flipped variants of it, so that the ordinary test run keeps the
// corpus green without a fuzzing compiler.

#include "FuzzCorpus.h"

#include "serialization/Snapshot.h"
#include "serialization/XmlInputArchive.h"

#include <boost/log/core.hpp>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
#define HL_DEFAULT_SOURCE_DIR nullptr
#endif

using hl::serialization::test::FuzzSeed;
using Seed = FuzzSeed;

std::filesystem::path CorpusDirectory()
{
    return hl::serialization::test::GetFuzzCorpusDirectory("src/serialization/fuzz/corpus", HL_DEFAULT_SOURCE_DIR);
}

std::vector<Seed> LoadCorpus()
{
    return hl::serialization::test::LoadFuzzCorpus(CorpusDirectory());
}

void RunEntry(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

using QuietLog = hl::serialization::test::QuietFuzzLog;

TEST(XmlFuzzCorpus, EverySeedIsAValidArchiveThatRewritesExactly)
{
    const std::vector<Seed> seeds = LoadCorpus();
    ASSERT_GE(seeds.size(), 3u) << "no corpus in " << CorpusDirectory();
    for (const Seed& seed : seeds) {
        // A seed that the reader refuses would only exercise the error paths.
        std::istringstream stream(seed.bytes);
        EXPECT_NO_THROW(hl::serialization::XmlInputArchive(stream).ReadSnapshot(seed.bytes.size())) << seed.name;
        EXPECT_NO_THROW(RunEntry(seed.bytes)) << seed.name;
    }
}

TEST(XmlFuzzCorpus, TruncatedAndFlippedSeedsEndInAnErrorOrAState)
{
    const QuietLog quiet;
    for (const Seed& seed : LoadCorpus()) {
        const std::string& bytes = seed.bytes;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_NO_THROW(RunEntry(bytes.substr(0, length))) << seed.name << " cut at " << length;
        }
        // Characters that change the structure, and ones that break the encoding.
        const char replacements[] = {'<', '"', '[', '\0', '\r', static_cast<char>(0xFF)};
        std::string mutated = bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            for (const char c : replacements) {
                mutated[i] = c;
                EXPECT_NO_THROW(RunEntry(mutated)) << seed.name << " byte " << i << " as " << int(c);
            }
            mutated[i] = bytes[i];
        }
    }
}

} // namespace
