/*
 * Checks how a project is turned into the exchange library's data and files. Most tests build a
 * project, construct an exporter and inspect its in-memory data, which is filled without any call
 * to Export. The others write files into a temporary folder and check the file name, the error
 * code or the content, the last by way of ReadOstrelBack, which loads the file with the library's
 * own importer. Records are traced from project to export through MakeOstrelGuid, by name or by
 * position. Where a test edits a project again, it constructs another exporter for the changed
 * state.
 */
#include "importexport/Exception.h"
#include "importexport/OstrelGuid.h"
#include "importexport/OstrelExchangeMessages.h"
#include "importexport/OstrelXmlExporter.h"
#include "importexport/UnitNames.h"

#include "HaulPlan.h"
#include "TempFolder.h"
#include "SampleProject.h"

#include "domain/Dependency.h"
#include "serialization/Color.h"
#include "utils/TemporaryDirectory.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPolyLine.h"
#include "ieUtils/IEImporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace hl::importexport {
namespace {

using domain::test::Document;
using domain::test::SampleProject;
using domain::test::SetByName;
using jov_text::CJovStringW;

std::string OstrelText(const CJovStringW& text)
{
    return jov::test::Utf8(text);
}

CJovStringW OstrelWide(const std::string& utf8)
{
    return CJovStringW(utf8.c_str(), jov::text_traits::cpUtf8);
}

// Reads an exported file back through the SDK's importer.
std::unique_ptr<jov::ie::DexData> ReadOstrelBack(const std::filesystem::path& path)
{
    auto data = std::make_unique<jov::ie::DexData>();
    const std::string extension = path.extension().string();
    if (extension == ".oxlzip") {
        // Packages get a "files" folder beside them for their contents. It must be set before
        // ImportData, which receives the settings as part of the data object.
        data->GetSettings().PackageFilesFolder = OstrelWide((path.parent_path() / "files").string() + "/");
    }
    const jov::ie::DexFormat* format
        = jov::ie::DexFormatsData::Instance()->FindFormatByExtension(OstrelWide(extension), true);
    // The function returns a value, so the ASSERT macros, which return nothing, cannot be used
    // here.
    EXPECT_NE(format, nullptr);
    const int result = jov::ie::ImportData(data.get(), OstrelWide(path.string()), format, nullptr,
        &jov::ie::CreateOstrelXmlImporter);
    // A result of 1 or more counts as success.
    EXPECT_GE(result, 1) << path;
    return data;
}

// Turns the outcome of an export into a code that can be compared. If nothing is thrown, the
// failure is recorded and UNKNOWN_OBJECT returned, a code none of the tests here expects.
// Exceptions of other types pass through to the test.
ExceptionCode OstrelExportCode(const OstrelXmlExporter& exporter, const std::string& path)
{
    try {
        exporter.Export(path);
    } catch (const Exception& e) {
        return e.GetCode();
    }
    ADD_FAILURE() << "no exception for " << path;
    return ExceptionCode::UNKNOWN_OBJECT;
}

TEST(OstrelXmlExport, UuidsTakeTheGuidLayout)
{
    const boost::uuids::uuid id = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc,
        0xdd, 0xee, 0xff}};
    const GUID guid = MakeOstrelGuid(id);
    // The first three GUID fields are integers of 4, 2 and 2 bytes stored low byte first, so 00 11
    // 22 33 becomes 33 22 11 00, 44 55 becomes 55 44 and 66 77 becomes 77 66. The last eight bytes
    // keep their order.
    const unsigned char expected[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc,
        0xdd, 0xee, 0xff};
    EXPECT_EQ(std::memcmp(&guid, expected, 16), 0);
}

