/*
 * Checks the OLXML reader through what a read leaves behind: its result code, the logged messages,
 * the calls the listener recorded and the values test callbacks collected. Documents go in as
 * text, as temporary files or as a zip entry, with a new reader for every document, so units,
 * element ids and the path cannot carry over to the next. Callbacks, units and the logger are set
 * up before the read, because elements are delivered while it runs. A few tests skip the read and
 * call id parsing, unit conversion or the tag cache directly.
 */
#include "OstrelReaderTestSupport.h"

#include "reader/GeneralXmlTagCache.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace jov::ie {
namespace {

using test::OstrelMessageTexts;
using test::OstrelTestLogger;
using test::OstrelTextReader;
using test::Wide;

// The letters choose the type and the digits give the number, so "STA12" becomes type 0, number
// 12. A blank before the digits and text after them are ignored, while a minus sign, a zero or a
// missing number is refused. A bad number behind known letters fails without a message; unknown
// letters fail with a warning that quotes them, and case counts.
TEST(OstrelReaderCoreTest, ObjectIdsSplitIntoTypeAndNumber)
{
    const struct {
        const char* text;
        bool parsed;
        std::int32_t type;
        std::uint64_t number;
        const char* warning;
    } cases[] = {
        {"STA12", true, 0, 12, nullptr},
        {"ALM7", true, 73, 7, nullptr},
        {"STA12abc", true, 0, 12, nullptr},
        {"STA 7", true, 0, 7, nullptr},
        {"PCL3", true, 71, 3, nullptr},
        {"STA18446744073709551615", true, 0, std::numeric_limits<std::uint64_t>::max(), nullptr},
        {"STA0", false, 0, 0, nullptr},
        {"STAx", false, 0, 0, nullptr},
        {"STA", false, 0, 0, nullptr},
        {"STA-5", false, 0, 0, nullptr},
        // One past the largest number does not wrap round to 0.
        {"STA18446744073709551616", false, 0, 0, nullptr},
        {"STA99999999999999999999999", false, 0, 0, nullptr},
        {"XYZ1", false, 0, 0, "Unknown OLXML id (XYZ)"},
        {"sta12", false, 0, 0, "Unknown OLXML id (sta)"},
    };
    OstrelTextReader text;
    for (const auto& entry : cases) {
        OstrelTestLogger logger;
        // The start values appear in no row, so a parse that succeeds without writing both fields
        // is caught.
        OstrelXmlReader::ObjectId id{-1, 99};
        EXPECT_EQ(text.reader.ParseObjectId(Wide(entry.text), id), entry.parsed) << entry.text;
        if (entry.parsed) {
            EXPECT_EQ(id.type, entry.type) << entry.text;
            EXPECT_EQ(id.number, entry.number) << entry.text;
        }
        EXPECT_EQ(OstrelMessageTexts(logger), test::ExpectedOstrelWarnings(entry.warning)) << entry.text;
    }
}

// Elements of "jov:Item" report what their "kind" attribute says.
void BindReportingItems(OstrelXmlElemReader& reader, std::vector<std::string>& delivered)
{
    // The 2 is the number of path names that follow, root first, and has to change with them. The
    // callback keeps a reference to the caller's vector, so that vector must outlive the read.
    reader.RegisterCallback(
        [&delivered](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
            const std::string kind = jov::test::Utf8(element->GetAttribute(Wide("kind"), Wide("")));
            if (kind == "warning")
                jov::XmlExpatHybridParser::Report(__FILE__, __LINE__, 0, Wide("just so"));
            // Report returns, so a warning item is still delivered, whereas ThrowError leaves the
            // callback and the item never reaches push_back.
            if (kind == "error")
                jov::XmlExpatHybridParser::ThrowError(__FILE__, __LINE__, Wide("broken item"));
            delivered.push_back(kind);
        },
        2, u"jov:OLXML", u"jov:Item");
}

// A warning leaves the result at Success. An exception from a callback costs only its own element:
// after "ok", "error", "warning" the list holds "ok" and "warning", and the result is
// DoneWithErrors. Broken XML is fatal, yet elements completed before the break have already been
// delivered.
TEST(OstrelReaderCoreTest, ResultCodesFollowTheWorstMessage)
{
    const struct {
        const char* what;
        const char* body;
        std::int32_t result;
        std::vector<std::string> delivered;
    } cases[] = {
        {"warnings only", "<jov:Item kind=\"warning\"/><jov:Item kind=\"ok\"/>", result_code::Success,
         {"warning", "ok"}},
        {"an error in one element",
         "<jov:Item kind=\"ok\"/><jov:Item kind=\"error\"/><jov:Item kind=\"warning\"/>",
         result_code::DoneWithErrors, {"ok", "warning"}},
        {"not well formed", "<jov:Item kind=\"ok\"/><jov:Item>", result_code::FatalDocumentError, {"ok"}},
    };
    for (const auto& entry : cases) {
        OstrelTextReader text;
        std::vector<std::string> delivered;
        BindReportingItems(text.reader, delivered);
        EXPECT_EQ(text.Read(std::string("<jov:OLXML>") + entry.body + "</jov:OLXML>"), entry.result) << entry.what;
        EXPECT_EQ(delivered, entry.delivered) << entry.what;
    }
}

// A listener can stop the read from the end call of an element that has no binding. The refused
// end is itself recorded, as "-jov:Other", but jov:Later never starts and the root gets no end
// call.
TEST(OstrelReaderCoreTest, ARefusedUnboundElementEndsTheRead)
{
    OstrelTextReader text;
    text.listener.refusedEnds.insert("jov:Other");
    OstrelTestLogger logger;
    EXPECT_EQ(text.Read("<jov:OLXML><jov:Other/><jov:Later/></jov:OLXML>"), result_code::FatalDocumentError);
    EXPECT_EQ(OstrelMessageTexts(logger),
              std::vector<std::string>{"Unspecified error on processing Element jov:Other in sax mode"});
    EXPECT_EQ(text.listener.others, (std::vector<std::string>{"+jov:OLXML", "+jov:Other", "-jov:Other"}));
}

TEST(OstrelReaderCoreTest, AMissingFileFailsNamingTheFile)
{
    jov::test::TempFolder folder;
    OstrelTextReader file(27, 6, 27, false);
    OstrelTestLogger logger;
    EXPECT_EQ(file.reader.Read(folder.Wide("missing.oxl")), result_code::FatalDocumentError);
    // Texts() keeps the line suffix, which is 0 here because no line was ever parsed.
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{jov::test::Utf8(folder.Wide("missing.oxl")) +
                                                       " could not be read: Failed to open file (line: 0)"});
    EXPECT_EQ(jov::test::Utf8(file.reader.GetDocumentPath()), jov::test::Utf8(folder.Wide("missing.oxl")));
}

