/*
 * Exports small in-memory documents to files in a temporary folder and checks what ends up on
 * disk. Most tests fill a DexData, run it through ExportExchange, which hands ExportData a format
 * and the exporter factory, and then flatten the written XML with OutlineOf into a list of
 * elements that is queried by depth or by name. Tests that care about identifiers also parse the
 * text into an OstrelIdCensus and require that references resolve. A few tests skip the full run
 * and call the exporter's own methods, to count its steps or to ask for session ids. Result 42 is
 * what a successful export returns in these tests, while failures are compared with named result
 * codes.
 */
#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "exporter/OstrelXmlExporter.h"
#include "exporter/OstrelXmlZipExporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/UnzipArchive.h"

#include <boost/make_shared.hpp>
#include <expat.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace jov::ie::test {
namespace {

using jov_text::CJovStringW;
using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::Utf8;

// The element names of a document with their depth below the root, and
// each element's attributes.
struct ExportedElement {
    // The root element has depth 0, so the sections directly inside it are found at depth 1.
    int depth = 0;
    std::string name;
    std::map<std::string, std::string> attributes;
};

// Serves as the user data of the expat callbacks. Elements are appended at their start tags, so
// the list is in document order and a parent comes before its children.
struct ExportedOutline {
    std::vector<ExportedElement> elements;
    // Depth of the innermost open element. It starts at -1 because the start callback increments
    // before it stores, which gives the root 0; after a balanced document it is back at -1.
    int depth = -1;
};

// Expat hands over the attributes as one flat array of name, value, name, value, closed by a null
// pointer, so the loop steps by two and tests only the name positions.
void XMLCALL ExportedOutlineStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* outline = static_cast<ExportedOutline*>(data);
    ExportedElement element;
    // Incremented first and then stored: with the root open at 0, its first child gets 1. The end
    // callback takes the step back, so the next sibling gets 1 as well.
    element.depth = ++outline->depth;
    element.name = name;
    for (int i = 0; attributes[i] != nullptr; i += 2)
        element.attributes[attributes[i]] = attributes[i + 1];
    outline->elements.push_back(element);
}

// Must undo exactly the increment of ExportedOutlineStart, otherwise siblings would drift to ever
// greater depths and the depth 1 queries would miss sections.
void XMLCALL ExportedOutlineEnd(void* data, const XML_Char*)
{
    --static_cast<ExportedOutline*>(data)->depth;
}

// Parses the text in one go and returns the elements seen. The parser is created without namespace
// handling, so names keep their prefix and are compared as "jov:Layer". Text that is not well
// formed records a test failure but still returns the elements read up to the error, which is why
// callers check sizes before they index.
ExportedOutline OutlineOf(const std::string& text)
{
    ExportedOutline outline;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &outline);
    XML_SetElementHandler(parser, &ExportedOutlineStart, &ExportedOutlineEnd);
    // The last argument marks this as the final piece of input, so a document cut off in the
    // middle counts as an error instead of waiting for more.
    const bool parsed = XML_Parse(parser, text.data(), int(text.size()), 1) != XML_STATUS_ERROR;
    XML_ParserFree(parser);
    // An EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
    // function that returns an outline.
    EXPECT_TRUE(parsed) << "the exported document is not well formed";
    return outline;
}

// The names of the elements at one depth, in order.
std::vector<std::string> NamesAtDepth(const ExportedOutline& outline, int depth)
{
    std::vector<std::string> names;
    for (const ExportedElement& element : outline.elements)
        if (element.depth == depth)
            names.push_back(element.name);
    return names;
}

// Searches at all depths and returns copies in document order, so the result stays valid after the
// outline is gone.
std::vector<ExportedElement> ElementsNamed(const ExportedOutline& outline, const std::string& name)
{
    std::vector<ExportedElement> found;
    for (const ExportedElement& element : outline.elements)
        if (element.name == name)
            found.push_back(element);
    return found;
}

// Builds a format by hand instead of asking the registry, so a test can pick an id freely. Only
// the id varies; the extension stays "oxl" even for the package format 179.
DexFormat ExchangeFormat(int id)
{
    return DexFormat(id, CJovStringW(u"OXL"), CJovStringW(u"Exchange"), 0, {}, {}, {}, CJovStringW(u"oxl"), {}, 0,
                     0, 0, 0, DexFormat::FeatureSet(), 0);
}

