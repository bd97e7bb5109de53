/*
 * Checks the text and the warnings that the element writer gives for object lists, survey
 * cross-section sets, stake report configurations and stake reports. The tests of sets and reports
 * are tables: each row fills a new object through a callback, and a shared helper writes it and
 * compares text and warnings. The tests of filled object lists keep a document open instead,
 * because they also need its id generator before or after the write. Ids are numbered per prefix
 * as objects are first met, so the order of writing decides the numbers in the expected texts.
 */
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurveyXSection.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelTextAfterUnits;

// The name is written for a list without entries too, and no Object element follows it.
TEST(OstrelObjectListTest, EmptyListWritesItsNameOnly)
{
    DexObjectList list;
    list.SetName(Wide("Sel"));
    EXPECT_EQ(WriteOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteObjectList(list); }),
              "<jov:Name>Sel</jov:Name>");
}

// The list is keyed by object id. Four objects with three different keys go in, and three
// references come out, sorted A, B, C.
TEST(OstrelObjectListTest, ObjectsComeOutInKeyOrderAndAKeyIsTakenOnce)
{
    OstrelTestDocument document;
    document.OpenWithUnits();
    DexDesignPoint pointB;
    pointB.SetId(Wide("B"));
    DexPolyLine lineA(false);
    lineA.SetId(Wide("A"));
    DexDesignPoint pointC;
    pointC.SetId(Wide("C"));
    // Has the same key as pointC, so the list can hold just one of the two.
    DexDesignPoint replacement;
    replacement.SetId(Wide("C"));
    // The polyline was written before: the list names it by that id.
    document.Ids().GetId(4, static_cast<const DexObject*>(&lineA), false);

    DexObjectList list;
    list.SetName(Wide("Sel"));
    // Added in the order C, B, A, C, so the sorted output can't be the order of adding.
    list.AddObject(&pointC);
    list.AddObject(&pointB);
    list.AddObject(&lineA);
    list.AddObject(&replacement);
    OstrelTestLogger logger;
    document.Writer().WriteObjectList(list);
    // Adding a key twice and replacing its object raises no warning.
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
    // A keeps POL1 from the earlier call. B and C have no ids yet and are numbered as they are
    // written, which gives DPT1 and DPT2.
    EXPECT_EQ(document.CompactAfterUnits(), "<jov:Name>Sel</jov:Name><jov:Object idRef=\"POL1\"/>"
                                            "<jov:Object idRef=\"DPT1\"/><jov:Object idRef=\"DPT2\"/>");
    // The replaced point is not referred to.
    EXPECT_EQ(document.Ids().GetId(2, static_cast<const DexObject*>(&replacement), true), Wide("DPT2"));
}

// The list writer has no type of its own for a plane. It warns but still writes a reference, and
// the id in it depends on whether the plane already had one.
TEST(OstrelObjectListTest, APlaneIsReportedAndKeepsTheIdItWasWrittenWith)
{
    for (const bool writtenBefore : {false, true}) {
        OstrelTestDocument document;
        document.OpenWithUnits();
        DexPlane plane;
        plane.SetId(Wide("P"));
        // Stands in for a plane that was written earlier in the document, which gives it the id
        // PLN1.
        if (writtenBefore)
            document.Ids().GetId(62, &plane, false);
        DexObjectList list;
        list.AddObject(&plane);
        OstrelTestLogger logger;
        document.Writer().WriteObjectList(list);
        // The warning comes in both runs: having an id already does not make the type known.
        EXPECT_EQ(logger.Texts(), std::vector<std::string>{"Unknown Object type (15)"});
        // Without an earlier id the plane is numbered with the prefix of the design points.
        const std::string expectedId = writtenBefore ? "PLN1" : "DPT1";
        // The list was given no name, and its Name element is written empty rather than left out.
        EXPECT_EQ(document.CompactAfterUnits(),
                  "<jov:Name></jov:Name><jov:Object idRef=\"" + expectedId + "\"/>")
            << writtenBefore;
    }
}

