// Runs the plan fuzz entry over its seed corpus, over the damaged plans and
// over the full plan with one hex digit changed in each stored reference,
// so that the ordinary test run keeps the entry's property without a
// fuzzing compiler. With HL_WRITE_PLAN_CORPUS set to a folder, the seeds are
// written there first: a corpus for a fuzzing run. The stored corpus in
// src/domain/fuzz/corpus keeps only the whole plan and the repaired ones.

#include "DamagedPlans.h"
#include "FuzzCorpus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace hl::domain::test {
namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
#define HL_DEFAULT_SOURCE_DIR nullptr
#endif

using PlanSeed = serialization::test::FuzzSeed;

std::vector<PlanSeed> MakePlanSeeds()
{
    std::vector<PlanSeed> seeds {{"full-plan.xml", SaveFullPlan()}};
    for (const DamagedPlan& plan : MakeDamagedPlans()) {
        std::string name = "damaged-";
        for (const char c : plan.name) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        }
        seeds.push_back({name + ".xml", plan.xml});
    }
    return seeds;
}

std::filesystem::path PlanCorpusDirectory()
{
    return serialization::test::GetFuzzCorpusDirectory("src/domain/fuzz/corpus", HL_DEFAULT_SOURCE_DIR);
}

void RunPlanEntry(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(PlanFuzzCorpus, EverySeedIsRefusedOrOpensIntoAPlanThatRewritesExactly)
{
    const serialization::test::QuietFuzzLog quiet;
    std::vector<PlanSeed> seeds = MakePlanSeeds();
    if (const char* folder = std::getenv("HL_WRITE_PLAN_CORPUS"); folder != nullptr && *folder) {
        std::filesystem::create_directories(folder);
        for (const PlanSeed& seed : seeds) {
            std::ofstream(std::filesystem::path(folder) / seed.name, std::ios::binary) << seed.bytes;
        }
    }
    const std::vector<PlanSeed> stored = serialization::test::LoadFuzzCorpus(PlanCorpusDirectory());
    ASSERT_FALSE(stored.empty()) << "no corpus in " << PlanCorpusDirectory();
    seeds.insert(seeds.end(), stored.begin(), stored.end());
    for (const PlanSeed& seed : seeds) {
        EXPECT_NO_THROW(RunPlanEntry(seed.bytes)) << seed.name;
    }
}

TEST(PlanFuzzCorpus, OneChangedDigitInAnyReferenceIsRefusedOrRepaired)
{
    const serialization::test::QuietFuzzLog quiet;
    const std::string xml = SaveFullPlan();
    const std::string marker = "type=\"uuid\">";
    std::size_t references = 0;
    for (std::size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at + 1)) {
        const std::size_t digit = at + marker.size();
        if (xml.compare(digit, 1, "<") == 0) {
            continue;
        }
        std::string changed = xml;
        changed[digit] = changed[digit] == 'f' ? 'e' : 'f';
        EXPECT_NO_THROW(RunPlanEntry(changed)) << "reference at byte " << digit;
        ++references;
    }
    EXPECT_GT(references, 30u);
}

} // namespace
} // namespace hl::domain::test