// Runs a whole export of the document into `path`; the result code.
int ExportExchange(DexData& document, const CJovStringW& path, int formatId = 178)
{
    // Passed on by address, so it has to live until ExportData returns.
    const DexFormat format = ExchangeFormat(formatId);
    return ExportData(&document, path, &format, nullptr, &CreateOstrelXmlExporter);
}

// The document takes ownership, so the new dataset is fetched back through the last index. This
// relies on AddDataset appending at the end.
DexDataset& AddExportDataset(DexData& document, const char16_t* name)
{
    document.AddDataset(std::make_unique<DexDataset>(CJovStringW(name)));
    return *document.GetDataset(document.GetDatasetCount() - 1);
}

// Drives the exporter by hand instead of through ExportData, so that the calls can be counted.
// DoStep returns true while work remains, and the call that returns false is counted too: 31 calls
// are 30 times true and once false.
TEST(OstrelXmlExporterRun, RunsThirtyOneStepsAndOpensWithTheHeaderSections)
{
    TempFolder folder;
    DexData document;
    const CJovStringW path = folder.Wide("job.oxl");
    const DexFormat format = ExchangeFormat(178);
    OstrelXmlExporter exporter(&document, path, &format);
    EXPECT_EQ(exporter.GetStepCount(), 31);
    int calls = 0;
    bool more = true;
    while (more) {
        more = exporter.DoStep();
        ++calls;
        // Stops an exporter that never reports its end: the 41st call aborts the test instead of
        // looping forever.
        ASSERT_LE(calls, 40);
    }
    EXPECT_EQ(calls, 31);
    EXPECT_EQ(exporter.GetResult(), 42);

    // The exporter is still alive here, so the file has to be complete and readable once the last
    // step is done, not only after destruction.
    const ExportedOutline outline = OutlineOf(ReadAll(folder.Path() / "job.oxl"));
    ASSERT_FALSE(outline.elements.empty());
    EXPECT_EQ(outline.elements.front().name, "jov:OLXML");
    // An empty document adds only the two sections that are always there.
    const std::vector<std::string> expected = {"jov:ApplicationInfo", "jov:ProjectInfo", "jov:Units",
                                               "jov:CoordSystems", "jov:Roads"};
    // Compares the whole list, so an extra section or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(NamesAtDepth(outline, 1), expected);
    EXPECT_TRUE(ElementsNamed(outline, "jov:CoordSystemInfo").empty());
    ASSERT_EQ(document.GetOutputFiles().size(), 1u);
    EXPECT_EQ(Utf8(document.GetOutputFiles()[0]), Utf8(path));
    // The creating getters leave their dictionaries behind.
    EXPECT_NE(document.FindCodeLibrary(), nullptr);
    EXPECT_NE(document.FindAlignmentParts(), nullptr);
    EXPECT_NE(document.FindStaEquationSets(), nullptr);
}

// The folder "missing" is never created, so the output cannot be opened. The export reports this
// with a code of its own rather than the general Failure.
TEST(OstrelXmlExporterRun, MissingOutputFolderEndsBeforeTheFirstStep)
{
    TempFolder folder;
    DexData document;
    const CJovStringW path = folder.Wide("missing/job.oxl");
    EXPECT_EQ(ExportExchange(document, path), result_code::EndedBeforeFirstStep);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing" / "job.oxl"));
}

// The format id alone picks the exporter: 178 gives the plain one, 179 the package one, and 195 or
// a null format gives none. ExportData then turns the missing exporter into NoFormatOrDriver.
TEST(OstrelXmlExporterRun, FactoryServesOnlyTheExchangeFormats)
{
    DexData document;
    const CJovStringW path(u"job.oxl");
    const DexFormat plain = ExchangeFormat(178);
    const DexFormat package = ExchangeFormat(179);
    const DexFormat settings = ExchangeFormat(195);
    // The cast result is only tested for null, since the exporter it points to is held by a
    // temporary that ends with this statement.
    EXPECT_NE(dynamic_cast<OstrelXmlExporter*>(CreateOstrelXmlExporter(&document, path, &plain).get()), nullptr);
    EXPECT_NE(dynamic_cast<OstrelXmlZipExporter*>(CreateOstrelXmlExporter(&document, path, &package).get()),
              nullptr);
    EXPECT_EQ(CreateOstrelXmlExporter(&document, path, &settings), nullptr);
    EXPECT_EQ(CreateOstrelXmlExporter(&document, path, nullptr), nullptr);
    EXPECT_EQ(ExportData(&document, path, &settings, nullptr, &CreateOstrelXmlExporter),
              result_code::NoFormatOrDriver);
}

