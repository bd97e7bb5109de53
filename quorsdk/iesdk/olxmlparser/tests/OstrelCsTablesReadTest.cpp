// Correction tables and geoids read from crafted coordinate systems.

#include "OstrelCsReading.h"

#include "reader/OstrelCsParsing.h"

#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelCsReader;
using test::OstrelCsXml;
using test::OstrelTransformationXml;

// A geographic table of a datum transformation with the given passport
// values and data text.
std::string OstrelCsTableXml(const std::string& passport, const std::string& data, const std::string& units = "")
{
    // The units stand in the transformation ahead of the table, so they apply to the values of the
    // table. Left empty, they add nothing and the defaults hold.
    return OstrelCsXml(OstrelTransformationXml(units + "<jov:CorrectionTable><jov:Passport>" + passport +
                                               "</jov:Passport><jov:Data>" + data +
                                               "</jov:Data></jov:CorrectionTable>"));
}

// Writes the passport of a table. Each range is "min max" with one blank between, so "50 52" gives
// 50 and 52. The texts are copied without a check, which lets a test write NaN, a zero step or a
// reversed extent.
std::string OstrelCsPassportXml(const std::string& latitudes, const std::string& longitudes,
                                const std::string& latStep, const std::string& lonStep,
                                const std::string& dimension)
{
    const auto split = [](const std::string& range) {
        const auto dash = range.find(' ');
        // For a range without a blank, find gives npos and npos + 1 wraps to 0, so both ends
        // become the whole text.
        return std::make_pair(range.substr(0, dash), range.substr(dash + 1));
    };
    const auto [minLat, maxLat] = split(latitudes);
    const auto [minLon, maxLon] = split(longitudes);
    return "<jov:MinLatNorthing>" + minLat + "</jov:MinLatNorthing><jov:MinLonEasting>" + minLon +
           "</jov:MinLonEasting><jov:MaxLatNorthing>" + maxLat + "</jov:MaxLatNorthing><jov:MaxLonEasting>" + maxLon +
           "</jov:MaxLonEasting><jov:LatNorthingStep>" + latStep + "</jov:LatNorthingStep><jov:LonEastingStep>" +
           lonStep + "</jov:LonEastingStep><jov:DataDimension>" + dimension + "</jov:DataDimension>";
}

// Writes the numbers from 1 to count, so the value at index i must be i + 1 and a lost or shifted
// number shows at once. A count of 3 gives "1 2 3", and 0 gives an empty text.
std::string OstrelCsNumbers(int count, const char* separator = " ")
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? separator : "") + std::to_string(i + 1);
    }
    return text;
}

// Looks up the first table of the first transformation and gives null when a step on the way is
// absent. The table belongs to the system kept by the reader, so the pointer is good only while
// that reader lives.
const cs_utils::CorrectionTable* OstrelFirstTable(const OstrelCsReader& read)
{
    const auto* system = read.System();
    if (system == nullptr || !system->HasDatum() || system->GetDatum()->GetTransformationCount() == 0) {
        return nullptr;
    }
    return system->GetDatum()->GetTransformation(0)->GetCorrectionTable(0);
}

