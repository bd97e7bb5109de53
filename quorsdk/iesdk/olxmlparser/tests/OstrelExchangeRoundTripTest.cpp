/*
 * Exports documents and checks what comes back, both as a plain file and as a zip package. The
 * first test builds a full management plan, exports it, imports the result into an empty document
 * and compares the two plans field by field. The second exports a document that refers to outside
 * files and inspects the package's entries with a zip reader instead of the importer. The format's
 * id, 178 or 179, selects the file or the package. Each test works in its own temporary folder,
 * and the export must succeed before anything can be read.
 */
#include "OstrelWriterTestSupport.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEScanningSession.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/UnzipArchive.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace jov::ie::test {
namespace {

using jov_text::CJovStringW;
using jov::test::TempFolder;
using jov::test::Utf8;

// The two formats used here differ only in the id. The extension stays "oxl" even for the package,
// whose file name is given by the test itself.
DexFormat RoundTripFormat(int id)
{
    return DexFormat(id, CJovStringW(u"OXL"), CJovStringW(u"Exchange"), 0, {}, {}, {}, CJovStringW(u"oxl"), {}, 0,
                     0, 0, 0, DexFormat::FeatureSet(), 0);
}

// Gives a distinct, repeatable GUID for each seed. Seed 1 gives Data1 0x10203041, Data2 0x5061,
// Data3 0x7081 and Data4 8 to 15. The callers use separate seed ranges (1 to 3, 10 and 11, 20 and
// 21, 30 to 34), so no two records of the plan share one.
GUID RoundTripGuid(std::uint8_t seed)
{
    GUID guid{};
    guid.Data1 = 0x10203040u + seed;
    guid.Data2 = std::uint16_t(0x5060 + seed);
    guid.Data3 = std::uint16_t(0x7080 + seed);
    // The cast wraps at 256: seed 34 starts at 272, which becomes 16, the same as seed 2. The
    // GUIDs still differ because Data1 to Data3 also depend on the seed.
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = std::uint8_t(seed * 8 + i);
    return guid;
}

// A plan with every kind of management record and the job's information.
void BuildRoundTripPlan(DexData& document)
{
    DexJobInfo job;
    job.Application = CJovStringW(u"Planner");
    job.Version = CJovStringW(u"3.2");
    job.JobName = CJovStringW(u"Ring road");
    job.Comment = CJovStringW(u"stage 2");
    job.Surveyor = CJovStringW(u"Eve");
    document.CopyJobInfo(job);

    DexManagement& plan = document.GetManagement();
    // The first and last colours change if red and blue are swapped, so a swap made on only one
    // side, writing or reading, shows up.
    const std::int32_t colours[] = {0x0000ff, 0x00ff00, 0x123456};
    // Records are built in the order in which they depend on each other: locations and materials,
    // then the quantities that join them, then tasks, then dependencies. The vectors keep the
    // pointers so that later steps can link the same objects.
    std::vector<boost::shared_ptr<DexTaskLocation>> locations;
    for (int i = 0; i < 3; ++i) {
        auto location = boost::make_shared<DexTaskLocation>();
        location->SetName(CJovStringW(std::u16string(u"Section ") + char16_t(u'A' + i)));
        location->SetGuid(RoundTripGuid(std::uint8_t(i + 1)));
        location->SetColor(colours[i]);
        // A failed ASSERT returns from this function, which is why it must keep its void return
        // type.
        ASSERT_TRUE(plan.AddLocation(location));
        locations.push_back(location);
    }
    std::vector<boost::shared_ptr<DexTaskMaterial>> materials;
    for (int i = 0; i < 2; ++i) {
        auto material = boost::make_shared<DexTaskMaterial>();
        material->SetName(CJovStringW(i == 0 ? u"Clay" : u"Rock"));
        material->SetGuid(RoundTripGuid(std::uint8_t(10 + i)));
        material->SetUnit(CJovStringW(u"m3"));
        // Usage, dimension type, cost and swell differ between the two materials, so values read
        // into the wrong record are noticed. Cost, for example, is 4.25 and then 8.5.
        material->SetUsage(i + 1);
        material->SetDimensionType(i == 0 ? 3 : 2);
        material->SetColor(i == 0 ? 0x3366cc : 0xff8000);
        material->SetCost(4.25 * (i + 1));
        material->SetSwell(1.15 + i);
        material->SetShrink(0.9);
        ASSERT_TRUE(plan.AddMaterial(material));
        materials.push_back(material);
    }
    std::vector<boost::shared_ptr<DexTaskQuantity>> quantities;
    for (int i = 0; i < 2; ++i) {
        // Pairs Section A with Clay and Section B with Rock. Section C stays without a quantity
        // and is used only by the intersection.
        auto quantity = boost::make_shared<DexTaskQuantity>(locations[std::size_t(i)], materials[std::size_t(i)]);
        quantity->SetGuid(RoundTripGuid(std::uint8_t(20 + i)));
        // Two adjoining station ranges: for the first quantity 0 to 100 and 100 to 250, for the
        // second 0 to 101 and 101 to 250.
        quantity->AddAmount(0.0, 100.0 + i, 1500.5 + i);
        quantity->AddAmount(100.0 + i, 250.0, 42.0);
        ASSERT_TRUE(plan.AddQuantity(quantity));
        quantities.push_back(quantity);
    }
    std::vector<boost::shared_ptr<DexTask>> tasks;
    for (int i = 0; i < 5; ++i) {
        auto task = boost::make_shared<DexTask>();
        // The index is one less than the number in the name: tasks[0] is "Task 1".
        task->SetName(CJovStringW(std::u16string(u"Task ") + char16_t(u'1' + i)));
        task->SetGuid(RoundTripGuid(std::uint8_t(30 + i)));
        // Times are in seconds and 86400 is one day. Task i starts i days after the first and
        // finishes two days later, which agrees with the duration set below.
        task->SetStartTime(CTime(1709280000 + i * 86400));
        task->SetFinishTime(CTime(1709280000 + (i + 2) * 86400));
        task->SetDuration(CTimeSpan(2 * 86400));
        // Gives 0, 1, 2, 3 and 0 again, so four status values are covered.
        task->SetStatus(i % 4);
        ASSERT_TRUE(plan.AddTask(task));
        tasks.push_back(task);
    }
    // Task 1 holds tasks 2 and 3, task 4 holds task 5.
    for (const auto& [parent, child] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{3, 4}}) {
        // Both directions are set by hand, and the comparison checks both. The getters return weak
        // pointers for parent and child, so following a link needs lock().
        tasks[std::size_t(child)]->SetParentTask(tasks[std::size_t(parent)]);
        tasks[std::size_t(parent)]->AddChildTask(tasks[std::size_t(child)]);
    }
    tasks[1]->AddQuantity(quantities[0]);
    tasks[2]->AddQuantity(quantities[1]);
    tasks[1]->SetLocation(locations[0]);
    tasks[1]->SetMaterial(materials[0]);
    // An amount of the task itself, separate from the amounts in the quantity it was given above.
    tasks[1]->AddAmount(10.0, 90.0, 750.25);
    const CTime constraintDate(1709539200);
    // Together the three constraints cover a type with a date and a type without one. Tasks with
    // no constraint set take part in the comparison too.
    tasks[1]->SetConstraint(2, &constraintDate);
    tasks[2]->SetConstraint(1);
    tasks[4]->SetConstraint(7, &constraintDate);
    // Only this task has actual times. For the others the default values must survive the trip
    // unchanged.
    tasks[3]->SetActualStart(CTime(1709283600));
    tasks[3]->SetActualFinish(CTime(1709370000));