// Limits the size of files this process may write, for its lifetime.
class ExportFileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, whose default action ends the process. Ignoring the
    // signal first makes the write return an error that the exporter can handle, so the handler
    // has to be in place before the limit is lowered.
    explicit ExportFileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // Starts from the current values so that the hard limit stays as it was. Only the soft
        // limit is lowered, which an ordinary process may raise again later.
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse: the limit is lifted before the old signal handling
    // returns, so there is no moment in which a write could hit the limit and kill the test
    // process.
    ~ExportFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the saved limit and handler a second time, possibly in the middle of
    // another limited section.
    ExportFileSizeLimit(const ExportFileSizeLimit&) = delete;
    ExportFileSizeLimit& operator=(const ExportFileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// The names of the 2000 layers alone come to more than 60,000 characters, far above the limit of
// 4096 bytes, so writing starts normally and fails part of the way. The partly written file has to
// be gone afterwards.
TEST(OstrelXmlExporterRun, OutputThatCannotBeWrittenFailsAndLeavesNoFile)
{
    TempFolder folder;
    DexData document;
    for (int i = 0; i < 2000; ++i) {
        auto layer = std::make_unique<DexLayer>();
        layer->SetName(jov_text::Format(u"layer with a rather long name %d", i));
        document.GetLayers().AddLayer(std::move(layer));
    }
    int result = 0;
    {
        // The limit covers the whole process, including output of the test framework, so this
        // block ends before the expectations are evaluated.
        const ExportFileSizeLimit limit(4096);
        result = ExportExchange(document, folder.Wide("job.oxl"));
    }
    EXPECT_EQ(result, result_code::Failure);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "job.oxl"));
}

// Two exports run at the same time with separate documents and output paths. State shared between
// exporters, such as a common id counter or buffer, could show up as a failed result or a
// reference that does not resolve.
TEST(OstrelXmlExporterRun, ConcurrentExportsBothSucceed)
{
    TempFolder folder;
    DexData first;
    DexData second;
    AddExportDataset(first, u"one");
    AddExportDataset(second, u"two");
    // Each thread writes its own element, so no lock is needed; the joins below make both values
    // visible to this thread.
    int results[2] = {0, 0};
    std::thread a([&] { results[0] = ExportExchange(first, folder.Wide("a.oxl")); });
    std::thread b([&] { results[1] = ExportExchange(second, folder.Wide("b.oxl")); });
    a.join();
    b.join();
    EXPECT_EQ(results[0], 42);
    EXPECT_EQ(results[1], 42);
    for (const char* name : {"a.oxl", "b.oxl"}) {
        OstrelIdCensus census;
        // The parser's answer is compared with an empty string, and the file name in the message
        // tells which of the two exports failed.
        EXPECT_EQ(ParseOstrelDocument(ReadAll(folder.Path() / name), census), "") << name;
        ExpectOstrelReferencesResolve(census);
    }
}

struct LayerCase {
    int layers;
    // Zero-based index given to SetDefaultLayer. Both -1 and an index equal to the number of
    // layers select no layer.
    int active;
    // Whether a "jov:DefaultLayer" element is expected in the output.
    bool defaultLayer;
};

// Holds no state of its own and only carries the LayerCase parameter into the test.
class OstrelXmlExporterLayers : public ::testing::TestWithParam<LayerCase> {};

// Layer ids count from 1 while the active index counts from 0, so index 0 is written as a
// reference to "LAY1". An index without a layer leaves the element out and does not fail the
// export.
TEST_P(OstrelXmlExporterLayers, NamesTheActiveLayerOnlyWhenThereIsOne)
{
    const LayerCase& c = GetParam();
    TempFolder folder;
    DexData document;
    for (int i = 0; i < c.layers; ++i) {
        auto layer = std::make_unique<DexLayer>();
        layer->SetName(jov_text::Format(u"L%d", i));
        document.GetLayers().AddLayer(std::move(layer));
    }
    document.GetLayers().SetDefaultLayer(c.active);
    ASSERT_EQ(ExportExchange(document, folder.Wide("job.oxl")), 42);
    const ExportedOutline outline = OutlineOf(ReadAll(folder.Path() / "job.oxl"));
    const auto layers = ElementsNamed(outline, "jov:Layer");
    ASSERT_EQ(int(layers.size()), c.layers);
    // Two layers are read by index here, so a new case needs at least two of them.
    EXPECT_EQ(layers[0].attributes.at("id"), "LAY1");
    EXPECT_EQ(layers[1].attributes.at("id"), "LAY2");
    const auto defaults = ElementsNamed(outline, "jov:DefaultLayer");
    ASSERT_EQ(defaults.size(), c.defaultLayer ? 1u : 0u);
    // The expected reference is fixed to the first layer; a case with active index 1 would need
    // its own expected id.
    if (c.defaultLayer)
        EXPECT_EQ(defaults[0].attributes.at("idRef"), "LAY1");
}