// An empty set name leaves out the Name element, unlike in an object list. The four numbers of a
// point are written even when they are zero, and the code reference only when a code is set.
TEST(OstrelSurveyXSectionTest, SetsAndPoints)
{
    // The point is given this object's address, so it is declared ahead of the table and outlives
    // the sets.
    DexCodeDescription code(Wide("TREE"));
    const struct {
        const char* what;
        const char* name;
        std::function<void(DexSurveyXSectionSet&)> fill;
        std::string expected;
    } cases[] = {
        {"empty name", "", [](DexSurveyXSectionSet&) {}, ""},
        {"zero point without code", "X1",
         [](DexSurveyXSectionSet& s) { s.AddPoint(std::make_unique<DexSurveyXSectionPoint>()); },
         "<jov:Name>X1</jov:Name><jov:SurveyXSectionPoint><jov:Station>0.000000</jov:Station>"
         "<jov:StationOffset>0.000000</jov:StationOffset><jov:Offset>0.000000</jov:Offset>"
         "<jov:Elevation>0.000000</jov:Elevation></jov:SurveyXSectionPoint>"},
        {"points in order, one coded", "",
         [&](DexSurveyXSectionSet& s) {
             auto first = std::make_unique<DexSurveyXSectionPoint>();
             // No unit conversion shows here: 120.5 comes out as 120.500000, and the sign of the
             // offset is kept.
             first->SetStation(120.5);
             first->SetStationOffset(-1.25);
             first->SetOffset(3.5);
             first->SetElevation(10.125);
             first->SetCodeDescription(&code);
             // The set takes over the point, so first must not be used after this line.
             s.AddPoint(std::move(first));
             auto second = std::make_unique<DexSurveyXSectionPoint>();
             // Only the station is set. The other three values must appear as zeros and not repeat
             // those of the first point.
             second->SetStation(140);
             s.AddPoint(std::move(second));
         },
         "<jov:SurveyXSectionPoint><jov:Station>120.500000</jov:Station>"
         "<jov:StationOffset>-1.250000</jov:StationOffset><jov:Offset>3.500000</jov:Offset>"
         "<jov:Elevation>10.125000</jov:Elevation><jov:CodeDescriptionRef idRef=\"COD1\"/></jov:SurveyXSectionPoint>"
         "<jov:SurveyXSectionPoint><jov:Station>140.000000</jov:Station>"
         "<jov:StationOffset>0.000000</jov:StationOffset><jov:Offset>0.000000</jov:Offset>"
         "<jov:Elevation>0.000000</jov:Elevation></jov:SurveyXSectionPoint>"},
    };
    for (const auto& c : cases) {
        DexSurveyXSectionSet set;
        set.SetName(Wide(c.name));
        c.fill(set);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteSurveyXSectionSet(set); },
                                         c.expected, std::vector<std::string>{}, c.what);
    }
}