TEST(OstrelReaderCoreTest, ADocumentCutInsideAnElementFails)
{
    OstrelTextReader text;
    EXPECT_EQ(text.Read("<jov:OLXML><jov:Units><jov:DistanceUnits>meters"), result_code::FatalDocumentError);
    EXPECT_TRUE(text.reader.GetDocumentPath().IsEmpty());
}

// The declaration is refused, not merely its use: the third document declares a parameter entity
// and never refers to it.
TEST(OstrelReaderCoreTest, EntityDeclarationsAreRefused)
{
    const char* documents[] = {
        "<!DOCTYPE jov:OLXML [<!ENTITY big \"boom\">]><jov:OLXML><jov:Other>&big;</jov:Other></jov:OLXML>",
        "<!DOCTYPE jov:OLXML [<!ENTITY big SYSTEM \"file:///etc/hostname\">]><jov:OLXML>&big;</jov:OLXML>",
        "<!DOCTYPE jov:OLXML [<!ENTITY % inner \"x\">]><jov:OLXML/>",
    };
    for (const char* document : documents) {
        OstrelTextReader text;
        OstrelTestLogger logger;
        EXPECT_EQ(text.Read(document), result_code::FatalDocumentError) << document;
        ASSERT_EQ(logger.Texts().size(), 1u) << document;
        EXPECT_NE(logger.Texts()[0].find("Entity declaration"), std::string::npos) << document;
        // The root's start may or may not get through before the failure, but nothing below it
        // may, so a start of jov:Other would mean the refusal came too late.
        EXPECT_TRUE(text.listener.others.empty() || text.listener.others == std::vector<std::string>{"+jov:OLXML"})
            << document;
    }
    // A declaration without entities reads as before.
    OstrelTextReader plain;
    EXPECT_EQ(plain.Read("<!DOCTYPE jov:OLXML><jov:OLXML/>"), result_code::Success);
}