// One valid index, one below the range and one just past its end: with two layers the valid
// indexes are 0 and 1.
INSTANTIATE_TEST_SUITE_P(ActiveIndex, OstrelXmlExporterLayers,
                         ::testing::Values(LayerCase{2, 0, true}, LayerCase{2, -1, false},
                                           LayerCase{2, 2, false}));

// The child task is reachable twice, through its parent and through the management list, yet it
// must be written once. Two "jov:Task" elements with the ids TSK1 and TSK2 are expected, with no
// second copy of the child.
TEST(OstrelXmlExporterSections, TasksAloneMakeManagementWithTasksOnly)
{
    TempFolder folder;
    DexData document;
    auto parent = boost::make_shared<DexTask>();
    auto child = boost::make_shared<DexTask>();
    parent->SetName(CJovStringW(u"earthworks"));
    child->SetName(CJovStringW(u"cut"));
    parent->AddChildTask(child);
    document.GetManagement().AddTask(parent);
    document.GetManagement().AddTask(child);
    ASSERT_EQ(ExportExchange(document, folder.Wide("job.oxl")), 42);
    const std::string text = ReadAll(folder.Path() / "job.oxl");
    const ExportedOutline outline = OutlineOf(text);
    std::vector<std::string> inside;
    bool inManagement = false;
    for (const ExportedElement& element : outline.elements) {
        // Elements come in document order, so a depth 1 element opens a new section and the depth
        // 2 elements after it belong to that section until the next one starts.
        if (element.depth == 1)
            inManagement = element.name == "jov:Management";
        else if (inManagement && element.depth == 2)
            inside.push_back(element.name);
    }
    EXPECT_EQ(inside, std::vector<std::string>{"jov:Tasks"});
    const auto tasks = ElementsNamed(outline, "jov:Task");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].attributes.at("id"), "TSK1");
    EXPECT_EQ(tasks[1].attributes.at("id"), "TSK2");
    OstrelIdCensus census;
    EXPECT_EQ(ParseOstrelDocument(text, census), "");
    ExpectOstrelReferencesResolve(census);
}

// Names have to be unique within one kind of part only. Of the two horizontal alignments called CL
// one is written, while the vertical one with the same name is kept.
TEST(OstrelXmlExporterSections, SkipsASecondAlignmentPartOfTheSameName)
{
    TempFolder folder;
    DexData document;
    for (int i = 0; i < 2; ++i) {
        auto horizontal = std::make_unique<DexHorizontalAlignment>();
        horizontal->SetName(CJovStringW(u"CL"));
        // Past the document's own check: a merged document can hold both.
        document.GetAlignmentParts().AddPart(std::move(horizontal));
    }
    auto vertical = std::make_unique<DexVerticalAlignment>();
    vertical->SetName(CJovStringW(u"CL"));
    document.AddAlignmentPart(std::move(vertical));
    // Created after the document is filled, so the messages it collects come from the export.
    OstrelTestLogger logger;
    ASSERT_EQ(ExportExchange(document, folder.Wide("job.oxl")), 42);
    const ExportedOutline outline = OutlineOf(ReadAll(folder.Path() / "job.oxl"));
    EXPECT_EQ(ElementsNamed(outline, "jov:HorizontalAlignment").size(), 1u);
    EXPECT_EQ(ElementsNamed(outline, "jov:VerticalAlignment").size(), 1u);
    bool reported = false;
    // Looks for one matching message among all that were logged, so further messages do not
    // disturb the test.
    for (const auto& [severity, text] : logger.Messages())
        reported = reported ||
            (severity == 1 && text == "The file to export contains alignment parts with the same name: CL");
    EXPECT_TRUE(reported);
}