    for (int type = 0; type < 4; ++type) {
        // Chains each task to the next, with one dependency for each type from 0 to 3: type 0 runs
        // from Task 1 to Task 2, type 3 from Task 4 to Task 5.
        auto dependency = boost::make_shared<DexTaskDependency>(tasks[std::size_t(type)], tasks[std::size_t(type + 1)]);
        dependency->SetType(type);
        // The minimum delay grows by an hour and the maximum by a minute with each type, so type 2
        // gets 7200 and 86520 seconds. Swapped delays would be noticed.
        dependency->SetMinDelay(CTimeSpan(3600 * type));
        dependency->SetMaxDelay(CTimeSpan(86400 + 60 * type));
        ASSERT_TRUE(plan.AddDependency(dependency));
    }
    auto intersection = boost::make_shared<DexLocationIntersection>(locations[0], locations[2]);
    intersection->SetName(CJovStringW(u"Junction"));
    // The two stations differ, and the first is the larger, so neither swapping nor sorting them
    // would go unseen.
    intersection->SetFromStation(120.5);
    intersection->SetToStation(8.25);
    intersection->SetDistance(14.75);
    intersection->SetBidirectional(true);
    ASSERT_TRUE(plan.AddLocationIntersection(intersection));
}

std::string RoundTripNameOf(const boost::shared_ptr<DexTask>& task)
{
    // "-" stands for no task. Two missing links thus compare equal, while one missing link fails
    // with a readable message.
    return task ? Utf8(task->GetName()) : std::string("-");
}

