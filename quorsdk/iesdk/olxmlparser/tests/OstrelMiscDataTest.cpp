/*
 * Compares the XML text written for field reports and block definitions, together with the
 * warnings raised on the way. A test fills an object in memory and passes a lambda to
 * WriteOstrelTextAfterUnits, which returns the text to compare. Most checks take the whole text,
 * so the order of children and the absence of unset ones count as much as the values. Block
 * definitions are built step by step, since ids and warnings depend on the objects added. The last
 * test bypasses the helper and writes to a document that was never opened, where both calls must
 * throw.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// The characters of the string serve directly as image bytes, so the expected base64 text can be
// worked out by hand: "abc" becomes YWJj. The bytes go through a named vector because TakeData is
// handed a variable, not a temporary.
DexImageInfo MiscTestImage(const std::string& bytes, int format)
{
    DexImageInfo image;
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    image.TakeData(data);
    image.SetFormat(format);
    return image;
}

// What a report writes for a station that was never set: no name, an empty position and unknown
// flags. The element is present in every row of the table below, also for a new report.
const char* const kEmptyReportStation =
    "<jov:Station><jov:Position></jov:Position><jov:PointFlags>unknown</jov:PointFlags></jov:Station>";

TEST(OstrelMiscDataTest, FieldReports)
{
    // Runs far from UTC: the creation date is UTC text whatever the zone.
    test::OstrelZonePin zone("America/Adak");
    // The function of a row changes a report that already has the name R, so the name appears in
    // every expected text. The first row shows what is written without any setting: an empty job
    // name, the station and the NEZ flag, while the other children are left out.
    const struct {
        const char* what;
        std::function<void(DexFieldReport&)> fill;
        std::string expected;
    } cases[] = {
        {"new report", [](DexFieldReport&) {},
         std::string("<jov:Name>R</jov:Name><jov:JobName></jov:JobName>") + kEmptyReportStation +
             "<jov:NEZ>false</jov:NEZ>"},
        {"texts, time, coordinates and feet",
         [](DexFieldReport& r) {
             r.SetAuthorName(Wide("Ann"));
             r.SetJobName(Wide("Job"));
             r.SetProjectName(Wide("Road 7"));
             r.SetNote(Wide("a < b"));
             // 1709278200 is 07:30 UTC on 1 March 2024. In the pinned zone, ten hours behind UTC
             // at that time of year, the local clock shows 21:30 on 29 February, so a conversion
             // through local time would change both date and hour.
             r.SetCreationDate(CTime(1709278200));
             r.SetNEZ(true);
             r.SetCoords({Wide("N 1"), Wide("E 2")});
             r.SetDistUnit(1);
         },
         std::string("<jov:Name>R</jov:Name><jov:AuthorName>Ann</jov:AuthorName><jov:JobName>Job</jov:JobName>"
                     "<jov:ProjectName>Road 7</jov:ProjectName><jov:Note>a &lt; b</jov:Note>"
                     "<jov:CreationDate>2024-03-01T07:30:00Z</jov:CreationDate>") +
             kEmptyReportStation +
             "<jov:NEZ>true</jov:NEZ><jov:Coords>N 1</jov:Coords><jov:Coords>E 2</jov:Coords>"
             "<jov:DistUnit>us_feet</jov:DistUnit>"},
        {"one JPEG image", [](DexFieldReport& r) { r.AddImage(MiscTestImage("abc", DexImageInfo::FormatJpeg)); },
         std::string("<jov:Name>R</jov:Name><jov:JobName></jov:JobName><jov:Image>YWJj</jov:Image>") +
             kEmptyReportStation + "<jov:NEZ>false</jov:NEZ>"},
        {"three images",
         [](DexFieldReport& r) {
             // The first image goes into jov:Image, with its format written only after the NEZ
             // flag; the others follow in jov:ExtraImages in the order added. Format 2 is written
             // as png, while a JPEG image gets no format element. The lengths 2, 1 and 4 cover
             // both kinds of base64 padding: YWI=, YQ== and YWJjZA==.
             r.AddImage(MiscTestImage("ab", 2));
             r.AddImage(MiscTestImage("a", DexImageInfo::FormatJpeg));
             r.AddImage(MiscTestImage("abcd", 2));
         },
         std::string("<jov:Name>R</jov:Name><jov:JobName></jov:JobName><jov:Image>YWI=</jov:Image>") +
             kEmptyReportStation +
             "<jov:NEZ>false</jov:NEZ><jov:ImageFormat>png</jov:ImageFormat><jov:ExtraImages>"
             "<jov:ImageInfo><jov:ImageData>YQ==</jov:ImageData></jov:ImageInfo>"
             "<jov:ImageInfo><jov:ImageData>YWJjZA==</jov:ImageData><jov:ImageFormat>png</jov:ImageFormat>"
             "</jov:ImageInfo></jov:ExtraImages>"},
    };
    for (const auto& c : cases) {
        DexFieldReport report(false);
        report.SetName(Wide("R"));
        c.fill(report);
        std::vector<std::string> warnings;
        EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteFieldReport(report); }, &warnings),
                  c.expected)
            << c.what;
        // Unset texts and an empty station position raise no warning in a field report, whereas a
        // block definition without a reference point does.
        EXPECT_EQ(warnings, std::vector<std::string>{}) << c.what;
    }
}

TEST(OstrelMiscDataTest, TheReportStationCarriesNoIdOrBulge)
{
    DexFieldReport report(true);
    DexStation station(DexStation::DefaultPointFlags, 2);
    station.Set(1, 2, 3);
    station.SetName(Wide("S"));
    station.SetBulge(0.5);
    report.SetStation(station);
    const std::string text = WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteFieldReport(report); });
    // The searched text fixes how the station begins: a tag without an id attribute, then the
    // name, then the position directly after it. The whole text is added to the message to show
    // what was written instead.
    EXPECT_NE(text.find("<jov:Station><jov:Name>S</jov:Name><jov:Position><jov:NEH>"), std::string::npos) << text;
}

TEST(OstrelMiscDataTest, BlockDefinitions)
{
    auto point = boost::make_shared<DexDesignPoint>();
    auto line = boost::make_shared<DexPolyLine>(false);
    auto insert = boost::make_shared<DexBlockInsert>();
    auto multi = boost::make_shared<DexMultiCoordPoint>();
    DexBlockDefinition inner;
    insert->SetScale(0, 1);
    insert->SetScale(1, 1);

    DexBlockDefinition definition;
    definition.SetName(Wide("Tree"));
    definition.AddObject(point);
    // The multi-coordinate point stands between objects that can be written. It has no element in
    // the output and leads to two warnings with its type number 14, and the polyline and the
    // insert after it must still appear.
    definition.AddObject(multi);
    definition.AddObject(line);
    definition.AddObject(insert);
    std::vector<std::string> warnings;
    const std::string text =
        WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBlockDefinition(definition); }, &warnings);
    // Ids are numbered by kind of element: the two stations become STA1 and STA2 although they
    // belong to different objects. The insert has no block and is written without a block element.
    // The missing reference point gives an empty jov:RefPoint and the first of the warnings.
    EXPECT_EQ(text,
              "<jov:Name>Tree</jov:Name><jov:RefPoint></jov:RefPoint><jov:Objects>"
              "<jov:BlockDesignPoint id=\"DPT1\"><jov:Station id=\"STA1\"><jov:Position></jov:Position>"
              "<jov:PointFlags>unknown</jov:PointFlags></jov:Station></jov:BlockDesignPoint>"
              "<jov:BlockPolyline id=\"POL1\"><jov:Name></jov:Name></jov:BlockPolyline>"
              "<jov:BlockBlockInsert id=\"INS1\"><jov:Station id=\"STA2\"><jov:Position></jov:Position>"
              "<jov:PointFlags>unknown</jov:PointFlags></jov:Station></jov:BlockBlockInsert></jov:Objects>");
    EXPECT_EQ(warnings, (std::vector<std::string>{"Undefined center position for Block definition Tree",
                                                  "Unknown Plan entity (14)",
                                                  "Missing exportation for object type 14"}));

    // The opposite case: a reference point but no objects. The coordinates come out with nine
    // decimals, no warning is raised, and jov:Objects is written even though it is empty.
    DexBlockDefinition placed;
    placed.SetName(Wide("Empty"));
    DexPosition3D reference;
    reference.X = 1;
    reference.Y = 2;
    reference.Z = 3;
    placed.SetRefPoint(reference);
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteBlockDefinition(placed); }, &warnings),
              "<jov:Name>Empty</jov:Name><jov:RefPoint><jov:X>1.000000000</jov:X><jov:Y>2.000000000</jov:Y>"
              "<jov:Z>3.000000000</jov:Z></jov:RefPoint><jov:Objects></jov:Objects>");
    // The list still held the three warnings of the first definition before this call, so the
    // helper must replace its content and not add to it.
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST(OstrelMiscDataTest, AFailingOutputPassesTheError)
{
    DexFieldReport report(false);
    DexBlockDefinition definition;
    OstrelTestDocument document; // never opened
    // The error of the XML writer has to pass through both methods to the caller. Empty objects
    // are enough, because the first output already fails, and one failed call does not keep the
    // next from throwing as well.
    EXPECT_THROW(document.Writer().WriteFieldReport(report), XmlWriter::Exception);
    EXPECT_THROW(document.Writer().WriteBlockDefinition(definition), XmlWriter::Exception);
}

} // namespace
} // namespace jov::ie