TEST(OstrelXmlExport, AProjectWithoutLocationsHasOneEmptyDataset)
{
    Document document;
    const OstrelXmlExporter exporter(document.GetProject(), "Planner 1.0");
    // Even with nothing to export there is one dataset, so readers of the data can rely on index
    // 0.
    ASSERT_EQ(exporter.GetData().GetDatasetCount(), 1);
    EXPECT_TRUE(exporter.GetData().GetDataset(0)->GetName().IsEmpty());
    EXPECT_EQ(exporter.GetData().GetDataset(0)->GetObjectCount(), 0);
    EXPECT_EQ(OstrelText(exporter.GetData().GetJobInfo().Application), "Planner 1.0");
}

TEST(OstrelXmlExport, ALocationBecomesAnAreaAndAnAlignment)
{
    Document document;
    document.Edit("location", [&] {
        domain::Project& project = document.GetProject();
        auto* location = serialization::Create<domain::Location>(project.rootLocation());
        location->SetName("Ramp");
        location->GetProperty("polygon")->SetValue(std::any(
            domain::Location::Polygon {{0.0, 10.0}, {100.0, 10.0}, {100.0, 20.0}, {0.0, 20.0}}));
        // Each entry is a station followed by its point. Three entries give the two elements
        // expected below, and the stations from 0 to 120 give the length.
        location->GetProperty("centerline")->SetValue(std::any(
            domain::Location::Centerline {{0.0, {1.0, 2.0}}, {50.0, {51.0, 2.0}}, {120.0, {121.0, 2.0}}}));
    });
    const OstrelXmlExporter exporter(document.GetProject(), "");
    const jov::ie::DexManagement& management = exporter.GetData().GetManagement();
    ASSERT_EQ(management.GetLocationCount(), 1);
    const auto location = management.GetLocation(0);
    ASSERT_EQ(location->GetAreaCount(), 1);
    ASSERT_EQ(location->GetAlignmentCount(), 1);

    const jov::ie::DexArea* area = location->GetArea(0);
    EXPECT_EQ(OstrelText(area->GetName()), "Ramp");
    ASSERT_EQ(area->GetVertexCount(), 4);
    // The second corner, {100, 10} in the project, must come out as X 10 and Y 100.
    EXPECT_DOUBLE_EQ(area->GetVertex(1).X, 10.0) << "the project's y comes first";
    EXPECT_DOUBLE_EQ(area->GetVertex(1).Y, 100.0);

    const jov::ie::DexAlignment* alignment = location->GetAlignment(0);
    EXPECT_EQ(OstrelText(alignment->GetName()), "Ramp");
    EXPECT_DOUBLE_EQ(alignment->GetStartStation(), 0.0);
    EXPECT_DOUBLE_EQ(alignment->GetLength(), 120.0);
    const auto* horizontal = dynamic_cast<const jov::ie::DexHorizontalAlignment*>(alignment->GetHorizontalAlignment());
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(OstrelText(horizontal->GetName()), "Ramp");
    EXPECT_EQ(horizontal->GetElementCount(), 2);

    const jov::ie::DexDataset& dataset = *exporter.GetData().GetDataset(0);
    // The geometry is expected in the dataset as well as in the management records checked above.
    EXPECT_EQ(dataset.GetObjectCount(), 1);
    EXPECT_EQ(dataset.GetAlignmentCount(), 1);
}