void ExpectSameGuid(const GUID& a, const GUID& b, const std::string& what)
{
    // A GUID is 16 bytes without padding (4 + 2 + 2 + 8), so comparing the raw bytes compares
    // exactly its fields.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(GUID)), 0) << what;
}

void ExpectSamePlan(const DexManagement& a, const DexManagement& b)
{
    // Records are matched by position, so the order must survive as well. The counts are asserted
    // first because the loop uses the same index on both plans.
    ASSERT_EQ(a.GetLocationCount(), b.GetLocationCount());
    for (int i = 0; i < a.GetLocationCount(); ++i) {
        const auto x = a.GetLocation(i);
        const auto y = b.GetLocation(i);
        EXPECT_EQ(Utf8(x->GetName()), Utf8(y->GetName()));
        ExpectSameGuid(x->GetGuid(), y->GetGuid(), Utf8(x->GetName()));
        EXPECT_EQ(x->GetColor(), y->GetColor()) << Utf8(x->GetName());
    }
    ASSERT_EQ(a.GetMaterialCount(), b.GetMaterialCount());
    for (int i = 0; i < a.GetMaterialCount(); ++i) {
        const auto x = a.GetMaterial(i);
        const auto y = b.GetMaterial(i);
        const std::string name = Utf8(x->GetName());
        EXPECT_EQ(name, Utf8(y->GetName()));
        ExpectSameGuid(x->GetGuid(), y->GetGuid(), name);
        EXPECT_EQ(Utf8(x->GetUnit()), Utf8(y->GetUnit())) << name;
        EXPECT_EQ(x->GetUsage(), y->GetUsage()) << name;
        EXPECT_EQ(x->GetDimensionType(), y->GetDimensionType()) << name;
        EXPECT_EQ(x->GetColor(), y->GetColor()) << name;
        // Costs and factors must agree to within a few units in the last place, which is stricter
        // than the 1e-6 allowed for stations and amounts.
        EXPECT_DOUBLE_EQ(x->GetCost(), y->GetCost()) << name;
        EXPECT_DOUBLE_EQ(x->GetSwell(), y->GetSwell()) << name;
        EXPECT_DOUBLE_EQ(x->GetShrink(), y->GetShrink()) << name;
    }
    // Generic because quantities and tasks offer the same amount methods. A failed ASSERT inside
    // leaves only the lambda, and the comparison of the plan goes on.
    const auto expectSameAmounts = [](const auto& x, const auto& y, const std::string& name) {
        ASSERT_EQ(x.GetAmountCount(), y.GetAmountCount()) << name;
        for (int k = 0; k < x.GetAmountCount(); ++k) {
            EXPECT_NEAR(x.GetAmount(k).StartStation, y.GetAmount(k).StartStation, 1e-6) << name;
            EXPECT_NEAR(x.GetAmount(k).EndStation, y.GetAmount(k).EndStation, 1e-6) << name;
            EXPECT_NEAR(x.GetAmount(k).Amount, y.GetAmount(k).Amount, 1e-6) << name;
        }
    };
    ASSERT_EQ(a.GetQuantityCount(), b.GetQuantityCount());
    for (int i = 0; i < a.GetQuantityCount(); ++i) {
        const auto x = a.GetQuantity(i);
        const auto y = b.GetQuantity(i);
        ExpectSameGuid(x->GetGuid(), y->GetGuid(), "quantity");
        // The two plans hold different objects, so linked records are compared by name or GUID,
        // never by pointer.
        EXPECT_EQ(Utf8(x->GetLocation()->GetName()), Utf8(y->GetLocation()->GetName()));
        EXPECT_EQ(Utf8(x->GetMaterial()->GetName()), Utf8(y->GetMaterial()->GetName()));
        expectSameAmounts(*x, *y, "quantity");
    }
    ASSERT_EQ(a.GetTaskCount(), b.GetTaskCount());
    for (int i = 0; i < a.GetTaskCount(); ++i) {
        const auto x = a.GetTask(i);
        const auto y = b.GetTask(i);
        const std::string name = Utf8(x->GetName());
        EXPECT_EQ(name, Utf8(y->GetName()));
        ExpectSameGuid(x->GetGuid(), y->GetGuid(), name);
        EXPECT_EQ(RoundTripNameOf(x->GetParentTask().lock()), RoundTripNameOf(y->GetParentTask().lock())) << name;
        ASSERT_EQ(x->GetChildTaskCount(), y->GetChildTaskCount()) << name;
        for (int k = 0; k < x->GetChildTaskCount(); ++k)
            EXPECT_EQ(RoundTripNameOf(x->GetChildTask(k).lock()), RoundTripNameOf(y->GetChildTask(k).lock()));
        EXPECT_EQ(x->GetStartTime().GetTime(), y->GetStartTime().GetTime()) << name;
        EXPECT_EQ(x->GetFinishTime().GetTime(), y->GetFinishTime().GetTime()) << name;
        EXPECT_EQ(x->GetDuration().GetTotalSeconds(), y->GetDuration().GetTotalSeconds()) << name;
        EXPECT_EQ(x->GetActualStart().GetTime(), y->GetActualStart().GetTime()) << name;
        EXPECT_EQ(x->GetActualFinish().GetTime(), y->GetActualFinish().GetTime()) << name;
        EXPECT_EQ(x->GetStatus(), y->GetStatus()) << name;
        EXPECT_EQ(x->GetConstraintType(), y->GetConstraintType()) << name;
        CTime xDate, yDate;
        const bool xDated = x->GetConstraintDate(xDate);
        EXPECT_EQ(xDated, y->GetConstraintDate(yDate)) << name;
        // When neither side has a date there is nothing meaningful to compare in these two
        // variables.
        if (xDated)
            EXPECT_EQ(xDate.GetTime(), yDate.GetTime()) << name;
        ASSERT_EQ(x->GetQuantityCount(), y->GetQuantityCount()) << name;
        for (int k = 0; k < x->GetQuantityCount(); ++k)
            ExpectSameGuid(x->GetQuantity(k)->GetGuid(), y->GetQuantity(k)->GetGuid(), name);
        // Compares only whether a link is present. The fields of locations and materials are
        // compared in their own loops above.
        EXPECT_EQ(bool(x->GetLocation()), bool(y->GetLocation())) << name;
        EXPECT_EQ(bool(x->GetMaterial()), bool(y->GetMaterial())) << name;
        expectSameAmounts(*x, *y, name);
    }
    ASSERT_EQ(a.GetDependencyCount(), b.GetDependencyCount());
    for (int i = 0; i < a.GetDependencyCount(); ++i) {
        const auto x = a.GetDependency(i);
        const auto y = b.GetDependency(i);
        EXPECT_EQ(x->GetType(), y->GetType());
        EXPECT_EQ(RoundTripNameOf(x->GetPredecessor()), RoundTripNameOf(y->GetPredecessor()));
        EXPECT_EQ(RoundTripNameOf(x->GetSuccessor()), RoundTripNameOf(y->GetSuccessor()));
        EXPECT_EQ(x->GetMinDelay().GetTotalSeconds(), y->GetMinDelay().GetTotalSeconds()) << i;
        EXPECT_EQ(x->GetMaxDelay().GetTotalSeconds(), y->GetMaxDelay().GetTotalSeconds()) << i;
    }
    ASSERT_EQ(a.GetLocationIntersectionCount(), b.GetLocationIntersectionCount());
    for (int i = 0; i < a.GetLocationIntersectionCount(); ++i) {
        const auto x = a.GetLocationIntersection(i);
        const auto y = b.GetLocationIntersection(i);
        EXPECT_EQ(Utf8(x->GetName()), Utf8(y->GetName()));
        EXPECT_EQ(Utf8(x->GetFromLocation()->GetName()), Utf8(y->GetFromLocation()->GetName()));
        EXPECT_EQ(Utf8(x->GetToLocation()->GetName()), Utf8(y->GetToLocation()->GetName()));
        EXPECT_NEAR(x->GetFromStation(), y->GetFromStation(), 1e-6);
        EXPECT_NEAR(x->GetToStation(), y->GetToStation(), 1e-6);
        EXPECT_NEAR(x->GetDistance(), y->GetDistance(), 1e-6);
        EXPECT_EQ(x->IsBidirectional(), y->IsBidirectional());
    }
}

