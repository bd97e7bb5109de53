// Cost of converting a large Haulora project: work sites with several parts
// each, links between them and many materials, read and turned into tasks,
// dependencies and materials.

#include "importexport/tests/HauloraArchiveWriter.h"

#include "domain/Project.h"
#include "domain/Registration.h"
#include "importexport/HauloraInputArchive.h"
#include "presentation/Registration.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "utils/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace hl;
using importexport::test::HauloraArchiveWriter;
using importexport::test::HauloraBytes;
using importexport::test::HauloraRecord;

namespace {

// Record numbers, by which records refer to each other. They must be unique within a file, so each
// kind starts at a base far enough from the next to leave room for the largest run.
constexpr std::uint64_t HauloraStyle = 2;
constexpr std::uint64_t HauloraFont = 3;
constexpr std::uint64_t HauloraLabels = 4;
constexpr std::uint64_t HauloraUnit = 5;
constexpr std::uint64_t HauloraLocationStyle = 6;
constexpr std::uint64_t HauloraFirstLocation = 20;
constexpr std::uint64_t HauloraFirstMaterial = 1000;
// A site takes eleven numbers, so 10,000 sites fill 100000 to 209999. The numbers of the links
// would be reached only with more than 81,818 sites.
constexpr std::uint64_t HauloraFirstSite = 100000;
constexpr std::uint64_t HauloraFirstLink = 1000000;
constexpr int HauloraLocations = 10;
constexpr int HauloraParts = 5;

// Begins a record with the two text fields 100 and 101, the second one empty, and returns it so
// that the caller can chain on the fields of its class.
HauloraRecord& AddObject(HauloraArchiveWriter& writer, std::uint64_t number, std::uint32_t classNumber,
    const std::string& name)
{
    return writer.Add(number, classNumber).Text(100, name).Text(101, "");
}

// Shared style, font, label and unit records, and the locations.
void AddSharedRecords(HauloraArchiveWriter& writer)
{
    // Refers to the font by its number before the font record is added, so the order of these
    // calls need not follow the references.
    AddObject(writer, HauloraStyle, 230, "style").UInt(200, 0x336699).Int(215, 1).Ref(217, HauloraFont);
    AddObject(writer, HauloraFont, 210, "font")
        .Text(205, "Arial")
        .Int(200, 10)
        .Bool(201, false)
        .Bool(202, false)
        .Bool(203, false)
        .Bool(204, false)
        .UInt(206, 0);
    AddObject(writer, HauloraLabels, 242, "labels")
        .Map(200, 7, 7,
            {{HauloraBytes().I32(0), HauloraBytes().I32(0)}, {HauloraBytes().I32(4), HauloraBytes().I32(9)}});
    AddObject(writer, HauloraUnit, 241, "m3");
    AddObject(writer, HauloraLocationStyle, 220, "style").Map(202, 7, 6, {}).Double(206, 1).Ref(201, HauloraFont);
    for (int i = 0; i < HauloraLocations; ++i) {
        // Takes the numbers 20 to 29. Reference 217 is 0, a number that no record written here
        // has.
        AddObject(writer, HauloraFirstLocation + i, 148, "Road " + std::to_string(i))
            .Ref(217, 0)
            .Ref(216, HauloraLocationStyle);
    }
}

// A work site of the kind that is neither cut nor fill, its parts spread
// along one location.
void AddWorkSite(HauloraArchiveWriter& writer, std::uint64_t number, int index, int materials)
{
    std::vector<std::uint64_t> parts;
    // Sites go round the ten locations, so sites 3 and 13 both lie on location 23.
    const std::uint64_t location = HauloraFirstLocation + index % HauloraLocations;
    // The start moves on by 86400 with each site and returns to the first value after 200 sites.
    const std::int64_t start = 1333238400 + std::int64_t(index % 200) * 86400;
    for (int part = 0; part < HauloraParts; ++part) {
        // The numbers after the site's own go first to its parts and then to their places. Site
        // 100000 has parts 100001 to 100005 and places 100006 to 100010, and the next site is
        // 100011.
        const std::uint64_t partNumber = number + 1 + part;
        const std::uint64_t placeNumber = number + 1 + HauloraParts + part;
        const double station = 100.0 * part;
        // Each part begins where the one before ends: part 3 runs from start + 259200 to start +
        // 345600. Its place is named by number and added right after it.
        writer.Add(partNumber, 240)
            .Text(100, "")
            .Text(101, "")
            .Field(209, 11, HauloraBytes().I64(start + part * 86400))
            .Field(210, 11, HauloraBytes().I64(start + (part + 1) * 86400))
            .Ref(200, placeNumber)
            .Double(300, 1000 + part);
        // Places adjoin as well, each 100 long, so part 2 covers 200 to 300 and the five together
        // 0 to 500.
        writer.Add(placeNumber, 241).Text(100, "").Text(101, "").Ref(205, location).Double(206, station).Double(
            208, station + 100);
        parts.push_back(partNumber);
    }
    // Added last because it lists the part numbers gathered in the loop. The remainder by
    // materials needs at least one material.
    AddObject(writer, number, 7, "Site " + std::to_string(index))
        .Ref(301, HauloraFirstMaterial + index % materials)
        .Ref(217, 0)
        .Bool(229, index % 2 == 0)
        .Ref(205, 0)
        .Refs(200, parts)
        .Double(318, 1)
        .Map(228, 7, 24, {})
        .Ref(202, HauloraStyle)
        .Text(213, "")
        .Ref(216, HauloraLabels);
}

// Writes the file when constructed and owns the folder it lies in, so an instance must live as
// long as the file is read.
struct HauloraConversionFile {
    HauloraConversionFile(int sites, int links, int materials)
        : path((folder.GetPath() / "bench.hl5").string())
    {
        HauloraArchiveWriter writer;
        AddSharedRecords(writer);
        for (int i = 0; i < materials; ++i) {
            AddObject(writer, HauloraFirstMaterial + i, 46, "Material " + std::to_string(i))
                .Ref(210, HauloraUnit)
                .Ref(201, HauloraStyle);
        }
        // One number for the site and two for each part, which must match the numbering in
        // AddWorkSite or the links would refer to parts or places.
        const std::uint64_t stride = 2 * HauloraParts + 1;
        for (int i = 0; i < sites; ++i) {
            AddWorkSite(writer, HauloraFirstSite + i * stride, i, materials);
        }
        // Each link joins a site to the next one.
        for (int i = 0; i < links; ++i) {
            // Needs at least two sites, as the divisor is sites - 1. With half as many links as
            // sites the remainder changes nothing and the pairs are separate: for 1000 sites, link
            // 0 joins 0 and 1, and link 499 joins 998 and 999.
            const int from = (2 * i) % (sites - 1);
            AddObject(writer, HauloraFirstLink + i, 28, "link")
                .Ref(201, HauloraFirstSite + from * stride)
                .Ref(202, HauloraFirstSite + (from + 1) * stride)
                .Int(203, i % 3)
                .Int(206, 0)
                .Int(207, 2)
                .Bool(209, i % 2 == 0)
                .Bool(210, true)
                .Bool(211, false);
        }
        HauloraArchiveWriter::WriteBytes(path, writer.File());
    }

    // Must stay ahead of path, because members are initialized in the order of declaration and
    // path is made from the folder.
    utils::TemporaryDirectory folder;
    std::string path;
};

void BM_HauloraConvertWorkSites(benchmark::State& state)
{
    // The classes are registered before a state manager is made for the project's class.
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
    const int sites = int(state.range(0));
    // 1000 sites bring 500 links and 100 materials. Fewer than ten sites would give no material,
    // which AddWorkSite cannot work with.
    const HauloraConversionFile file(sites, sites / 2, sites / 10);
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
        state.ResumeTiming();
        // In one step of the history, as a document opens such a file: the
        // plan is scheduled once, when the step is recorded.
        {
            // The block ends the transaction and then the archive before manager is reset, since
            // the transaction works on the manager's own transaction manager. Their destruction is
            // timed.
            importexport::HauloraInputArchive archive(file.path);
            serialization::Transaction transaction(manager->GetTransactionManager());
            archive.Import(*manager, nullptr);
            transaction.Commit("Open");
        }
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    // Counts sites, not their parts, links or materials.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Target: 10,000 sites of 5 parts, 5,000 links and 1,000 materials in under 3 s.
BENCHMARK(BM_HauloraConvertWorkSites)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