TEST(OstrelXmlExport, MaterialsCarryUsageColourAndUnit)
{
    domain::test::HaulPlan plan;
    domain::Material* unused = nullptr;
    plan.GetDocument().Edit("materials", [&] {
        unused = serialization::Create<domain::Material>(static_cast<domain::Object*>(&plan.GetProject()));
        // Nothing refers to this material, yet it must still be exported, with usage 0.
        unused->SetName("Unused");
        plan.rock.SetProperty("color", serialization::Color(0xff102030));
    });
    const OstrelXmlExporter exporter(plan.GetProject(), "");
    const jov::ie::DexManagement& management = exporter.GetData().GetManagement();
    const struct {
        const domain::Material* material;
        std::int32_t usage;
    } cases[] = {{&plan.rock, 1}, {&plan.fill, 2}, {&plan.crusher, 0}, {unused, 0}};
    for (const auto& c : cases) {
        boost::shared_ptr<jov::ie::DexTaskMaterial> found;
        for (int i = 0; i < management.GetMaterialCount(); ++i) {
            // Matching by name keeps the test independent of the order in which materials are
            // exported.
            if (OstrelText(management.GetMaterial(i)->GetName()) == c.material->GetName()) {
                found = management.GetMaterial(i);
            }
        }
        ASSERT_TRUE(found) << c.material->GetName();
        EXPECT_EQ(found->GetUsage(), c.usage) << c.material->GetName();
        EXPECT_EQ(OstrelText(found->GetUnit()), c.material->unit());
    }
    for (int i = 0; i < management.GetMaterialCount(); ++i) {
        if (OstrelText(management.GetMaterial(i)->GetName()) == plan.rock.GetName()) {
            // The top byte ff is dropped and the other three change places: 0x102030 becomes
            // 0x302010, with 0x10 (16) in the lowest byte. The loop above has already established
            // that the rock material is present, so this check does run.
            EXPECT_EQ(management.GetMaterial(i)->GetColor(), 48 * 65536 + 32 * 256 + 16);
        }
    }
}

TEST(OstrelXmlExport, TasksCarryStatusAmountsConstraintsAndLinks)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    domain::Project& project = document->GetProject();
    const struct {
        double completion;
        // Partly done gives 1, complete gives 3 and not begun gives 0. The case with 0.0 comes
        // last and leaves the task at that completion for the rest of the test.
        std::int32_t status;
    } statuses[] = {{0.5, 1}, {1.0, 3}, {0.0, 0}};
    for (const auto& c : statuses) {
        // A failed ASSERT inside a lambda leaves only the lambda, not the test.
        document->Edit("completion", [&] { ASSERT_TRUE(SetByName(*sample.cutTask, "completion", c.completion)); });
        const OstrelXmlExporter exporter(project, "");
        EXPECT_EQ(exporter.GetData().GetManagement().GetTask(0)->GetStatus(), c.status) << c.completion;
    }

    document->Edit("amounts and links", [&] {
        domain::Task::Intervals intervals;
        // The values are amounts per unit of length: 100 x 2.5 gives the 250 expected below, and
        // 50 x 4 gives 200. Right-open bounds let the two intervals meet at station 100 without
        // overlapping.
        intervals.add({boost::icl::interval<double>::right_open(0.0, 100.0), 2.5});
        intervals.add({boost::icl::interval<double>::right_open(100.0, 150.0), 4.0});
        sample.cutTask->GetProperty("intervals")->SetValue(std::any(intervals));
        serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
            domain::DependencyType::FinishStart, date::TimeDuration::FromMinutes(2.0), true, true);
        ASSERT_TRUE(SetByName(*sample.fillTask, "constraintType", domain::Task::ConstraintType::MUST_START_ON));
        ASSERT_TRUE(SetByName(*sample.fillTask, "constraintDate", date::Date(2024, 6, 3, 7)));
    });
    {
        // The block ends the life of this exporter and lets its names be used again after the next
        // edit.
        const OstrelXmlExporter exporter(project, "");
        const jov::ie::DexManagement& management = exporter.GetData().GetManagement();
        const auto cut = management.GetTask(0);
        ASSERT_EQ(cut->GetAmountCount(), 2);
        EXPECT_DOUBLE_EQ(cut->GetAmount(0).StartStation, 0.0);
        EXPECT_DOUBLE_EQ(cut->GetAmount(0).EndStation, 100.0);
        EXPECT_DOUBLE_EQ(cut->GetAmount(0).Amount, 250.0);
        EXPECT_DOUBLE_EQ(cut->GetAmount(1).Amount, 200.0);
        // Compares the record itself: the task must point to the entry in the material list, not
        // to a copy. The link's two ends are checked in the same way below.
        EXPECT_EQ(cut->GetMaterial(), management.GetMaterial(0));
        // The cut task has no constraint set here and exports -1, while MUST_START_ON on the fill
        // task exports 2.
        EXPECT_EQ(cut->GetConstraintType(), -1);

        const auto fill = management.GetTask(1);
        EXPECT_EQ(fill->GetConstraintType(), 2);
        CTime date;
        ASSERT_TRUE(fill->GetConstraintDate(date));
        // Compared as absolute seconds, so a shift by a time zone would show up.
        EXPECT_EQ(date.GetTime(), date::Date(2024, 6, 3, 7).GetAbsoluteSeconds());

        ASSERT_EQ(management.GetDependencyCount(), 1);
        const auto link = management.GetDependency(0);
        EXPECT_EQ(link->GetType(), 1);
        // The two minutes of the link appear as the minimum delay, and the maximum stays at 0.
        EXPECT_EQ(link->GetMinDelay().GetTotalSeconds(), 120);
        EXPECT_EQ(link->GetMaxDelay().GetTotalSeconds(), 0);
        EXPECT_EQ(link->GetPredecessor(), cut);
        EXPECT_EQ(link->GetSuccessor(), fill);
    }
    document->Edit("max", [&] {
        domain::Dependency* link = sample.cutTask->successors().front();
        ASSERT_TRUE(SetByName(*link, "hard", false));
        // With "min" off, the same 120 seconds must move to the maximum delay and leave the
        // minimum at 0.
        ASSERT_TRUE(SetByName(*link, "min", false));
    });
    const OstrelXmlExporter exporter(project, "");
    const auto link = exporter.GetData().GetManagement().GetDependency(0);
    EXPECT_EQ(link->GetMaxDelay().GetTotalSeconds(), 120);
    EXPECT_EQ(link->GetMinDelay().GetTotalSeconds(), 0);
}