// The number of values follows from the passport, not from the data. More numbers than declared
// are ignored beyond the count; fewer cost the table, but not its coordinate system.
TEST(OstrelCsTablesReadTest, DeclaredCountDecidesWhatIsRead)
{
    // Declares 20 values: (52 - 50) / 0.5 + 1 = 5 rows, (13 - 10) / 1 + 1 = 4 columns and one
    // value per node.
    const std::string passport = OstrelCsPassportXml("50 52", "10 13", "0.5", "1", "1");
    const struct {
        const char* what;
        std::string passport;
        std::string data;
        // Zero means that no table may be kept. The step of 3 over an extent of 10 gives 3 whole
        // steps and so 4 rows in one column. Dimension 4 is taken as 3, which makes 2 rows * 1
        // column * 3 = 6 values.
        int count;
        // In the case with commas "1,2 3" splits at the blank alone, into "1,2" and "3", hence the
        // 2 imported values in its message.
        std::vector<std::string> messages;
    } cases[] = {
        {"21 numbers, the last ignored", passport, OstrelCsNumbers(21), 20, {}},
        {"over lines, tabs and runs of blanks", passport, OstrelCsNumbers(20, " \t\r\n  "), 20, {}},
        {"19 numbers", passport, OstrelCsNumbers(19), 0,
         {"19 CS table values have been imported, but 20 were declared",
          "The correction table is left out, its coordinate system kept"}},
        {"commas do not separate", passport, "1,2 3", 0,
         {"2 CS table values have been imported, but 20 were declared",
          "The correction table is left out, its coordinate system kept"}},
        {"a step that does not divide the extent", OstrelCsPassportXml("0 10", "0 0", "3", "1", "1"),
         OstrelCsNumbers(4), 4, {}},
        {"dimension 4 counts as 3", OstrelCsPassportXml("0 1", "0 0", "1", "1", "4"), OstrelCsNumbers(6), 6,
         {"Unknown data dimension type (4)"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelCsTableXml(entry.passport, entry.data));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        const cs_utils::CorrectionTable* table = OstrelFirstTable(read);
        if (entry.count == 0) {
            EXPECT_EQ(table, nullptr) << entry.what;
            continue;
        }
        ASSERT_NE(table, nullptr) << entry.what;
        // Must end the test on a mismatch, because the loop below reads as many values as the case
        // expects.
        ASSERT_EQ(table->GetValueCount(), entry.count) << entry.what;
        for (int i = 0; i < entry.count; ++i) {
            EXPECT_DOUBLE_EQ(table->GetValues()[i], i + 1) << entry.what;
        }
    }
}

// The count comes from the document: a tiny step or a broken one must fail
// with the count message before anything is allocated, never wrap around.
TEST(OstrelCsTablesReadTest, UnusableCountsFailBeforeAllocating)
{
    // A step of 0.00001 over one degree gives 100001 nodes a side, and 100001 * 100001 * 3 =
    // 30000600003, which does not fit into 32 bits. The steps and extents that cannot be used are
    // reported as 0 declared values.
    const struct {
        const char* what;
        std::string passport;
        std::string message;
    } cases[] = {
        {"billions of values asked for", OstrelCsPassportXml("0 1", "0 1", "0.00001", "0.00001", "3"),
         "3 CS table values have been imported, but 30000600003 were declared"},
        {"a zero step", OstrelCsPassportXml("0 1", "0 1", "0", "1", "1"),
         "3 CS table values have been imported, but 0 were declared"},
        {"a negative step", OstrelCsPassportXml("0 1", "0 1", "-1", "1", "1"),
         "3 CS table values have been imported, but 0 were declared"},
        {"a step that is not a number", OstrelCsPassportXml("0 1", "0 1", "NaN", "1", "1"),
         "3 CS table values have been imported, but 0 were declared"},
        {"a reversed extent", OstrelCsPassportXml("10 0", "0 1", "1", "1", "1"),
         "3 CS table values have been imported, but 0 were declared"},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        // The read goes on to its end but does not report plain success, so a caller can tell that
        // something was left out.
        EXPECT_EQ(read.Read(OstrelCsTableXml(entry.passport, "1 2 3")), result_code::DoneWithErrors) << entry.what;
        EXPECT_EQ(read.Messages(), (std::vector<std::string>{
                                       entry.message, "The correction table is left out, its coordinate system kept"}))
            << entry.what;
        // The table costs itself only: its coordinate system is read.
        EXPECT_EQ(read.listener.systems.size(), 1u) << entry.what;
        EXPECT_EQ(OstrelFirstTable(read), nullptr) << entry.what;
    }
}

// Calls the count directly, without a document, to pin its width and its answer for a passport
// that cannot be used.
TEST(OstrelCsTablesReadTest, DeclaredCountIsComputedIn64Bits)
{
    cs_utils::TablePassport passport;
    // The corners come as minimum latitude, minimum longitude, maximum latitude and maximum
    // longitude, so this area is one degree on each side.
    passport.Area = {0.0, 0.0, 1.0, 1.0, cs_utils::ckGeographic};
    passport.LatNorthingStep = 1e-5;
    passport.LonEastingStep = 1e-5;
    passport.DataDimension = 3;
    // The LL suffix keeps the expected product in 64 bits too. The step 1e-5 has no exact binary
    // form, so the quotient may fall just beside 100000, and the count must still come to 100001 a
    // side.
    EXPECT_EQ(cs_utils::DeclaredValueCount(passport), 100001LL * 100001LL * 3);
    passport.LonEastingStep = 0.0;
    // An unusable passport gives -1 here, although the message to the user speaks of 0 declared
    // values.
    EXPECT_EQ(cs_utils::DeclaredValueCount(passport), -1);
    // Five characters hold at most three numbers, as in "1 2 3", since two neighbours need a
    // separator. This bounds the values a text can supply by its length alone.
    EXPECT_EQ(cs_utils::MostValuesInText(5), 3);
}

// The passport gives 2 rows, 1 column and 3 values per node, so 6 numbers. The first two of each
// node are angles and stay as they are in decimal degrees; the third is a length, so 1200 feet
// become about 365.76 metres, and the sign is kept.
TEST(OstrelCsTablesReadTest, ValuesAreConvertedByTheirPlaceInTheNode)
{
    // Decimal degrees and US survey feet: the third value of each node is a
    // height.
    const std::string units = "<jov:Units><jov:DistanceUnits>us_feet</jov:DistanceUnits>"
                              "<jov:LatLonUnits>dec_deg</jov:LatLonUnits></jov:Units>";
    OstrelCsReader read;
    read.Read(OstrelCsTableXml(OstrelCsPassportXml("0 1", "0 0", "1", "1", "3"), "1.5 2.5 1200 3.5 4.5 -1200",
                               units));
    const cs_utils::CorrectionTable* table = OstrelFirstTable(read);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetValueCount(), 6);
    const double usFoot = 1200.0 / 3937.0;
    const double expected[] = {1.5, 2.5, 1200 * usFoot, 3.5, 4.5, -1200 * usFoot};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(table->GetValues()[i], expected[i], 1e-9) << i;
    }
}