// Four pieces of equipment are split by type: the GNSS receiver and both optical instruments
// become devices, the controller goes into its own section. Only the first dataset has raw data,
// but the second one must get a session too.
TEST(OstrelXmlExporterSessions, SplitsEquipmentAndGivesEveryDatasetASession)
{
    TempFolder folder;
    DexData document;
    document.AddRawDataEquipment(1, std::make_unique<DexGnssRawDataEquipment>());
    document.AddRawDataEquipment(2, std::make_unique<DexControllerRawDataEquipment>());
    document.AddRawDataEquipment(3, std::make_unique<DexOpticalRawDataEquipment>(false));
    document.AddRawDataEquipment(4, std::make_unique<DexOpticalRawDataEquipment>(true));
    DexDataset& surveyed = AddExportDataset(document, u"surveyed");
    AddExportDataset(document, u"design");
    auto raw = std::make_unique<DexRawData>();
    // Two records with nothing to tell their sessions apart, so both must refer to the same one.
    raw->AddRawData(std::make_unique<DexRawNote>());
    raw->AddRawData(std::make_unique<DexRawNote>());
    surveyed.SetRawData(std::move(raw));

    ASSERT_EQ(ExportExchange(document, folder.Wide("job.oxl")), 42);
    const std::string text = ReadAll(folder.Path() / "job.oxl");
    const ExportedOutline outline = OutlineOf(text);
    EXPECT_EQ(ElementsNamed(outline, "jov:Device").size(), 3u);
    EXPECT_EQ(ElementsNamed(outline, "jov:Controller").size(), 1u);

    // Both datasets share the default observation information; each
    // definition gets its own id.
    const auto infos = ElementsNamed(outline, "jov:ObservationInfo");
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].attributes.at("id"), "OBS1");
    EXPECT_EQ(infos[1].attributes.at("id"), "OBS2");

    const auto notes = ElementsNamed(outline, "jov:RawNote");
    ASSERT_EQ(notes.size(), 2u);
    // Equal references show that the session was reused for the second note and not created again.
    EXPECT_EQ(notes[0].attributes.at("measIdRef"), notes[1].attributes.at("measIdRef"));

    const auto sessions = ElementsNamed(outline, "jov:MeasurementSession");
    // One session comes from the two notes and one stands for the dataset without raw data.
    ASSERT_EQ(sessions.size(), 2u);
    for (const ExportedElement& session : sessions) {
        EXPECT_EQ(session.attributes.count("id"), 1u);
        EXPECT_EQ(session.attributes.count("csIdRef"), 1u);
        EXPECT_EQ(session.attributes.count("obsInfoIdRef"), 1u);
    }
    EXPECT_NE(sessions[0].attributes.at("id"), sessions[1].attributes.at("id"));
    const auto ordered = NamesAtDepth(outline, 1);
    // Takes the depth 1 names at positions 3 to 7, skipping the three sections that come first. It
    // needs at least eight sections; here the order matters, as the session section has to follow
    // the sections it refers to.
    const std::vector<std::string> survey(ordered.begin() + 3, ordered.begin() + 8);
    EXPECT_EQ(survey, (std::vector<std::string>{"jov:ObservationInfos", "jov:Devices", "jov:Controllers",
                                                "jov:CoordSystems", "jov:ObservationSession"}));

    OstrelIdCensus census;
    EXPECT_EQ(ParseOstrelDocument(text, census), "");
    ExpectOstrelReferencesResolve(census);
}

// Calls the hook directly, without running the export, with a record that was never added to the
// document.
TEST(OstrelXmlExporterSessions, RecordInNoDatasetGetsNoSession)
{
    DexData document;
    AddExportDataset(document, u"one");
    const DexFormat format = ExchangeFormat(178);
    OstrelXmlExporter exporter(&document, CJovStringW(u"unused.oxl"), &format);
    DexRawNote stray;
    XmlTag tag(CJovStringW(u"jov:RawNote"));
    exporter.OnObjectWritten(tag, static_cast<const IDexRawDataInterface*>(&stray));
    XmlTag empty(CJovStringW(u"jov:RawNote"));
    // Compared with a fresh tag of the same name, so the check is that the hook added nothing,
    // whatever a new tag starts with.
    EXPECT_EQ(tag.GetAttributeCount(), empty.GetAttributeCount());
}