TEST(OstrelXmlExport, TheLengthUnitNamesTheDistanceUnitCode)
{
    const struct {
        const char* unit;
        std::int32_t code;
    } cases[] = {{"us-ft", 1}, {"ft", 2}, {"m", 0}, {"furlong", 0}, {"km", 12}};
    for (const auto& c : cases) {
        // A new document for each case keeps the unit of the previous one from carrying over.
        Document document;
        document.Edit("unit", [&] { ASSERT_TRUE(SetByName(document.GetProject(), "lengthUnit", std::string(c.unit))); });
        const OstrelXmlExporter exporter(document.GetProject(), "");
        EXPECT_EQ(exporter.GetData().GetJobInfo().DistanceUnits, c.code) << c.unit;
    }
    // Unit names are UTF-8, so this one-letter name takes two bytes.
    EXPECT_EQ(UnitName(17), "\xc3\x85");
    EXPECT_EQ(UnitName(27), "N/A");
    EXPECT_EQ(UnitCode("pc", -1), 26);
}

TEST(OstrelXmlExport, TheExtensionChoosesTheFormat)
{
    auto document = domain::test::MakeSampleDocument();
    const OstrelXmlExporter exporter(document->GetProject(), "");
    utils::TemporaryDirectory folder;
    // The extension is matched without regard to case, and the file keeps the spelling it was
    // given.
    EXPECT_NO_THROW(exporter.Export((folder.GetPath() / "plan.OXL").string()));
    EXPECT_TRUE(std::filesystem::exists(folder.GetPath() / "plan.OXL"));

    // The first default extension of another registered kind of file.
    const jov::ie::DexFormat* other = nullptr;
    for (const char* extension : {".dxf", ".csv", ".txt", ".xml"}) {
        // Which extensions are registered is up to the library, so the first one found is used. A
        // known format of the wrong kind gives EXPORT_ERROR, unlike the unknown extensions below.
        other = jov::ie::DexFormatsData::Instance()->FindFormatByExtension(OstrelWide(extension), true);
        if (other != nullptr) {
            EXPECT_EQ(OstrelExportCode(exporter, (folder.GetPath() / (std::string("plan") + extension)).string()),
                ExceptionCode::EXPORT_ERROR)
                << extension;
            break;
        }
    }
    // Without this check the loop could find nothing and pass without testing anything.
    EXPECT_NE(other, nullptr) << "no other registered format found";
    // No extension, an unregistered one, and one that belongs only to the folder. The last folder
    // does not exist, yet the code is still UNKNOWN_FORMAT, so the format must be settled before
    // the file is created.
    for (const char* name : {"plan", "plan.nothing", "folder.oxl/plan"}) {
        EXPECT_EQ(OstrelExportCode(exporter, (folder.GetPath() / name).string()), ExceptionCode::UNKNOWN_FORMAT)
            << name;
    }
}