TEST(OstrelExchangeRoundTripTest, ThePlanReadsBackEqualFromTheFileAndThePackage)
{
    for (const auto& [formatId, fileName] : {std::pair{178, "plan.oxl"}, std::pair{179, "plan.oxlzip"}}) {
        SCOPED_TRACE(fileName);
        TempFolder folder;
        DexData original;
        BuildRoundTripPlan(original);
        const DexFormat format = RoundTripFormat(formatId);
        // Stops the test here on any other result, since the import below reads the file written
        // by this call.
        ASSERT_EQ(ExportData(&original, folder.Wide(fileName), &format, nullptr, &CreateOstrelXmlExporter), 42);

        DexData back;
        // Points the import at a subfolder of the temporary folder, which must be set before the
        // import runs.
        back.GetSettings().PackageFilesFolder = folder.Wide("files") + u'/';
        // Created after the export and before the import, so the messages checked are those of the
        // import.
        OstrelTestLogger logger;
        ASSERT_EQ(ImportData(&back, folder.Wide(fileName), &format, nullptr, &CreateOstrelXmlImporter), 42);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(logger.Texts().empty()) << logger.Texts().front();

        EXPECT_EQ(Utf8(back.GetJobInfo().Application), "Planner");
        EXPECT_EQ(Utf8(back.GetJobInfo().JobName), "Ring road");
        EXPECT_EQ(Utf8(back.GetJobInfo().Comment), "stage 2");
        EXPECT_EQ(Utf8(back.GetJobInfo().Surveyor), "Eve");
        ExpectSamePlan(original.GetManagement(), back.GetManagement());
    }
}