// The report type is always written, and so is the HeaderFields element, even when it is empty.
// Types 0 and 7 both read "undefined", but only 7 gives a warning.
TEST(OstrelStakeReportTest, Configurations)
{
    // Left open on purpose: the row that uses it adds the other two tolerances and the end tag.
    // Setting the easting alone brings out all three, while a configuration with none set writes
    // no Tolerances element.
    const char* const zeroTolerances = "<jov:Tolerances><jov:Northing>0.000000</jov:Northing>";
    const struct {
        const char* what;
        int type;
        std::function<void(DexStakeReportConfig&)> fill;
        std::string expected;
        // Null means that no warning is expected.
        const char* warning;
    } cases[] = {
        {"bare", 0, [](DexStakeReportConfig&) {},
         "<jov:Name>C</jov:Name><jov:ReportType>undefined</jov:ReportType><jov:HeaderFields></jov:HeaderFields>",
         nullptr},
        {"easting tolerance only", 5, [](DexStakeReportConfig& c) { c.SetEastingTolerance(0.05); },
         std::string("<jov:Name>C</jov:Name><jov:ReportType>slope</jov:ReportType>"
                     "<jov:HeaderFields></jov:HeaderFields>") +
             zeroTolerances + "<jov:Easting>0.050000</jov:Easting><jov:Elevation>0.000000</jov:Elevation>"
                              "</jov:Tolerances>",
         nullptr},
        {"header fields in order", 2,
         [](DexStakeReportConfig& c) {
             c.AddHeaderField(Wide("Job"));
             // The ampersand checks that field text is escaped: it must come out as &amp;.
             c.AddHeaderField(Wide("Crew & date"));
         },
         "<jov:Name>C</jov:Name><jov:ReportType>line_or_arc</jov:ReportType><jov:HeaderFields>"
         "<jov:HeaderField>Job</jov:HeaderField><jov:HeaderField>Crew &amp; date</jov:HeaderField></jov:HeaderFields>",
         nullptr},
        {"unknown type", 7, [](DexStakeReportConfig&) {},
         "<jov:Name>C</jov:Name><jov:ReportType>undefined</jov:ReportType><jov:HeaderFields></jov:HeaderFields>",
         "Unknown stake report type (7)"},
    };
    for (const auto& c : cases) {
        // The type is handed over at construction, so each row needs a configuration of its own.
        DexStakeReportConfig config(c.type);
        config.SetName(Wide("C"));
        c.fill(config);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteStakeReportConfig(config); },
                                         c.expected, ExpectedOstrelWarnings(c.warning), c.what);
    }
}

// A report writes its name, then a reference to its configuration if it has one, then its records.
// Within a record the fields come before the date, whatever order they were set in.
TEST(OstrelStakeReportTest, Reports)
{
    // Shared by two rows, and both expect SRC1.
    const auto config = boost::make_shared<DexStakeReportConfig>(1);
    const struct {
        const char* what;
        boost::shared_ptr<DexStakeReportConfig> config;
        std::function<void(DexStakeReport&)> fill;
        std::string expected;
        const char* warning;
    } cases[] = {
        {"no configuration", nullptr, [](DexStakeReport&) {}, "<jov:Name>R</jov:Name>", nullptr},
        {"record without fields", config,
         [](DexStakeReport& r) {
             auto record = boost::make_shared<DexStakeReportRecord>();
             // The date is plain text and is written just as given.
             record->SetDateTime(Wide("2024-03-01 07:30"));
             r.AddRecord(record);
         },
         "<jov:Name>R</jov:Name><jov:Config idRef=\"SRC1\"/><jov:Record>"
         "<jov:DateTime>2024-03-01 07:30</jov:DateTime></jov:Record>",
         nullptr},
        {"fields in order, an unknown type", config,
         [](DexStakeReport& r) {
             auto record = boost::make_shared<DexStakeReportRecord>();
             record->AddField(Wide("P7"), DexStakeReportRecord::FieldLocation);
             // Type 3 is unknown: the field is kept and written as "common", with a warning. Its
             // empty value still gets a Value element, as does the date that this record never
             // sets.
             record->AddField(Wide(""), 3);
             r.AddRecord(record);
         },
         "<jov:Name>R</jov:Name><jov:Config idRef=\"SRC1\"/><jov:Record>"
         "<jov:Field><jov:Type>location</jov:Type><jov:Value>P7</jov:Value></jov:Field>"
         "<jov:Field><jov:Type>common</jov:Type><jov:Value></jov:Value></jov:Field>"
         "<jov:DateTime></jov:DateTime></jov:Record>",
         "Unknown stake report field type (3)"},
    };
    for (const auto& c : cases) {
        DexStakeReport report(c.config);
        report.SetName(Wide("R"));
        c.fill(report);
        test::ExpectOstrelTextAfterUnits([&](OstrelXmlElemWriter& w) { w.WriteStakeReport(report); },
                                         c.expected, ExpectedOstrelWarnings(c.warning), c.what);
    }
}

} // namespace
} // namespace jov::ie