TEST(OstrelXmlExport, AnOutputThatCannotBeCreatedFailsNamingIt)
{
    auto document = domain::test::MakeSampleDocument();
    const OstrelXmlExporter exporter(document->GetProject(), "");
    utils::TemporaryDirectory folder;
    // The "missing" folder is deliberately not created, so the extension is valid and only opening
    // the file can fail.
    const std::string path = (folder.GetPath() / "missing" / "plan.oxl").string();
    try {
        exporter.Export(path);
        ADD_FAILURE() << "exported into a missing folder";
    } catch (const Exception& failed) {
        EXPECT_EQ(failed.GetCode(), ExceptionCode::EXPORT_ERROR);
        // Comparing the whole list also requires that this is the only message and that it repeats
        // the path as it was passed.
        EXPECT_EQ(GetOstrelMessages(failed), std::vector<std::string>{"Error: The file " + path + " cannot be created"});
    }
}

TEST(OstrelXmlExport, AUtf8PathIsWrittenUnderThatName)
{
    auto document = domain::test::MakeSampleDocument();
    utils::TemporaryDirectory folder;
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would become part of it.
    OstrelXmlExporter(document->GetProject(), "").Export((folder.GetPath() / "Stra\xc3\x9f" "e.oxl").string());
    // A path built from char8_t text is read as UTF-8 whatever the system's narrow encoding, so
    // this looks for the real name and not a garbled one.
    EXPECT_TRUE(std::filesystem::exists(folder.GetPath() / std::filesystem::path(std::u8string(u8"Straße.oxl"))));
}

