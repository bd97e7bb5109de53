// Runs the plan fuzz entry over its seed corpus, over the damaged plans and
// over the full plan with one hex digit changed in each stored reference,
// so that the ordinary test run keeps the entry's property without a
// fuzzing compiler. With HL_WRITE_PLAN_CORPUS set to a folder, the seeds are
// written there first: a corpus for a fuzzing run. The stored corpus in
// src/domain/fuzz/corpus keeps only the whole plan and the repaired ones.

#include "DamagedPlans.h"

#include <boost/log/core.hpp>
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

std::filesystem::path PlanCorpusDirectory()
{
    const char* source = std::getenv("HL_SOURCE_DIR");
#ifdef HL_DEFAULT_SOURCE_DIR
    if (!source || !*source) {
        source = HL_DEFAULT_SOURCE_DIR;
    }
#endif
    return std::filesystem::path(source ? source : ".") / "src" / "domain" / "fuzz" / "corpus";
}

struct PlanSeed {
    std::string name;
    std::string bytes;
};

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

std::vector<PlanSeed> LoadPlanCorpus()
{
    std::vector<PlanSeed> seeds;
    const std::filesystem::path directory = PlanCorpusDirectory();
    if (!std::filesystem::is_directory(directory)) {
        return seeds;
    }
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.push_back({entry.path().filename().string(),
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
    }
    return seeds;
}

void RunPlanEntry(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Refused plans log their throw sites; hundreds of them are noise here.
class QuietPlanLog {
public:
    QuietPlanLog()
        : m_enabled(boost::log::core::get()->set_logging_enabled(false))
    {
    }
    ~QuietPlanLog() { boost::log::core::get()->set_logging_enabled(m_enabled); }

private:
    bool m_enabled;
};

TEST(PlanFuzzCorpus, EverySeedIsRefusedOrOpensIntoAPlanThatRewritesExactly)
{
    const QuietPlanLog quiet;
    std::vector<PlanSeed> seeds = MakePlanSeeds();
    if (const char* folder = std::getenv("HL_WRITE_PLAN_CORPUS"); folder != nullptr && *folder) {
        std::filesystem::create_directories(folder);
        for (const PlanSeed& seed : seeds) {
            std::ofstream(std::filesystem::path(folder) / seed.name, std::ios::binary) << seed.bytes;
        }
    }
    const std::vector<PlanSeed> stored = LoadPlanCorpus();
    ASSERT_FALSE(stored.empty()) << "no corpus in " << PlanCorpusDirectory();
    seeds.insert(seeds.end(), stored.begin(), stored.end());
    for (const PlanSeed& seed : seeds) {
        EXPECT_NO_THROW(RunPlanEntry(seed.bytes)) << seed.name;
    }
}

TEST(PlanFuzzCorpus, OneChangedDigitInAnyReferenceIsRefusedOrRepaired)
{
    const QuietPlanLog quiet;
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