TEST(OstrelExchangeRoundTripTest, PackagesCarryCoordinateSystemFilesAndScanImages)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "src");
    // Only the entry names are checked later, so any short content will do.
    jov::test::WriteAll(folder.Path() / "src" / "zone.tbl", "table");
    jov::test::WriteAll(folder.Path() / "src" / "scan.jpg", "scan");
    DexData document;
    document.AddDataset(std::make_unique<DexDataset>(CJovStringW(u"one")));
    // The document now owns the dataset, so it is fetched back by index to be filled.
    DexDataset& dataset = *document.GetDataset(0);
    auto grid = boost::make_shared<cs_utils::DexGrid>(CJovStringW(u"Zone"));
    cs_utils::ProjectionTable table;
    table.DataFile.SetFileName(folder.Wide("src/zone.tbl"));
    grid->GetProjection().SetTable(table);
    dataset.GetCoordinateSystem().SetDefinition(cs_utils::DexCoordinateSystemInfo::csGrid, nullptr, grid);
    auto session = std::make_unique<DexScanningSession>();
    auto image = std::make_unique<DexImageOrientation>();
    // The image keeps its folder and its file name apart. Both are needed to find the file, but
    // only the name appears in the package entry.
    image->SetSourcePath(folder.Wide("src"));
    image->SetName(CJovStringW(u"scan.jpg"));
    // The image is filled before the move because the local pointer is empty afterwards. The same
    // holds for the session below.
    session->SetImageOrientation(std::move(image));
    dataset.AddScanningSession(std::move(session));

    const DexFormat format = RoundTripFormat(179);
    ASSERT_EQ(ExportData(&document, folder.Wide("job.oxlzip"), &format, nullptr, &CreateOstrelXmlExporter), 42);
    CUnZipArchive archive;
    ASSERT_TRUE(archive.Open(folder.Wide("job.oxlzip").GetString()));
    ASSERT_TRUE(archive.ReadEntries(false));
    std::vector<std::string> names;
    for (const auto& entry : archive.GetEntries())
        names.push_back(entry.storedName);
    // Both names and order count: the document comes first, then the projection table, then the
    // scan image. The inner document is named after the package, job.oxlzip giving job.oxl, and
    // its files go under that name with ".extdata" added.
    EXPECT_EQ(names, (std::vector<std::string>{"job.oxl", "job.oxl.extdata/CSRefID/TableProjection/zone.tbl",
                                               "job.oxl.extdata/scan.jpg"}));
    archive.Close();
    // Packed, not copied beside the package.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "job.oxl.extdata"));
}

} // namespace
} // namespace jov::ie::test