TEST(OstrelXmlExport, TheExportReadsBackThroughTheExchangeImporter)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("network", [&] {
        domain::test::AddSampleNetwork(sample);
        serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
            domain::DependencyType::StartStart, date::TimeDuration::FromHours(3.0), true, true);
    });
    // One exporter writes both files, so the second pass also shows that Export can be called
    // again on the same data.
    const OstrelXmlExporter exporter(document->GetProject(), "Planner 1.0");
    const jov::ie::DexManagement& original = exporter.GetData().GetManagement();
    for (const char* name : {"plan.oxl", "plan.oxlzip"}) {
        utils::TemporaryDirectory folder;
        exporter.Export((folder.GetPath() / name).string());
        const auto back = ReadOstrelBack(folder.GetPath() / name);
        const jov::ie::DexManagement& read = back->GetManagement();
        // The counts are asserted first because the checks below index into these lists.
        ASSERT_EQ(read.GetLocationCount(), original.GetLocationCount()) << name;
        ASSERT_EQ(read.GetMaterialCount(), original.GetMaterialCount()) << name;
        ASSERT_EQ(read.GetTaskCount(), original.GetTaskCount()) << name;
        ASSERT_EQ(read.GetDependencyCount(), 1) << name;
        ASSERT_EQ(read.GetLocationIntersectionCount(), original.GetLocationIntersectionCount()) << name;
        // A fixed number, since comparing with the original alone would also pass if both were
        // empty.
        EXPECT_EQ(read.GetLocationIntersectionCount(), 2);

        // The GUID is computed from the project's own object id, so finding the record shows that
        // the identity survived the file.
        const auto road = read.FindLocationByGuid(MakeOstrelGuid(sample.road->GetObjectId()));
        ASSERT_TRUE(road) << name;
        EXPECT_EQ(OstrelText(road->GetName()), "Road");
        const auto cut = read.FindTaskByGuid(MakeOstrelGuid(sample.cutTask->GetObjectId()));
        ASSERT_TRUE(cut) << name;
        EXPECT_EQ(OstrelText(cut->GetName()), "Cut");
        ASSERT_EQ(cut->GetAmountCount(), 1);
        EXPECT_DOUBLE_EQ(cut->GetAmount(0).Amount, 5000.0);
        ASSERT_TRUE(cut->GetLocation());
        EXPECT_EQ(OstrelText(cut->GetLocation()->GetName()), "Section A");
        ASSERT_TRUE(cut->GetMaterial());
        EXPECT_EQ(OstrelText(cut->GetMaterial()->GetName()), sample.rock->GetName());
        const auto link = read.GetDependency(0);
        // StartStart is 3 in the exchange data, where FinishStart was 1 in the test of links
        // above.
        EXPECT_EQ(link->GetType(), 3);
        EXPECT_EQ(link->GetMinDelay().GetTotalSeconds(), 3 * 3600);
        // After reading, the link must lead to the very task record that the GUID search returned.
        EXPECT_EQ(link->GetPredecessor(), cut);
        const auto intersection = read.GetLocationIntersection(0);
        EXPECT_EQ(OstrelText(intersection->GetFromLocation()->GetName()), "Road");
        EXPECT_DOUBLE_EQ(intersection->GetFromStation(), 400.0);
        EXPECT_DOUBLE_EQ(intersection->GetDistance(), 5.0);
        EXPECT_TRUE(intersection->IsBidirectional());
    }
}

TEST(OstrelXmlExport, RecordsWithoutANameAreNotReferredTo)
{
    SampleProject sample;
    auto document = domain::test::MakeSampleDocument(&sample);
    document->Edit("nameless", [&] {
        domain::test::AddSampleNetwork(sample);
        // Clearing the name is not enough, because the autoname function could supply another. It
        // therefore returns an empty string for section A and the usual name for all other
        // objects, and it is installed before the name is cleared.
        document->GetProject().SetAutonameFunction([&](domain::Object& object) {
            return &object == sample.sectionA ? std::string() : domain::test::MakeAutoname(object);
        });
        sample.sectionA->SetName("");
    });
    const OstrelXmlExporter exporter(document->GetProject(), "");
    const jov::ie::DexManagement& management = exporter.GetData().GetManagement();
    EXPECT_EQ(management.GetLocationCount(), 3) << "section A is left out";
    const auto cut = management.FindTaskByGuid(MakeOstrelGuid(sample.cutTask->GetObjectId()));
    ASSERT_TRUE(cut);
    // The task itself is still exported and only loses its reference to the location that was left
    // out.
    EXPECT_FALSE(cut->GetLocation());
    // Of the two intersections in the sample network, the one that starts at section A goes with
    // it, as it would have no location to name.
    EXPECT_EQ(management.GetLocationIntersectionCount(), 1) << "the intersection from section A is left out";

    utils::TemporaryDirectory folder;
    exporter.Export((folder.GetPath() / "plan.oxl").string());
    const auto back = ReadOstrelBack(folder.GetPath() / "plan.oxl");
    // The file must also load without the dropped location, and with no task lost on the way.
    EXPECT_EQ(back->GetManagement().GetTaskCount(), management.GetTaskCount());
    EXPECT_EQ(back->GetManagement().GetLocationCount(), 3);
}

} // namespace
} // namespace hl::importexport