// Files of several megabytes are read by expat in chunks: they must be
// refused and fail as a short text does.
TEST(OstrelReaderCoreTest, LargeFilesRefuseEntitiesAndFailWhereTheyBreak)
{
    std::string padding;
    while (padding.size() < (std::size_t(9) << 20)) {
        padding += "\t<jov:Other>x</jov:Other>\n";
    }
    jov::test::TempFolder folder;
    // Each call overwrites the same file and builds a new reader. The logger comes from the caller
    // because it must exist before the read and still be there for the checks afterwards.
    const auto readFile = [&](const std::string& bytes, OstrelTestLogger& logger) {
        jov::test::WriteAll(folder.Path() / "large.oxl", bytes);
        OstrelTextReader file(27, 6, 27, false);
        const std::int32_t result = file.reader.Read(folder.Wide("large.oxl"));
        EXPECT_GE(logger.Texts().size(), 1u);
        return result;
    };
    const char* entities[] = {
        "<!DOCTYPE jov:OLXML [<!ENTITY big \"boom\">]>\n<jov:OLXML>\n<jov:Other>&big;</jov:Other>\n",
        "<!DOCTYPE jov:OLXML [<!ENTITY big SYSTEM \"file:///etc/hostname\">]>\n<jov:OLXML>\n&big;\n",
    };
    for (const char* head : entities) {
        OstrelTestLogger logger;
        EXPECT_EQ(readFile(head + padding + "</jov:OLXML>\n", logger), result_code::FatalDocumentError) << head;
        ASSERT_EQ(logger.Texts().size(), 1u) << head;
        EXPECT_NE(logger.Texts()[0].find("Entity declaration"), std::string::npos) << head;
    }
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jov:OLXML>\n";
    const std::string broken = "\t<jov:Other></jov:Bad>\n";
    // The padding has 362,969 lines of 26 bytes, an odd count, so its half ends 13 bytes into a
    // line, right after the "x" of an open jov:Other. The broken element lands there, nested in
    // it, and its wrong end tag is the first error expat meets.
    const std::string document = head + padding.substr(0, padding.size() / 2) + broken +
                                 padding.substr(padding.size() / 2) + "</jov:OLXML>\n";
    const std::size_t brokenLine = std::size_t(std::count(document.begin(), document.begin() + document.find(broken), '\n')) + 1;
    OstrelTestLogger logger;
    EXPECT_EQ(readFile(document, logger), result_code::FatalDocumentError);
    ASSERT_EQ(logger.Texts().size(), 1u);
    EXPECT_NE(logger.Texts()[0].find("is not well-formed XML: mismatched tag (line: " + std::to_string(brokenLine) + ")"),
              std::string::npos)
        << logger.Texts()[0];
}

