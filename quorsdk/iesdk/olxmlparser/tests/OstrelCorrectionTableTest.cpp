/*
 * Checks how correction tables are written: the data text with its rows, units and number format,
 * and the XML elements around it. NorthSeaTable and the counting helpers make tables whose values
 * equal their index, so a break in the wrong place shows at once. The first tests call the data
 * text function directly; the later ones go through WriteCorrectionTable and compare the whole
 * element and its warnings. The units come from a small owner object, apart from the table, which
 * holds degrees or metres.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECorrectionTable.h"
#include "ieUtils/IECsUnits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::Wide;
using test::WriteOstrelTextAfterUnits;

// The units of a table's owner.
class CorrectionOwnerUnits : public cs_utils::IDexCsUnitsInterface {
public:
    // Takes the unit codes as plain numbers and gives them back unchanged, so a test can pair any
    // length unit with any angle unit.
    CorrectionOwnerUnits(int linear, int latLon) : m_linear(linear), m_latLon(latLon) {}
    int GetDistanceUnits() const override { return m_linear; }
    int GetLatLonUnits() const override { return m_latLon; }

private:
    int m_linear;
    int m_latLon;
};

// Unit codes as the owner returns them. The first is a length unit and the other two are angle
// units, so they are not interchangeable although all are int.
constexpr int kTableOwnerIntFeet = 2;
constexpr int kTableOwnerArcSeconds = 5;
constexpr int kTableOwnerDegrees = 3;

// The geographic table of 54 to 58 north, 8 to 16 east, steps 0.5 and 2.
cs_utils::CorrectionTable NorthSeaTable(int dimension, int order, const std::vector<double>& values)
{
    cs_utils::CorrectionTable table(cs_utils::ckGeographic);
    // The order is minimum latitude, minimum longitude, maximum latitude, maximum longitude, and
    // then the coordinate kind.
    table.Passport.Area = {54.0, 8.0, 58.0, 16.0, cs_utils::ckGeographic};
    table.Passport.LatNorthingStep = 0.5;
    table.Passport.LonEastingStep = 2.0;
    table.Passport.DataDimension = dimension;
    table.Passport.TraversalOrder = order;
    // A shared array is what SetValues takes, so the values are copied out of the vector first. An
    // empty vector is fine: the array has no elements and the count is 0.
    boost::shared_array<double> stored(new double[values.size()]);
    std::copy(values.begin(), values.end(), stored.get());
    // The count need not fit the area. With two values a node the full table would have 9 * 5 * 2
    // = 90 values, while the tests pass between 0 and 40.
    table.SetValues(stored, static_cast<int>(values.size()));
    return table;
}

std::vector<double> CountingTableValues(int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i);
    return values;
}

// "0 1 2 ..." with a blank and a line feed before each multiple of `row`.
std::string CountingTableText(int count, int row)
{
    // For 4 values in rows of 2 the result is "0 1 \n2 3\n": the blank stays before the line feed,
    // and the last value is followed by a line feed alone.
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The check for i > 0 is needed because 0 is a multiple of any row length and would
        // otherwise put a break before the first value.
        if (i > 0)
            text += (i % row == 0) ? " \n" : " ";
        text += std::to_string(i);
    }
    return text + "\n";
}

std::string CorrectionDataText(const cs_utils::CorrectionTable& table, const CorrectionOwnerUnits& units)
{
    return jov::test::Utf8(OstrelXmlElemWriter::CorrectionTableDataText(table, units));
}

TEST(OstrelCorrectionTableTest, DataTextRowsFollowTheTraversalAxis)
{
    // Degrees leave the stored angles as they are, so the counting values can be compared
    // unchanged.
    const CorrectionOwnerUnits degrees(0, kTableOwnerDegrees);
    // Along the longitude: (8 / 2 + 1) nodes of two values; along the
    // latitude: (4 / 0.5 + 1) nodes.
    EXPECT_EQ(CorrectionDataText(NorthSeaTable(2, 3, CountingTableValues(25)), degrees), CountingTableText(25, 10));
    // Order 0 runs along the latitude: 9 nodes of two values make rows of 18, so 40 values give
    // rows of 18, 18 and 4. Order 3 above runs along the longitude: 5 nodes make rows of 10.
    EXPECT_EQ(CorrectionDataText(NorthSeaTable(2, 0, CountingTableValues(40)), degrees), CountingTableText(40, 18));
    // A whole number of rows ends with the last value and one line feed.
    EXPECT_EQ(CorrectionDataText(NorthSeaTable(2, 3, CountingTableValues(20)), degrees), CountingTableText(20, 10));
}

TEST(OstrelCorrectionTableTest, DataTextWithoutARowLengthIsOneLine)
{
    const CorrectionOwnerUnits degrees(0, kTableOwnerDegrees);
    // None of these gives a usable row length. A step of 0 divides by zero, NAN stays undefined, a
    // maximum of -40 gives (-40 - 8) / 2 + 1 = -23 nodes, and dimension 0 makes a row of 0 values.
    // The text must then have no breaks, and the row length must not be used as a divisor.
    const struct {
        const char* what;
        double lonStep;
        double maxLon;
        int dimension;
    } cases[] = {
        {"zero step", 0.0, 16.0, 2},
        {"undefined step", NAN, 16.0, 2},
        {"reversed limits", 2.0, -40.0, 2},
        {"no dimension", 2.0, 16.0, 0},
    };
    for (const auto& c : cases) {
        cs_utils::CorrectionTable table = NorthSeaTable(c.dimension, 3, CountingTableValues(25));
        table.Passport.LonEastingStep = c.lonStep;
        table.Passport.Area.MaxLonEasting = c.maxLon;
        // A row length of 1000 is beyond the 25 values, so the expected text has no break except
        // the final line feed.
        EXPECT_EQ(CorrectionDataText(table, degrees), CountingTableText(25, 1000)) << c.what;
    }
}

TEST(OstrelCorrectionTableTest, DataTextConvertsLengthsAndAngles)
{
    const CorrectionOwnerUnits feetAndSeconds(kTableOwnerIntFeet, kTableOwnerArcSeconds);
    // The stored values are all 1, so the output shows the factor used: 1 degree is 3600 arc
    // seconds and 1 metre is 1 / 0.3048 = 3.28084 feet. The dimension decides which values of a
    // node are angles, except in a grid table, where both are lengths.
    const struct {
        const char* what;
        int dimension;
        int coordinateKind;
        int count;
        std::string expected;
    } cases[] = {
        {"dimension 3: the third value of a node is a height", 3, cs_utils::ckGeographic, 6,
         "3600 3600 3.28084 3600 3600 3.28084\n"},
        {"dimension 2: angles", 2, cs_utils::ckGeographic, 2, "3600 3600\n"},
        {"dimension 1: undulations", 1, cs_utils::ckGeographic, 2, "3.28084 3.28084\n"},
        {"grid table: all lengths", 2, cs_utils::ckGrid, 2, "3.28084 3.28084\n"},
    };
    for (const auto& c : cases) {
        // The parentheses matter: they make `count` values of 1, where braces would make a list of
        // two numbers.
        cs_utils::CorrectionTable table = NorthSeaTable(c.dimension, 3, std::vector<double>(std::size_t(c.count), 1.0));
        // The table was created as geographic; changing the kind of the area alone is enough to
        // have the values treated as lengths.
        table.Passport.Area.CoordinateKind = c.coordinateKind;
        EXPECT_EQ(CorrectionDataText(table, feetAndSeconds), c.expected) << c.what;
    }
}

TEST(OstrelCorrectionTableTest, DataTextNumbers)
{
    const CorrectionOwnerUnits degrees(0, kTableOwnerDegrees);
    // Numbers have six significant digits, drop trailing zeros and change to an exponent when very
    // small or large: 123456789 becomes 1.23457e+08. DBL_MAX, the unset value, becomes INF, while
    // an undefined angle stays NaN.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.25, "0.25"},       {0.00001, "1e-05"}, {123456789.0, "1.23457e+08"}, {-1.5, "-1.5"},
        {1.0 / 3.0, "0.333333"}, {NAN, "NaN"},    {DBL_MAX, "INF"},             {0.0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CorrectionDataText(NorthSeaTable(2, 3, {c.value}), degrees), std::string(c.text) + "\n") << c.text;
    }
    // An undefined length becomes the unset value.
    EXPECT_EQ(CorrectionDataText(NorthSeaTable(1, 3, {NAN}), degrees), "INF\n");
    // A table without values still gives its closing line feed.
    EXPECT_EQ(CorrectionDataText(NorthSeaTable(2, 3, {}), degrees), "\n");
}

// The passport of a table nobody has filled in. It has the dimension 3 but no traversal order, as
// the default order is not written.
const char* const kNewTablePassport =
    "<jov:Passport><jov:MinLatNorthing>0.000000000000</jov:MinLatNorthing>"
    "<jov:MinLonEasting>0.000000000000</jov:MinLonEasting><jov:MaxLatNorthing>0.000000000000</jov:MaxLatNorthing>"
    "<jov:MaxLonEasting>0.000000000000</jov:MaxLonEasting><jov:LatNorthingStep>0.000000000000</jov:LatNorthingStep>"
    "<jov:LonEastingStep>0.000000000000</jov:LonEastingStep><jov:DataDimension>3</jov:DataDimension></jov:Passport>";

TEST(OstrelCorrectionTableTest, Elements)
{
    const CorrectionOwnerUnits degrees(0, kTableOwnerDegrees);
    // Unknown numbers give a warning and do not stop the writing, but the outcome differs. An
    // unknown process method or traversal order is left out of the XML, while the unknown
    // dimension 4 is written as 3, so these cases all expect the passport of a new table. A null
    // warning means that none is expected.
    const struct {
        const char* what;
        std::function<void(cs_utils::CorrectionTable&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"new table: defaults left out, limits and steps written at 0", [](cs_utils::CorrectionTable&) {},
         std::string(kNewTablePassport) + "<jov:Data></jov:Data>", nullptr},
        {"means, codes, qualities and day",
         [](cs_utils::CorrectionTable& t) {
             t.MeanLatNorthing = 56.0;
             t.MeanLonEasting = 12.5;
             t.MeanHeight = 40.0;
             t.HorizontalInterpolation = 2;
             t.VerticalInterpolation = 1;
             t.HeightProcessMethod = 1;
             t.HorizontalTableQuality = 0.5f;
             t.VerticalTableQuality = 0.25f;
             t.ModifiedJulianDay = 60000;
             t.Passport.TraversalOrder = 7;
             t.Passport.DataDimension = 1;
         },
         "<jov:MeanLatNorthing>56.000000000000</jov:MeanLatNorthing>"
         "<jov:MeanLonEasting>12.500000000000</jov:MeanLonEasting><jov:MeanHeight>40.000000</jov:MeanHeight>"
         "<jov:HorizontalInterpolation>bispline</jov:HorizontalInterpolation>"
         "<jov:VerticalInterpolation>biquadratic</jov:VerticalInterpolation>"
         "<jov:HeightProcessMethod>physical_target</jov:HeightProcessMethod>"
         "<jov:HorizontalTableQuality>0.500000</jov:HorizontalTableQuality>"
         "<jov:VerticalTableQuality>0.250000</jov:VerticalTableQuality>"
         "<jov:ModifiedJulianDay>60000</jov:ModifiedJulianDay>"
             "<jov:Passport><jov:MinLatNorthing>0.000000000000</jov:MinLatNorthing>"
             "<jov:MinLonEasting>0.000000000000</jov:MinLonEasting>"
             "<jov:MaxLatNorthing>0.000000000000</jov:MaxLatNorthing>"
             "<jov:MaxLonEasting>0.000000000000</jov:MaxLonEasting>"
             "<jov:LatNorthingStep>0.000000000000</jov:LatNorthingStep>"
             "<jov:LonEastingStep>0.000000000000</jov:LonEastingStep><jov:DataDimension>1</jov:DataDimension>"
             "<jov:TraversalOrder>NW</jov:TraversalOrder></jov:Passport>"
             "<jov:Data></jov:Data>",
         nullptr},
        {"unknown process method", [](cs_utils::CorrectionTable& t) { t.HeightProcessMethod = 9; },
         std::string(kNewTablePassport) + "<jov:Data></jov:Data>", "Unknown process method (9)"},
        {"unknown dimension", [](cs_utils::CorrectionTable& t) { t.Passport.DataDimension = 4; },
         std::string(kNewTablePassport) + "<jov:Data></jov:Data>", "Unknown data dimension type (4)"},
        {"unknown traversal order", [](cs_utils::CorrectionTable& t) { t.Passport.TraversalOrder = 8; },
         std::string(kNewTablePassport) + "<jov:Data></jov:Data>", "Unknown traversal order (8)"},
    };
    for (const auto& c : cases) {
        cs_utils::CorrectionTable table(cs_utils::ckGeographic);
        c.fill(table);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteOstrelTextAfterUnits(
                      [&](OstrelXmlElemWriter& w) {
                          // WriteCorrectionTable writes just the children, so the caller has to
                          // open and close the element around them.
                          w.WriteStartTag(Wide("jov:CorrectionTable"));
                          w.WriteCorrectionTable(table, degrees);
                          w.WriteEndTag(Wide("jov:CorrectionTable"));
                      },
                      &warnings),
                  "<jov:CorrectionTable>" + c.expected + "</jov:CorrectionTable>")
            << c.what;
        EXPECT_EQ(warnings, test::ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

TEST(OstrelCorrectionTableTest, GridTableInFeet)
{
    const CorrectionOwnerUnits feet(kTableOwnerIntFeet, 6);
    cs_utils::CorrectionTable table(cs_utils::ckGrid);
    // Metres, as stored: the limit 1000 becomes 1000 / 0.3048 = 3280.839895 feet, and the step 50
    // becomes 164.041995. Limits and steps of a grid table get six decimals, those of a geographic
    // one twelve.
    table.Passport.Area = {1000.0, 2000.0, 1100.0, 2200.0, cs_utils::ckGrid};
    table.Passport.LatNorthingStep = 50.0;
    table.Passport.LonEastingStep = 100.0;
    table.Passport.DataDimension = 2;
    boost::shared_array<double> values(new double[6]{1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    table.SetValues(values, 6);
    const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteCorrectionTable(table, feet); });
    // The data has its own number format, six significant digits without trailing zeros: 6 metres
    // are 19.685 feet here, not 19.685039 as a limit would be written.
    EXPECT_EQ(text, "<jov:Passport><jov:MinLatNorthing>3280.839895</jov:MinLatNorthing>"
                    "<jov:MinLonEasting>6561.679790</jov:MinLonEasting>"
                    "<jov:MaxLatNorthing>3608.923885</jov:MaxLatNorthing>"
                    "<jov:MaxLonEasting>7217.847769</jov:MaxLonEasting>"
                    "<jov:LatNorthingStep>164.041995</jov:LatNorthingStep>"
                    "<jov:LonEastingStep>328.083990</jov:LonEastingStep>"
                    "<jov:DataDimension>2</jov:DataDimension></jov:Passport>"
                    "<jov:Data>3.28084 6.56168 9.84252 13.1234 16.4042 19.685</jov:Data>");
}

TEST(OstrelCorrectionTableTest, DataIsOneRawTextInsideItsElement)
{
    test::OstrelTestDocument document;
    // The document is opened and finished by hand in this test, because the layout around the data
    // element is what it looks at.
    document.OpenWithUnits();
    const CorrectionOwnerUnits degrees(0, kTableOwnerDegrees);
    document.Writer().WriteStartTag(Wide("jov:TableGeoid"));
    // Twelve values in rows of 10 give one break inside the text, between 9 and 10, so a writer
    // that laid out the text anew would be noticed.
    document.Writer().WriteCorrectionTable(NorthSeaTable(2, 3, CountingTableValues(12)), degrees);
    document.Writer().WriteEndTag(Wide("jov:TableGeoid"));
    const std::string text = document.Finish();
    const auto data = text.find("<jov:Data>");
    // The position is used as a start below, and substr throws when it is given npos.
    ASSERT_NE(data, std::string::npos);
    const auto end = text.find("</jov:Data>", data);
    ASSERT_NE(end, std::string::npos);
    // The value text sits between the start tag's line and the end tag's
    // indentation, unescaped and laid out as built.
    EXPECT_NE(text.substr(data, end - data).find(CountingTableText(12, 10)), std::string::npos);
}

} // namespace
} // namespace jov::ie
