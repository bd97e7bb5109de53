// Runs the schedule XML fuzz check over its seed corpus (the stored files,
// shaped like what desktop schedulers write, and the exports of the sample
// plans) and over cut-short and changed copies of each seed, so that the
// ordinary test run keeps the property without a fuzzing compiler. With
// HL_WRITE_SCHEDULE_CORPUS set to a folder, the seeds are written there first.

#include "importexport/MsProjectXmlExporter.h"
#include "importexport/fuzz/ScheduleXmlFuzz.h"

#include "FullPlan.h"
#include "FuzzCorpus.h"
#include "SampleProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hl::importexport {
namespace {

#ifndef HL_SCHEDULE_SOURCE_DIR
#define HL_SCHEDULE_SOURCE_DIR nullptr
#endif

using ScheduleSeed = serialization::test::FuzzSeed;

std::vector<ScheduleSeed> MakeScheduleSeeds()
{
    std::vector<ScheduleSeed> seeds;
    {
        auto document = domain::test::MakeSampleDocument();
        seeds.push_back({"sample-plan.xml", fuzz::ExportScheduleText(document->GetProject())});
    }
    {
        auto document = domain::test::MakeFullPlanDocument();
        seeds.push_back({"full-plan.xml", fuzz::ExportScheduleText(document->GetProject())});
    }
    return seeds;
}

std::vector<ScheduleSeed> StoredScheduleSeeds()
{
    return serialization::test::LoadFuzzCorpus(
        serialization::test::GetFuzzCorpusDirectory("src/importexport/fuzz/schedule-corpus", HL_SCHEDULE_SOURCE_DIR));
}

TEST(ScheduleXmlFuzzCorpus, EverySeedOpensAndItsExportOpensAsTheSamePlan)
{
    const serialization::test::QuietFuzzLog quiet;
    std::vector<ScheduleSeed> seeds = MakeScheduleSeeds();
    if (const char* folder = std::getenv("HL_WRITE_SCHEDULE_CORPUS"); folder != nullptr && *folder) {
        std::filesystem::create_directories(folder);
        for (const ScheduleSeed& seed : seeds) {
            std::ofstream(std::filesystem::path(folder) / seed.name, std::ios::binary) << seed.bytes;
        }
    }
    const std::vector<ScheduleSeed> stored = StoredScheduleSeeds();
    ASSERT_FALSE(stored.empty()) << "no schedule corpus";
    seeds.insert(seeds.end(), stored.begin(), stored.end());
    for (const ScheduleSeed& seed : seeds) {
        EXPECT_NO_THROW(fuzz::CheckScheduleInput(seed.bytes)) << seed.name;
        // Seeds are whole schedules: each one opens.
        EXPECT_NO_THROW(fuzz::OpenScheduleText(seed.bytes)) << seed.name;
    }
}

TEST(ScheduleXmlFuzzCorpus, CutShortOrChangedSeedsAreRefusedOrRoundTrip)
{
    const serialization::test::QuietFuzzLog quiet;
    for (const ScheduleSeed& seed : StoredScheduleSeeds()) {
        const std::string& bytes = seed.bytes;
        for (std::size_t step = 1; step <= 24; ++step) {
            const std::size_t at = bytes.size() * step / 25;
            EXPECT_NO_THROW(fuzz::CheckScheduleInput(bytes.substr(0, at))) << seed.name << " cut at " << at;
            // One character of the text changed: a digit, a letter, markup.
            for (const char replacement : {'9', 'x', '<', '-'}) {
                std::string changed = bytes;
                changed[at] = replacement;
                EXPECT_NO_THROW(fuzz::CheckScheduleInput(changed)) << seed.name << " '" << replacement << "' at " << at;
            }
        }
    }
}

} // namespace
} // namespace hl::importexport