// The kind picks which of the five document units applies. 100 gons become 100 * 0.9 = 90 degrees,
// and 68 Fahrenheit becomes (68 - 32) * 5 / 9 = 20. Kind 0 passes through, as do the temperature
// and pressure codes for "not given". The largest double marks an unset length and must come out
// unscaled.
TEST(OstrelReaderCoreTest, ValuesConvertFromTheDocumentUnits)
{
    const struct {
        const char* what;
        int kind;
        std::int32_t linear, angle, temperature, pressure, volume;
        double value, expected;
    } cases[] = {
        {"plain", 0, 2, 0, 0, 0, 2, 5.0, 5.0},
        {"international feet", 1, 2, 6, 2, 4, 27, 10.0, 3.048},
        {"unset length", 1, 2, 6, 2, 4, 27, std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
        {"gons", 2, 27, 1, 2, 4, 27, 100.0, 90.0},
        {"fahrenheit", 4, 27, 6, 0, 4, 27, 68.0, 20.0},
        {"celsius", 4, 27, 6, 1, 4, 27, 20.0, 20.0},
        {"temperature not given", 4, 27, 6, 2, 4, 27, 20.0, 20.0},
        {"mmhg", 3, 27, 6, 2, 0, 27, 760.0, 1013.25},
        {"inhg", 3, 27, 6, 2, 2, 27, 29.92, 29.92 / 0.02953},
        {"hpa", 3, 27, 6, 2, 1, 27, 1000.0, 1000.0},
        {"pressure not given", 3, 27, 6, 2, 4, 27, 1000.0, 1000.0},
        {"cubic feet", 7, 27, 6, 2, 4, 2, 1.0, 0.3048 * 0.3048 * 0.3048},
    };
    for (const auto& entry : cases) {
        OstrelTextReader text;
        text.reader.TakeDocumentUnits(entry.linear, entry.angle, entry.temperature, entry.pressure, entry.volume);
        EXPECT_NEAR(text.reader.ConvertFromFileUnits(entry.value, entry.kind), entry.expected,
                    std::abs(entry.expected) * 1e-6)
            << entry.what;
    }
    OstrelTextReader text;
    // These kinds have no conversion: the reader logs the message and throws instead of returning
    // the value unconverted.
    for (int kind : {5, 6, 8}) {
        OstrelTestLogger logger;
        EXPECT_THROW(text.reader.ConvertFromFileUnits(1.0, kind), jov::XmlExpatHybridParser::Exception);
        EXPECT_EQ(OstrelMessageTexts(logger),
                  std::vector<std::string>{"Measure units " + std::to_string(kind) + " unknown"});
    }
}

TEST(OstrelReaderCoreTest, MeasureReadersUseDefaultsAndConvertThem)
{
    OstrelTextReader text;
    // Lengths are now in feet and temperatures in Fahrenheit. The document below has no jov:Units
    // element, so these settings hold for the whole read.
    text.reader.TakeDocumentUnits(2, 6, 0, 4, 27);
    std::vector<double> read;
    text.reader.RegisterCallback(
        [&](jov::XmlExpatHybridParser*, jov::XmlElement::Ptr element) {
            const OstrelXmlElemReader& reader = text.reader;
            read.push_back(reader.ReadChildMeasure(element, Wide("jov:Missing"), 0.0, 1));
            // A default counts as a value in document units and is converted too: 0 Fahrenheit
            // becomes (0 - 32) * 5 / 9 = -17.78. For a length the same default stays 0.
            read.push_back(reader.ReadChildMeasure(element, Wide("jov:Missing"), 0.0, 4));
            read.push_back(reader.ReadRequiredChildMeasure(element, Wide("jov:Blank"), 1));
            read.push_back(reader.ReadAttributeMeasure(element, Wide("length"), 0.0, 1));
            double untouched = -1.0;
            // The try form reports a missing child by returning false and leaves the output as it
            // was, hence the -1 in the list.
            EXPECT_FALSE(reader.TryReadChildMeasure(element, Wide("jov:Missing"), 1, untouched));
            read.push_back(untouched);
            // This call throws, which turns the result into DoneWithErrors. It has to stay last,
            // since anything after it in the callback would not run.
            reader.ReadRequiredChildMeasure(element, Wide("jov:Missing"), 1);
        },
        2, u"jov:OLXML", u"jov:Item");
    OstrelTestLogger logger;
    EXPECT_EQ(text.Read("<jov:OLXML><jov:Item length=\"10\"><jov:Blank> </jov:Blank></jov:Item></jov:OLXML>"),
              result_code::DoneWithErrors);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0], 0.0);
    EXPECT_NEAR(read[1], -160.0 / 9.0, 1e-9);
    EXPECT_EQ(read[2], 0.0);
    EXPECT_NEAR(read[3], 3.048, 1e-12);
    EXPECT_EQ(read[4], -1.0);
    EXPECT_EQ(OstrelMessageTexts(logger),
              std::vector<std::string>{"Required child jov:Missing not found for element jov:Item"});
}

std::string OstrelSettingsDocument()
{
    // COS2 and jov:Layers come after the first coordinate system, so a trace of them in the
    // listener shows that the read went on too long.
    return "<jov:OLXML><jov:ApplicationInfo><jov:Application>App</jov:Application></jov:ApplicationInfo>"
           "<jov:ProjectInfo><jov:Name>Job</jov:Name></jov:ProjectInfo>"
           "<jov:Units><jov:DistanceUnits>meters</jov:DistanceUnits></jov:Units>"
           "<jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>grid</jov:TypeCS></jov:CoordSystemInfo>"
           "<jov:CoordSystemInfo id=\"COS2\"/></jov:CoordSystems><jov:Layers/></jov:OLXML>";
}

void ExpectOnlyTheFirstCoordinateSystem(const test::OstrelRecordingListener& listener, const std::string& source)
{
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"application App|||", "project Job||"})) << source;
    EXPECT_EQ(listener.units.size(), 1u) << source;
    EXPECT_EQ(listener.coordinateSystems, std::vector<std::string>{"COS1"}) << source;
    ASSERT_EQ(listener.systems.size(), 1u) << source;
    EXPECT_EQ(listener.systems[0]->GetTypeCS(), 2) << source;
    EXPECT_EQ(listener.linked, std::vector<std::string>{"21:1"}) << source;
    for (const std::string& other : listener.others)
        EXPECT_EQ(other.find("jov:Layers"), std::string::npos) << source;
}

