// Every document the importer refuses, and every output the exporter cannot
// write, leaves a message in the event collector that names the file and,
// for XML that is not well formed, the line.

#include "OstrelWriterTestSupport.h"

#include "exporter/OstrelXmlZipExporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "TempFolder.h"
#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEObjects.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace jov::ie {
namespace {

using jov::test::TempFolder;
using jov::test::WriteAll;
using jov_text::CJovStringW;
using test::Wide;

// Looks up the format by its extension, dot included. A missing row throws, because a reference
// cannot stand for "not found"; the exception fails the test with the extension in its text.
const DexFormat& RefusalsFormat(const char* extension)
{
    const DexFormat* format = DexFormatsData::Instance()->FindFormatByExtension(Wide(extension), true);
    if (!format)
        throw std::runtime_error(std::string("no format row for ") + extension);
    return *format;
}

// Each document is refused with FatalDocumentError and exactly one message, which is compared as a
// whole: path, reason and line.
TEST(OstrelRefusalsTest, ARefusedDocumentIsNamedWithTheReasonAndTheLine)
{
    const struct {
        const char* what;
        std::string content;
        const char* expected; // after the file's path
    } cases[] = {
        {"another root", "<html><body/></html>",
         " is no exchange document: its root element is html, not jov:OLXML (line: 1)"},
        {"not well formed", "<jov:OLXML>\n<jov:Units>\n</jov:OLXML>\n",
         " is not well-formed XML: mismatched tag (line: 3)"},
        {"empty", "", " could not be read: no root element (line: 0)"},
        {"invalid UTF-8", "<jov:OLXML>\n<jov:ProjectInfo><jov:Name>\xff\xfe</jov:Name></jov:ProjectInfo></jov:OLXML>",
         " is not well-formed XML: not well-formed (invalid token) (line: 2)"},
        {"a control character", "<jov:OLXML>\n\n<jov:ProjectInfo><jov:Name>&#1;</jov:Name></jov:ProjectInfo></jov:OLXML>",
         " is not well-formed XML: reference to invalid character number (line: 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteAll(folder.Path() / "job.oxl", c.content);
        DexData data;
        test::OstrelTestLogger logger;
        EXPECT_EQ(ImportData(&data, folder.Wide("job.oxl"), &RefusalsFormat(".oxl"), nullptr,
                             &CreateOstrelXmlImporter),
                  result_code::FatalDocumentError);
        // An assertion that ends the test, because the checks below index the first message.
        ASSERT_EQ(logger.Messages().size(), 1u);
        EXPECT_EQ(logger.Messages()[0].first, DexEventCollector::SeverityError);
        EXPECT_EQ(logger.Messages()[0].second, test::Utf8(folder.Wide("job.oxl")) + c.expected);
    }
}

// Here only a negative result and the file's name in the last message are required, so the wording
// and the exact code may change without breaking the test.
TEST(OstrelRefusalsTest, AMissingFileAndAPackageThatIsNoArchiveAreNamed)
{
    TempFolder folder;
    test::OstrelTestLogger logger;
    DexData data;
    EXPECT_LT(ImportData(&data, folder.Wide("gone.oxl"), &RefusalsFormat(".oxl"), nullptr, &CreateOstrelXmlImporter),
              0);
    // Guards the call of back, which is undefined on an empty vector.
    ASSERT_FALSE(logger.Texts().empty());
    EXPECT_NE(logger.Texts().back().find(test::Utf8(folder.Wide("gone.oxl"))), std::string::npos)
        << logger.Texts().back();

    // Without this the message about the missing file would remain and could satisfy the check
    // that there is a message at all.
    logger.Clear();
    // Plain text under the package extension. The same importer factory is passed as for the bare
    // document, with the format row of the other extension.
    WriteAll(folder.Path() / "job.oxlzip", "no archive");
    DexData packed;
    EXPECT_LT(ImportData(&packed, folder.Wide("job.oxlzip"), &RefusalsFormat(".oxlzip"), nullptr,
                         &CreateOstrelXmlImporter),
              0);
    ASSERT_FALSE(logger.Texts().empty());
    EXPECT_NE(logger.Texts().back().find("job.oxlzip"), std::string::npos) << logger.Texts().back();
}

TEST(OstrelRefusalsTest, AnOutputThatCannotBeCreatedIsNamed)
{
    for (const char* name : {"no/such/folder/job.oxl", "no/such/folder/job.oxlzip"}) {
        SCOPED_TRACE(name);
        // The folder itself exists, but the levels below it named in the path do not, so the
        // output file cannot be created.
        TempFolder folder;
        DexData data;
        data.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
        test::OstrelTestLogger logger;
        // Cuts from the last dot on: "no/such/folder/job.oxlzip" gives ".oxlzip".
        const std::string extension = std::string(name).substr(std::string(name).rfind('.'));
        EXPECT_LT(ExportData(&data, folder.Wide(name), &RefusalsFormat(extension.c_str()), nullptr,
                             &CreateOstrelXmlExporter),
                  0);
        ASSERT_EQ(logger.Messages().size(), 1u);
        EXPECT_EQ(logger.Messages()[0].first, DexEventCollector::SeverityError);
        EXPECT_NE(logger.Messages()[0].second.find(test::Utf8(folder.Wide(name))), std::string::npos)
            << logger.Messages()[0].second;
    }
}

// XML 1.0 cannot carry them: the name is written without them, and says so.
TEST(OstrelRefusalsTest, ControlCharactersInANameAreLeftOutWithAWarning)
{
    TempFolder folder;
    DexData data;
    data.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
    auto point = std::make_unique<DexDesignPoint>();
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    // U+0001 is not a legal XML 1.0 character, but the tab is. The name is therefore expected as
    // AB, tab, C both in the warning and after reading it back.
    station.SetName(CJovStringW(u"A\u0001B\tC"));
    // FlagManual is the number of a bit, not a mask, hence the shift.
    station.SetPointFlags(1 << DexStation::FlagManual);
    point->SetStation(station);
    // AddObject takes a reference to a pointer of the base type, so the point first moves into a
    // named variable of exactly that type.
    std::unique_ptr<DexObject> owned(std::move(point));
    data.GetDataset(0)->AddObject(owned);
    test::OstrelTestLogger logger;
    // Dropping characters is only a warning: the export still reports success.
    ASSERT_EQ(ExportData(&data, folder.Wide("job.oxl"), &RefusalsFormat(".oxl"), nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{
                                  "Control characters cannot be written and are left out of jov:Name \"AB\tC\""});
    DexData back;
    ASSERT_EQ(ImportData(&back, folder.Wide("job.oxl"), &RefusalsFormat(".oxl"), nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    EXPECT_EQ(test::Utf8(back.GetDataset(0)->GetObject(0)->GetName()), "AB\tC");
}

// The triangulator's reason reaches the collector; nothing is printed.
TEST(OstrelRefusalsTest, ASurfaceThatCannotBeTriangulatedIsNamedWithoutPrinting)
{
    TempFolder folder;
    // The surface has a single position, 1 2 3, too few for a triangle. Its coordinate system is
    // defined earlier in the document under the id that the surface refers to.
    WriteAll(folder.Path() / "job.oxl",
             "<jov:OLXML><jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>local</jov:TypeCS>"
             "</jov:CoordSystemInfo></jov:CoordSystems><jov:Surfaces><jov:Surface id=\"SUR1\" csIdRef=\"COS1\">"
             "<jov:Name>Ground</jov:Name><jov:Positions count=\"1\">1 2 3</jov:Positions></jov:Surface>"
             "</jov:Surfaces></jov:OLXML>");
    DexData data;
    test::OstrelTestLogger logger;
    testing::internal::CaptureStdout();
    // The result is stored and checked only after the capture has ended. A failure reported in
    // between would go to the captured output and make the next comparison fail as well.
    const int result =
        ImportData(&data, folder.Wide("job.oxl"), &RefusalsFormat(".oxl"), nullptr, &CreateOstrelXmlImporter);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result, result_code::TriangulationFailed);
    // The triangulator's text is passed on unchanged, including its double space after "Error:".
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{"Surface Ground could not be triangulated: Error:  Input must "
                                                       "have at least three input vertices."});
}

} // namespace
} // namespace jov::ie
