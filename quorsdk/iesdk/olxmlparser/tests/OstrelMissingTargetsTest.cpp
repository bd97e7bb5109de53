// Records whose references have no target: what the writer writes for them
// its reader reads back, and files of older writers, which wrote the
// reference element empty, read with a warning naming the element.

#include "OstrelWriterTestSupport.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "importer/OstrelXmlImporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "TempFolder.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEBimData.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObjects.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace jov::ie {
namespace {

using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::WriteAll;
using test::Wide;

// The program's own format row, with the features it exports and imports by.
const DexFormat& MissingTargetsFormat()
{
    const DexFormat* format = DexFormatsData::Instance()->FindFormatByExtension(Wide(".oxl"), true);
    // The lookup gives a null pointer when no row matches. Throwing here makes the calling test
    // fail with a clear message instead of dereferencing null.
    if (!format)
        throw std::runtime_error("no format row for .oxl");
    return *format;
}

// Only the name and the north value differ between the stations of these tests. A name is needed
// because the tests recognise the objects by it after reading.
DexStation MissingTargetsStation(const char* name, double north)
{
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station.SetName(Wide(name));
    station.X = north;
    station.Y = 5;
    station.Z = 1;
    station.SetCoordinateKind(4);
    // FlagManual is a bit position, so it is shifted into a mask before it is set.
    station.SetPointFlags(1 << DexStation::FlagManual);
    return station;
}

// A full round trip through a file: the missing references must not appear in the text, and
// reading it must produce no message. The names, the rotation and the object count show that
// leaving out a reference does not cost the record that had it.
TEST(OstrelMissingTargetsTest, AProjectWithoutRootAndAnInsertWithoutBlockReadBackWithoutAWord)
{
    TempFolder folder;
    DexData original;
    original.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
    auto project = boost::make_shared<DexBimProject>();
    project->SetName(Wide("Shed"));
    original.GetBimProjects().AddProject(project);
    auto insert = std::make_unique<DexBlockInsert>();
    insert->SetStation(MissingTargetsStation("Lone", 10));
    insert->SetRotation(30);
    // AddObject is given a named pointer of the base type, so the insert is moved into one first.
    // Its station and rotation are set before that, as insert is null after the move. The same
    // variable carries the point further down.
    std::unique_ptr<DexObject> owned(std::move(insert));
    original.GetDataset(0)->AddObject(owned);
    // A second object after the insert shows that reading goes on properly once the insert without
    // a block is done.
    auto point = std::make_unique<DexDesignPoint>();
    point->SetStation(MissingTargetsStation("After", 20));
    owned = std::move(point);
    original.GetDataset(0)->AddObject(owned);

    const DexFormat& format = MissingTargetsFormat();
    ASSERT_EQ(ExportData(&original, folder.Wide("job.oxl"), &format, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    const std::string written = ReadAll(folder.Path() / "job.oxl");
    // The search leaves the tag open, so it finds the element with or without an idRef. For the
    // block two complete tags are searched instead, because "<jov:Block" alone would also match
    // jov:BlockInsert, which has to be in the file.
    EXPECT_EQ(written.find("<jov:RootElementRef"), std::string::npos);
    EXPECT_EQ(written.find("<jov:Block/>"), std::string::npos);
    EXPECT_EQ(written.find("<jov:Block>"), std::string::npos);

    DexData back;
    test::OstrelTestLogger logger;
    ASSERT_EQ(ImportData(&back, folder.Wide("job.oxl"), &format, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
    ASSERT_EQ(back.GetBimProjects().GetProjectCount(), 1);
    EXPECT_EQ(test::Utf8(back.GetBimProjects().GetProject(0)->GetName()), "Shed");
    EXPECT_FALSE(back.GetBimProjects().GetProject(0)->GetRootElement());
    ASSERT_EQ(back.GetDatasetCount(), 1);
    ASSERT_EQ(back.GetDataset(0)->GetObjectCount(), 2);
    // The cast checks that the object came back as an insert and not as some other kind. The
    // checks after it need the pointer, hence the assertion.
    auto* readInsert = dynamic_cast<DexBlockInsert*>(back.GetDataset(0)->GetObject(0));
    ASSERT_NE(readInsert, nullptr);
    EXPECT_EQ(test::Utf8(readInsert->GetStation().GetName()), "Lone");
    EXPECT_NEAR(readInsert->GetRotation(), 30, 1e-9);
    EXPECT_FALSE(readInsert->GetBlockDefinition());
    EXPECT_EQ(test::Utf8(back.GetDataset(0)->GetObject(1)->GetName()), "After");
}

TEST(OstrelMissingTargetsTest, ACodeWithoutLibraryEntryIsLeftOutWithAWarningAndItsPointReadsBack)
{
    TempFolder folder;
    DexData original;
    original.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
    auto point = std::make_unique<DexDesignPoint>();
    point->SetStation(MissingTargetsStation("Coded", 10));
    // The null pointer stands for the missing library entry: the point has a code, but nothing the
    // code could refer to.
    point->AddCodeValues(std::make_unique<DexCodeValues>(nullptr));
    std::unique_ptr<DexObject> owned(std::move(point));
    original.GetDataset(0)->AddObject(owned);

    const DexFormat& format = MissingTargetsFormat();
    std::vector<std::string> written;
    {
        // The braces end this logger before the one for the import is created, so the warning of
        // the export and the messages of the import are judged separately. The texts are copied
        // out because they are needed after the block.
        test::OstrelTestLogger logger;
        ASSERT_EQ(ExportData(&original, folder.Wide("job.oxl"), &format, nullptr, &CreateOstrelXmlExporter),
                  result_code::Success);
        written = logger.Texts();
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written.front().find("Code without a code description left out"), std::string::npos) << written.front();
    // The open search text matches any element whose name begins with jov:Code, so neither the
    // code nor another element of such a name may be written.
    EXPECT_EQ(ReadAll(folder.Path() / "job.oxl").find("<jov:Code"), std::string::npos);

    DexData back;
    test::OstrelTestLogger logger;
    ASSERT_EQ(ImportData(&back, folder.Wide("job.oxl"), &format, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    // The warning belongs to the export alone. The file no longer mentions the code, so the import
    // has nothing to report and the point comes back under its name.
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
    ASSERT_EQ(back.GetDatasetCount(), 1);
    ASSERT_EQ(back.GetDataset(0)->GetObjectCount(), 1);
    EXPECT_EQ(test::Utf8(back.GetDataset(0)->GetObject(0)->GetName()), "Coded");
}

TEST(OstrelMissingTargetsTest, EmptyReferencesOfOlderFilesAreSkippedWithAWarning)
{
    TempFolder folder;
    WriteAll(folder.Path() / "old.oxl",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jov:OLXML>\n"
             "<jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>local</jov:TypeCS>"
             "</jov:CoordSystemInfo></jov:CoordSystems>\n"
             "<jov:PlanEntities>\n"
             "<jov:BlockInsert id=\"INS1\" csIdRef=\"COS1\"><jov:Block/><jov:Station id=\"STA1\"><jov:Name>Lone"
             "</jov:Name><jov:Position><jov:NEH><jov:North>1</jov:North><jov:East>2</jov:East></jov:NEH>"
             "</jov:Position><jov:PointFlags>manual</jov:PointFlags></jov:Station></jov:BlockInsert>\n"
             "</jov:PlanEntities>\n"
             "<jov:BIMProjects><jov:BIMProject id=\"BMP1\"><jov:Name>Shed</jov:Name><jov:BIMProjectData>"
             "<jov:BIMElements></jov:BIMElements>\n<jov:RootElementRef/></jov:BIMProjectData></jov:BIMProject>"
             "</jov:BIMProjects>\n</jov:OLXML>\n");
    const DexFormat& format = MissingTargetsFormat();
    DexData back;
    test::OstrelTestLogger logger;
    // A skipped reference is a warning and not an error, so the result stays Success. The project
    // and the insert are both kept, only without their targets.
    EXPECT_EQ(ImportData(&back, folder.Wide("old.oxl"), &format, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    EXPECT_EQ(logger.Texts(), (std::vector<std::string>{"Reference jov:Block without idRef skipped (line: 5)",
                                                        "Reference jov:RootElementRef without idRef skipped (line: 8)"}));
    ASSERT_EQ(back.GetBimProjects().GetProjectCount(), 1);
    ASSERT_EQ(back.GetDatasetCount(), 1);
    EXPECT_EQ(back.GetDataset(0)->GetObjectCount(), 1);
}

TEST(OstrelMissingTargetsTest, AReferenceToAnIdThatIsNeverDefinedIsNamed)
{
    TempFolder folder;
    // The reference is well formed, but no block BLK7 is defined anywhere in the file. In contrast
    // to an empty reference, the message can therefore name the id that was looked for.
    WriteAll(folder.Path() / "dangling.oxl",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jov:OLXML>\n"
             "<jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>local</jov:TypeCS>"
             "</jov:CoordSystemInfo></jov:CoordSystems>\n"
             "<jov:PlanEntities>\n"
             "<jov:BlockInsert id=\"INS1\" csIdRef=\"COS1\"><jov:Block idRef=\"BLK7\"/><jov:Station id=\"STA1\">"
             "<jov:Name>Lone</jov:Name><jov:Position><jov:NEH><jov:North>1</jov:North><jov:East>2</jov:East>"
             "</jov:NEH></jov:Position><jov:PointFlags>manual</jov:PointFlags></jov:Station></jov:BlockInsert>\n"
             "</jov:PlanEntities>\n</jov:OLXML>\n");
    const DexFormat& format = MissingTargetsFormat();
    DexData back;
    test::OstrelTestLogger logger;
    EXPECT_EQ(ImportData(&back, folder.Wide("dangling.oxl"), &format, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    EXPECT_EQ(logger.Texts(),
              std::vector<std::string>{"Block insert Lone: block BLK7 not found, the insert has no block (line: 5)"});
    ASSERT_EQ(back.GetDatasetCount(), 1);
    EXPECT_EQ(back.GetDataset(0)->GetObjectCount(), 1);
}

// The project's references are read while the document streams: a bad id
// there costs the reference, and the rest of the document is read.
TEST(OstrelMissingTargetsTest, AMalformedIdInABimProjectCostsThatReference)
{
    TempFolder folder;
    WriteAll(folder.Path() / "bim.oxl",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jov:OLXML>\n"
             "<jov:BIMProjects><jov:BIMProject id=\"BMP1\"><jov:BIMProjectName>Shed</jov:BIMProjectName>"
             "<jov:BIMProjectData><jov:BIMElements></jov:BIMElements>\n<jov:RootElementRef idRef=\"BMEx\"/>"
             "</jov:BIMProjectData></jov:BIMProject></jov:BIMProjects>\n"
             "<jov:Management><jov:Locations><jov:Location id=\"TLO1\"><jov:Name>After</jov:Name></jov:Location>"
             "</jov:Locations></jov:Management>\n</jov:OLXML>\n");
    const DexFormat& format = MissingTargetsFormat();
    DexData back;
    test::OstrelTestLogger logger;
    // A malformed id counts as an error, so the result is DoneWithErrors, whereas an empty
    // reference or an unknown id leaves it at Success.
    EXPECT_EQ(ImportData(&back, folder.Wide("bim.oxl"), &format, nullptr, &CreateOstrelXmlImporter),
              result_code::DoneWithErrors);
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{"BIM project Shed: jov:RootElementRef has an invalid id (BMEx) "
                                                       "and is left out (line: 4)"});
    ASSERT_EQ(back.GetBimProjects().GetProjectCount(), 1);
    EXPECT_FALSE(back.GetBimProjects().GetProject(0)->GetRootElement());
    // The location stands after the bad reference, so its presence proves that the import did not
    // stop there.
    ASSERT_EQ(back.GetManagement().GetLocationCount(), 1);
}

} // namespace
} // namespace jov::ie