// Stopping early is deliberate and counts as Success, not as a cut document. Text, file and zip
// entry are each tried because all three must stop at the same place.
TEST(OstrelReaderCoreTest, SettingsStopAfterTheFirstCoordinateSystem)
{
    jov::test::TempFolder folder;
    jov::test::WriteAll(folder.Path() / "settings.oxl", OstrelSettingsDocument());
    {
        OstrelTextReader text;
        text.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentSettings);
        EXPECT_EQ(text.Read(OstrelSettingsDocument()), result_code::Success);
        ExpectOnlyTheFirstCoordinateSystem(text.listener, "text");
    }
    {
        OstrelTextReader file(27, 6, 27, false);
        file.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentSettings);
        EXPECT_EQ(file.reader.Read(folder.Wide("settings.oxl")), result_code::Success);
        ExpectOnlyTheFirstCoordinateSystem(file.listener, "file");
    }
    {
        const std::string document = OstrelSettingsDocument();
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(folder.Wide("settings.oxlzip").GetString(), 0));
        ASSERT_TRUE(zip.OpenNewFile("settings.oxl"));
        ASSERT_TRUE(zip.WriteInFile(document.data(), std::uint32_t(document.size())));
        // Closing writes the archive's directory, without which it could not be opened for reading
        // below.
        ASSERT_TRUE(zip.Close());
        CUnZipArchive unzip;
        ASSERT_TRUE(unzip.Open(folder.Wide("settings.oxlzip").GetString()));
        ASSERT_TRUE(unzip.ReadEntries(false));
        ASSERT_TRUE(unzip.OpenEntry(0));
        OstrelTextReader entry(27, 6, 27, false);
        entry.reader.RegisterCallbacks(OstrelXmlElemReader::DocumentSettings);
        EXPECT_EQ(entry.reader.ReadZipEntry(Wide("settings.oxl"), unzip), result_code::Success);
        ExpectOnlyTheFirstCoordinateSystem(entry.listener, "zip entry");
        // For a zip entry the document path is the name passed to ReadZipEntry, not the path of
        // the archive.
        EXPECT_EQ(jov::test::Utf8(entry.reader.GetDocumentPath()), "settings.oxl");
    }
}

// Ids count up from 0, a repeated name keeps its first id, and FindTag gives an empty optional for
// a name that has none.
TEST(OstrelReaderCoreTest, TagIdsAreHandedOutInOrderOfFirstSight)
{
    detail::GeneralXmlTagCache cache;
    EXPECT_EQ(cache.GetTagId(Wide("a")), 0);
    EXPECT_EQ(cache.GetTagId(Wide("b")), 1);
    EXPECT_EQ(cache.GetTagId(Wide("a")), 0);
    EXPECT_EQ(cache.FindTag(Wide("b")), std::optional<jov::XmlTagId>(1));
    EXPECT_FALSE(cache.FindTag(Wide("c")).has_value());
}

// A document with the root and `children` distinct element names below it.
std::string OstrelManyNamesDocument(int children)
{
    std::string text = "<jov:OLXML>";
    // Twelve bytes hold a child with up to eight digits; the longest used here, "<e65534/>", takes
    // nine. The 32 covers the 23 bytes of the root's two tags.
    text.reserve(std::size_t(children) * 12 + 32);
    for (int i = 0; i < children; ++i)
        text += "<e" + std::to_string(i) + "/>";
    return text + "</jov:OLXML>";
}

TEST(OstrelReaderCoreTest, TagIdsNeverWrap)
{
    // The root and 65,534 more names use every id but the no-id mark.
    OstrelTextReader fits;
    EXPECT_EQ(fits.Read(OstrelManyNamesDocument(65534)), result_code::Success);
    OstrelTextReader overflows;
    OstrelTestLogger logger;
    // Root and children make 65,536 names, one more than the 65,535 ids from 0 to 65,534. The read
    // must end here, because a reused id would make two element names look the same.
    EXPECT_EQ(overflows.Read(OstrelManyNamesDocument(65535)), result_code::FatalDocumentError);
    ASSERT_FALSE(logger.Texts().empty());
    EXPECT_NE(logger.Texts().back().find("Too many distinct element names"), std::string::npos);
}

} // namespace
} // namespace jov::ie