// Words are matched with their case: "kriging" is known and gives 3, while "Kriging" is reported
// and leaves the default 0. An unknown word costs a message and not the table.
TEST(OstrelCsTablesReadTest, TableWordsAndDefaults)
{
    // Both extents are zero, which still makes one node. With one value per node the single number
    // 7 in the data is exactly what is declared.
    const std::string passport = OstrelCsPassportXml("0 0", "0 0", "1", "1", "1");
    const struct {
        const char* what;
        std::string children;
        int horizontal;
        int process;
        // The same in each case, because the traversal order EN is written into every passport
        // below and not varied.
        int traversal;
        std::vector<std::string> messages;
    } cases[] = {
        {"defaults", "", 0, 3, 3, {}},
        {"words", "<jov:HorizontalInterpolation>kriging</jov:HorizontalInterpolation>"
                  "<jov:HeightProcessMethod>physical_source</jov:HeightProcessMethod>",
         3, 2, 3, {}},
        {"unknown words", "<jov:HorizontalInterpolation>Kriging</jov:HorizontalInterpolation>"
                          "<jov:HeightProcessMethod>none</jov:HeightProcessMethod>",
         0, 3, 3, {"Unknown interpolation type (Kriging)", "Unknown process method (none)"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        const std::string traversal = "<jov:TraversalOrder>EN</jov:TraversalOrder>";
        read.Read(test::OstrelCsXml(test::OstrelTransformationXml(
            "<jov:CorrectionTable>" + entry.children + "<jov:Passport>" + passport + traversal +
            "</jov:Passport><jov:Data>7</jov:Data></jov:CorrectionTable>")));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        const cs_utils::CorrectionTable* table = OstrelFirstTable(read);
        ASSERT_NE(table, nullptr) << entry.what;
        EXPECT_EQ(table->HorizontalInterpolation, entry.horizontal) << entry.what;
        EXPECT_EQ(table->HeightProcessMethod, entry.process) << entry.what;
        EXPECT_EQ(table->Passport.TraversalOrder, entry.traversal) << entry.what;
    }
}

// Pins two text helpers at their edges. ParseLeadingNumber takes the number a token starts with
// and gives 0 when there is none, so "7x" is 7 and "abc" is 0; its result alone does not tell a
// bad token from a real zero.
TEST(OstrelCsTablesReadTest, LeadingNumbersAndDecimals)
{
    const struct {
        std::u16string token;
        double value;
    } numbers[] = {{u"12.5", 12.5}, {u"-3e2", -300.0}, {u"+4", 4.0}, {u"abc", 0.0}, {u"7x", 7.0}, {u"--1", 0.0}};
    for (const auto& entry : numbers) {
        EXPECT_DOUBLE_EQ(cs_utils::ParseLeadingNumber(entry.token), entry.value);
    }
    // The exponent moves the count: "1.25e1" has 2 - 1 = 1 decimal and "1.5e-3" has 1 + 3 = 4. The
    // result does not fall below 0, as "1e5" shows. Trailing zeros count, blanks around the number
    // do not.
    const struct {
        std::u16string text;
        int decimals;
    } decimals[] = {{u"12.500", 3}, {u"1.25e1", 1}, {u"1.5e-3", 4}, {u"12", 0}, {u" 0.25 ", 2}, {u"1e5", 0}};
    for (const auto& entry : decimals) {
        EXPECT_EQ(cs_utils::CountDecimals(entry.text), entry.decimals);
    }
}

// ---- geoids ----

std::string OstrelGeoidXml(const std::string& children)
{
    // Gives the geoid an id and a name but no datum, which is why the tests below find WGS84 as
    // its datum name.
    return "<jov:Geoid id=\"GEO1\"><jov:Name>Geo</jov:Name>" + children + "</jov:Geoid>";
}

// The kind is 0 for a regional geoid, 1 for tables and 2 for neither; a regional geoid wins over a
// table beside it. A bad type or a refused file leaves the geoid in place.
TEST(OstrelCsTablesReadTest, GeoidKindsAndTypes)
{
    // One node with one value, the smallest table whose data matches its declared count.
    const std::string table = "<jov:TableGeoid><jov:Passport>" + OstrelCsPassportXml("0 0", "0 0", "1", "1", "1") +
                              "</jov:Passport><jov:Data>1</jov:Data></jov:TableGeoid>";
    const struct {
        const char* what;
        std::string children;
        int kind;
        // Without a regional geoid this stays "gff", but a regional geoid that names no type gets
        // "GeoidGFF". Words are matched with their case, so "uk" gives "RegionalUK" while "UK" is
        // reported and becomes "unknown".
        std::string type;
        // Empty both when no file was given and when its path leads out of the folder; in the
        // second case the message tells them apart.
        std::string file;
        std::vector<std::string> messages;
    } cases[] = {
        {"regional beside a table", "<jov:RegionalGeoid><jov:DataFile>g.gff</jov:DataFile></jov:RegionalGeoid>" + table,
         0, "GeoidGFF", "g.gff", {}},
        {"tables only", table, 1, "gff", "", {}},
        {"neither", "", 2, "gff", "", {}},
        {"a known type", "<jov:RegionalGeoid><jov:DataFile>g.bin</jov:DataFile><jov:Type>uk</jov:Type>"
                         "</jov:RegionalGeoid>",
         0, "RegionalUK", "g.bin", {}},
        {"a type in capitals", "<jov:RegionalGeoid><jov:DataFile>g.bin</jov:DataFile><jov:Type>UK</jov:Type>"
                               "</jov:RegionalGeoid>",
         0, "unknown", "g.bin", {"Unknown geoid type (UK)"}},
        {"a file outside the folder", "<jov:RegionalGeoid><jov:DataFile>..\\..\\etc\\g.bin</jov:DataFile>"
                                      "</jov:RegionalGeoid>",
         0, "GeoidGFF", "", {"File ..\\..\\etc\\g.bin is outside the document's folder and is not used"}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelCsXml(OstrelGeoidXml(entry.children)));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        const auto* system = read.System();
        ASSERT_NE(system, nullptr) << entry.what;
        ASSERT_TRUE(system->HasGeoid()) << entry.what;
        const auto geoid = system->GetGeoid();
        EXPECT_EQ(geoid->GetGeoidKind(), entry.kind) << entry.what;
        EXPECT_EQ(test::Utf8(geoid->GetRegionalGeoid().Type), entry.type) << entry.what;
        EXPECT_EQ(test::Utf8(geoid->GetRegionalGeoid().GetFileName()), entry.file) << entry.what;
        EXPECT_EQ(test::Utf8(geoid->GetDatumName()), "WGS84") << entry.what;
    }
}

// These fields stand directly under the coordinate system instead of in a geoid element. The name
// decides whether a geoid is made: a type by itself makes none, and a name by itself is enough.
TEST(OstrelCsTablesReadTest, OlderGeoidFields)
{
    const struct {
        const char* what;
        std::string children;
        bool hasGeoid;
        // A type of 99 becomes "Region99". Without a type the text stays empty here, unlike a
        // regional geoid element, which falls back to "GeoidGFF".
        std::string type;
        std::string file;
        std::vector<std::string> messages;
    } cases[] = {
        {"name, source and type", "<jov:GeoidName>N</jov:GeoidName><jov:GeoidSource>g.gff</jov:GeoidSource>"
                                  "<jov:GeoidType>99</jov:GeoidType>",
         true, "Region99", "g.gff", {}},
        {"a source leading out of the folder",
         "<jov:GeoidName>N</jov:GeoidName><jov:GeoidSource>..\\g.gff</jov:GeoidSource>", true, "", "",
         {"File ..\\g.gff is outside the document's folder and is not used"}},
        {"a type without a name", "<jov:GeoidType>99</jov:GeoidType>", false, "", "", {}},
        {"a name without a type", "<jov:GeoidName>N</jov:GeoidName>", true, "", "", {}},
    };
    for (const auto& entry : cases) {
        OstrelCsReader read;
        read.Read(OstrelCsXml(entry.children));
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        const auto* system = read.System();
        ASSERT_NE(system, nullptr) << entry.what;
        ASSERT_EQ(system->HasGeoid(), entry.hasGeoid) << entry.what;
        // The case without a geoid ends here, as there is nothing to look into. The others are of
        // kind 0, the regional kind, even when no file could be used.
        if (entry.hasGeoid) {
            EXPECT_EQ(system->GetGeoid()->GetGeoidKind(), 0) << entry.what;
            EXPECT_EQ(test::Utf8(system->GetGeoid()->GetRegionalGeoid().Type), entry.type) << entry.what;
            EXPECT_EQ(test::Utf8(system->GetGeoid()->GetRegionalGeoid().GetFileName()), entry.file) << entry.what;
        }
    }
}

} // namespace
} // namespace jov::ie