// Asking twice with the same parts returns the same id, while leaving out the device makes a new
// combination and takes the next number. The ids work without running a single step.
TEST(OstrelXmlExporterSessions, SessionIdsFollowTheirParts)
{
    DexData document;
    DexDataset& dataset = AddExportDataset(document, u"one");
    const DexFormat format = ExchangeFormat(178);
    OstrelXmlExporter exporter(&document, CJovStringW(u"unused.oxl"), &format);
    DexOpticalRawDataEquipment device;
    const auto* system = &dataset.GetCoordinateSystem();
    const CJovStringW first = exporter.GetMeasurementSessionId(&device, nullptr, nullptr, nullptr, system, nullptr,
                                                              nullptr);
    const CJovStringW again = exporter.GetMeasurementSessionId(&device, nullptr, nullptr, nullptr, system, nullptr,
                                                              nullptr);
    const CJovStringW other = exporter.GetMeasurementSessionId(nullptr, nullptr, nullptr, nullptr, system, nullptr,
                                                              nullptr);
    EXPECT_EQ(Utf8(first), "MSS1");
    EXPECT_EQ(Utf8(again), "MSS1");
    EXPECT_EQ(Utf8(other), "MSS2");
    EXPECT_FALSE(exporter.HasAlignments());
}

// Reads the package bytes directly, because the position of the first entry matters here and not
// just its presence.
TEST(OstrelXmlZipExporterRun, WritesTheXmlEntryFirstAndRemovesAFailedPackage)
{
    TempFolder folder;
    DexData document;
    AddExportDataset(document, u"one");
    ASSERT_EQ(ExportExchange(document, folder.Wide("job.oxlzip"), 179), 42);
    const std::string package = ReadAll(folder.Path() / "job.oxlzip");
    // The first local header names the XML entry.
    ASSERT_GT(package.size(), 30u);
    // A ZIP file with entries begins with the signature of a local file header.
    EXPECT_EQ(package.substr(0, 4), std::string("PK\x03\x04", 4));
    // The name length is a 16-bit little-endian number at offset 26, and the name starts at offset
    // 30. For "job.oxl" the bytes are 7 and 0, giving 7. The casts to an unsigned byte stop values
    // from 128 up from being sign-extended where char is signed.
    const auto nameLength = std::size_t(std::uint8_t(package[26])) | (std::size_t(std::uint8_t(package[27])) << 8);
    EXPECT_EQ(package.substr(30, nameLength), "job.oxl");
    // The XML must exist only inside the package, and the document must list the package as its
    // single output file.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "job.oxl"));
    ASSERT_EQ(document.GetOutputFiles().size(), 1u);
    EXPECT_EQ(Utf8(document.GetOutputFiles()[0]), Utf8(folder.Wide("job.oxlzip")));

    // The document is exported a second time, now into a folder that does not exist. The folder
    // must not be created either.
    EXPECT_EQ(ExportExchange(document, folder.Wide("missing/job.oxlzip"), 179), result_code::EndedBeforeFirstStep);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

// Photo and package lie in different folders, so a copy left beside the package could not be
// mistaken for the source photo.
TEST(OstrelXmlZipExporterRun, PacksPhotoNotesUnderTheDataFolder)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "photos");
    jov::test::WriteAll(folder.Path() / "photos" / "p.jpg", "photo bytes");
    // The export does not create its output folder, so it has to exist beforehand.
    std::filesystem::create_directories(folder.Path() / "out");
    DexData document;
    DexDataset& dataset = AddExportDataset(document, u"one");
    auto point = std::make_unique<DexDesignPoint>();
    point->SetName(CJovStringW(u"P1"));
    auto notes = std::make_unique<DexPhotoNotes>();
    auto note = std::make_unique<DexPhotoNote>();
    note->SetFileName(folder.Wide("photos/p.jpg"));
    notes->AddPhotoNote(std::move(note));
    point->SetPhotoNotes(std::move(notes));
    ASSERT_TRUE(dataset.AddObject(std::move(point)));

    ASSERT_EQ(ExportExchange(document, folder.Wide("out/job.oxlzip"), 179), 42);
    CUnZipArchive archive;
    ASSERT_TRUE(archive.Open(folder.Wide("out/job.oxlzip").GetString()));
    ASSERT_TRUE(archive.ReadEntries(false));
    std::vector<std::string> names;
    for (const auto& entry : archive.GetEntries())
        names.push_back(entry.storedName);
    // The XML entry comes first. The photo goes under the XML file's name with ".extdata" added
    // and keeps only its own file name, without the "photos" folder it came from.
    EXPECT_EQ(names, (std::vector<std::string>{"job.oxl", "job.oxl.extdata/p.jpg"}));
    archive.Close();
    // Packed, not copied beside the package.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out" / "job.oxl.extdata"));
}

} // namespace
} // namespace jov::ie::test
