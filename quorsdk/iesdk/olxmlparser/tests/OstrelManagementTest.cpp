/*
 * Builds management objects in memory, writes them through the element writer and compares the XML
 * with exact strings. The smaller tests write one object or a few after the units element and look
 * at the text that follows it; the largest writes a whole plan in feet, compares it with a full
 * document and then parses it to check that the references resolve. Ids are handed out per kind of
 * object at first mention, whether that is the object's own start tag or a reference to it, so the
 * order of writing decides the numbers. Units come before any length, and the job's distance unit
 * sets how lengths are converted.
 */
#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IESettings.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::ExpectedOstrelWarnings;
using test::OstrelTestDocument;
using test::OstrelTestLogger;
using test::Wide;

const char* const kSmallPlanGolden =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<jov:OLXML xmlns:vc=\"http://www.w3.org/2007/XMLSchema-versioning\" xmlns:jov=\"jov\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"jov https://schemas.jov-sdk.invalid/schema/olxml-1.6.xsd\">\r\n"
    "\t<jov:Units>\r\n"
    "\t\t<jov:DistanceUnits>int_feet</jov:DistanceUnits>\r\n"
    "\t\t<jov:AngleUnits>dec_deg</jov:AngleUnits>\r\n"
    "\t\t<jov:PressureUnits>hpa</jov:PressureUnits>\r\n"
    "\t\t<jov:TemperatureUnits>celsius</jov:TemperatureUnits>\r\n"
    "\t\t<jov:VolumeUnits>cubic_meters</jov:VolumeUnits>\r\n"
    "\t</jov:Units>\r\n"
    "\t<jov:HorizontalAlignments>\r\n"
    "\t\t<jov:HorizontalAlignment id=\"ALH1\">\r\n"
    "\t\t\t<jov:Name>CL</jov:Name>\r\n"
    "\t\t\t<jov:StaStart>0.000000</jov:StaStart>\r\n"
    "\t\t\t<jov:Length>393.700787402</jov:Length>\r\n"
    "\t\t\t<jov:Elements>\r\n"
    "\t\t\t\t<jov:Line>\r\n"
    "\t\t\t\t\t<jov:StaStart>0.000000</jov:StaStart>\r\n"
    "\t\t\t\t\t<jov:Length>393.700787402</jov:Length>\r\n"
    "\t\t\t\t\t<jov:Start>\r\n"
    "\t\t\t\t\t\t<jov:XY>\r\n"
    "\t\t\t\t\t\t\t<jov:X>3280.839895013</jov:X>\r\n"
    "\t\t\t\t\t\t\t<jov:Y>6561.679790026</jov:Y>\r\n"
    "\t\t\t\t\t\t</jov:XY>\r\n"
    "\t\t\t\t\t</jov:Start>\r\n"
    "\t\t\t\t\t<jov:End>\r\n"
    "\t\t\t\t\t\t<jov:XY>\r\n"
    "\t\t\t\t\t\t\t<jov:X>3280.839895013</jov:X>\r\n"
    "\t\t\t\t\t\t\t<jov:Y>6955.380577428</jov:Y>\r\n"
    "\t\t\t\t\t\t</jov:XY>\r\n"
    "\t\t\t\t\t</jov:End>\r\n"
    "\t\t\t\t</jov:Line>\r\n"
    "\t\t\t</jov:Elements>\r\n"
    "\t\t</jov:HorizontalAlignment>\r\n"
    "\t</jov:HorizontalAlignments>\r\n"
    "\t<jov:Alignments>\r\n"
    "\t\t<jov:Alignment id=\"ALM1\">\r\n"
    "\t\t\t<jov:Name>Main road</jov:Name>\r\n"
    "\t\t\t<jov:Length>393.700787402</jov:Length>\r\n"
    "\t\t\t<jov:StaStart>0.000000</jov:StaStart>\r\n"
    "\t\t\t<jov:HorizontalAlignment idRef=\"ALH1\"/>\r\n"
    "\t\t</jov:Alignment>\r\n"
    "\t</jov:Alignments>\r\n"
    "\t<jov:Management>\r\n"
    "\t\t<jov:Locations>\r\n"
    "\t\t\t<jov:Location id=\"TLO1\">\r\n"
    "\t\t\t\t<jov:Name>Main road</jov:Name>\r\n"
    "\t\t\t\t<jov:Alignments>\r\n"
    "\t\t\t\t\t<jov:AlignmentRef idRef=\"ALM1\"/>\r\n"
    "\t\t\t\t</jov:Alignments>\r\n"
    "\t\t\t\t<jov:Color>ff0000</jov:Color>\r\n"
    "\t\t\t</jov:Location>\r\n"
    "\t\t\t<jov:Location id=\"TLO2\">\r\n"
    "\t\t\t\t<jov:Name>Borrow pit</jov:Name>\r\n"
    "\t\t\t</jov:Location>\r\n"
    "\t\t</jov:Locations>\r\n"
    "\t\t<jov:Materials>\r\n"
    "\t\t\t<jov:Material id=\"TMA1\">\r\n"
    "\t\t\t\t<jov:Name>Cut</jov:Name>\r\n"
    "\t\t\t\t<jov:Usage>cut</jov:Usage>\r\n"
    "\t\t\t</jov:Material>\r\n"
    "\t\t\t<jov:Material id=\"TMA2\">\r\n"
    "\t\t\t\t<jov:Name>Fill</jov:Name>\r\n"
    "\t\t\t\t<jov:Usage>fill</jov:Usage>\r\n"
    "\t\t\t\t<jov:Swell>1.200000</jov:Swell>\r\n"
    "\t\t\t</jov:Material>\r\n"
    "\t\t</jov:Materials>\r\n"
    "\t\t<jov:Quantities>\r\n"
    "\t\t\t<jov:Quantity id=\"TQU1\">\r\n"
    "\t\t\t\t<jov:Location idRef=\"TLO1\"/>\r\n"
    "\t\t\t\t<jov:Material idRef=\"TMA1\"/>\r\n"
    "\t\t\t\t<jov:Amounts>\r\n"
    "\t\t\t\t\t<jov:Amount>\r\n"
    "\t\t\t\t\t\t<jov:EndStation>393.700787</jov:EndStation>\r\n"
    "\t\t\t\t\t\t<jov:Amount>950.000000</jov:Amount>\r\n"
    "\t\t\t\t\t</jov:Amount>\r\n"
    "\t\t\t\t</jov:Amounts>\r\n"
    "\t\t\t</jov:Quantity>\r\n"
    "\t\t</jov:Quantities>\r\n"
    "\t\t<jov:Tasks>\r\n"
    "\t\t\t<jov:Task id=\"TSK1\">\r\n"
    "\t\t\t\t<jov:Name>Earthworks</jov:Name>\r\n"
    "\t\t\t\t<jov:ChildTasks>\r\n"
    "\t\t\t\t\t<jov:ChildTask idRef=\"TSK2\"/>\r\n"
    "\t\t\t\t\t<jov:ChildTask idRef=\"TSK3\"/>\r\n"
    "\t\t\t\t</jov:ChildTasks>\r\n"
    "\t\t\t</jov:Task>\r\n"
    "\t\t\t<jov:Task id=\"TSK2\">\r\n"
    "\t\t\t\t<jov:Name>Excavate</jov:Name>\r\n"
    "\t\t\t\t<jov:ParentTask idRef=\"TSK1\"/>\r\n"
    "\t\t\t\t<jov:StartTime>2024-03-01T07:30:00Z</jov:StartTime>\r\n"
    "\t\t\t\t<jov:Duration>P1DT0H0M0S</jov:Duration>\r\n"
    "\t\t\t\t<jov:Quantities>\r\n"
    "\t\t\t\t\t<jov:QuantityRef idRef=\"TQU1\"/>\r\n"
    "\t\t\t\t</jov:Quantities>\r\n"
    "\t\t\t\t<jov:Location idRef=\"TLO1\"/>\r\n"
    "\t\t\t\t<jov:Amounts>\r\n"
    "\t\t\t\t\t<jov:Amount>\r\n"
    "\t\t\t\t\t\t<jov:StartStation>100.000000</jov:StartStation>\r\n"
    "\t\t\t\t\t\t<jov:EndStation>200.000000</jov:EndStation>\r\n"
    "\t\t\t\t\t\t<jov:Amount>400.000000</jov:Amount>\r\n"
    "\t\t\t\t\t</jov:Amount>\r\n"
    "\t\t\t\t</jov:Amounts>\r\n"
    "\t\t\t</jov:Task>\r\n"
    "\t\t\t<jov:Task id=\"TSK3\">\r\n"
    "\t\t\t\t<jov:Name>Haul &amp; place</jov:Name>\r\n"
    "\t\t\t\t<jov:ParentTask idRef=\"TSK1\"/>\r\n"
    "\t\t\t\t<jov:StartTime>2024-03-02T07:30:00Z</jov:StartTime>\r\n"
    "\t\t\t\t<jov:Duration>P1DT0H0M0S</jov:Duration>\r\n"
    "\t\t\t\t<jov:Material idRef=\"TMA2\"/>\r\n"
    "\t\t\t</jov:Task>\r\n"
    "\t\t</jov:Tasks>\r\n"
    "\t\t<jov:Dependencies>\r\n"
    "\t\t\t<jov:Dependency id=\"TDE1\">\r\n"
    "\t\t\t\t<jov:Predecessor idRef=\"TSK2\"/>\r\n"
    "\t\t\t\t<jov:Successor idRef=\"TSK3\"/>\r\n"
    "\t\t\t\t<jov:Type>finish_start</jov:Type>\r\n"
    "\t\t\t</jov:Dependency>\r\n"
    "\t\t\t<jov:Dependency id=\"TDE2\">\r\n"
    "\t\t\t\t<jov:Predecessor idRef=\"TSK1\"/>\r\n"
    "\t\t\t\t<jov:Successor idRef=\"TSK3\"/>\r\n"
    "\t\t\t\t<jov:Type>start_start</jov:Type>\r\n"
    "\t\t\t</jov:Dependency>\r\n"
    "\t\t</jov:Dependencies>\r\n"
    "\t\t<jov:LocationIntersections>\r\n"
    "\t\t\t<jov:LocationIntersection id=\"TLI1\">\r\n"
    "\t\t\t\t<jov:Name>Access</jov:Name>\r\n"
    "\t\t\t\t<jov:FromLocation idRef=\"TLO1\"/>\r\n"
    "\t\t\t\t<jov:FromStation>1000.000000</jov:FromStation>\r\n"
    "\t\t\t\t<jov:ToLocation idRef=\"TLO2\"/>\r\n"
    "\t\t\t\t<jov:Distance>10.000000</jov:Distance>\r\n"
    "\t\t\t</jov:LocationIntersection>\r\n"
    "\t\t</jov:LocationIntersections>\r\n"
    "\t</jov:Management>\r\n"
    "</jov:OLXML>\r\n";

// A new document: its units (metres unless a job distance unit is given),
// then what `write` writes, which is given back.
std::string WriteManagementText(const std::function<void(OstrelXmlElemWriter&)>& write, int jobDistanceUnits = 27)
{
    OstrelTestDocument document;
    document.Open();
    DexJobInfo job;
    // This value decides the unit of the lengths that follow: with 27 a station of 120 stays
    // 120.000000, with 2 a station of 12.5 becomes 41.010499.
    job.DistanceUnits = jobDistanceUnits;
    DexSettings settings;
    // Throws instead of using an ASSERT macro, because those return without a value and so cannot
    // be used in a function that returns a string.
    if (!document.Writer().WriteUnits(settings, job))
        throw std::runtime_error("units refused");
    write(document.Writer());
    const std::string text = document.Compact();
    // 12 is the length of "</jov:Units>", so the result starts right after the units and holds
    // just what `write` produced.
    return text.substr(text.find("</jov:Units>") + 12);
}

// Task times are UTC text whatever the local zone: run far from UTC.
class OstrelManagementTest : public ::testing::Test {
private:
    // Set for the length of each test. 1709278200 is 07:30 UTC on 1 March 2024 but still the
    // evening of 29 February in Adak, so local time leaking into the text would change even the
    // day.
    test::OstrelZonePin m_zone{"America/Adak"};
};

// Each row changes one aspect of an otherwise plain task and gives the text that must follow its
// name. For the durations, 90061 seconds is 86400 + 3600 + 60 + 1, hence P1DT1H1M1S; a negative
// span puts its sign before the P, and a zero span is not written at all.
TEST_F(OstrelManagementTest, TaskTimesDurationsAndConstraints)
{
    const struct {
        const char* what;
        std::function<void(DexTask&)> fill;
        const char* expected;
        // Null means that nothing may be logged.
        const char* warning;
    } cases[] = {
        {"duration", [](DexTask& t) { t.SetDuration(CTimeSpan(90061)); }, "<jov:Duration>P1DT1H1M1S</jov:Duration>",
         nullptr},
        {"negative duration", [](DexTask& t) { t.SetDuration(CTimeSpan(-90061)); },
         "<jov:Duration>-P1DT1H1M1S</jov:Duration>", nullptr},
        {"no duration", [](DexTask& t) { t.SetDuration(CTimeSpan(0)); }, "", nullptr},
        {"start and finish",
         [](DexTask& t) {
             // The two times are 3600 seconds apart, which gives 07:30 and 08:30.
             t.SetStartTime(CTime(1709278200));
             t.SetFinishTime(CTime(1709281800));
         },
         "<jov:StartTime>2024-03-01T07:30:00Z</jov:StartTime><jov:FinishTime>2024-03-01T08:30:00Z</jov:FinishTime>",
         nullptr},
        {"negative time", [](DexTask& t) { t.SetActualStart(CTime(-5)); }, "", nullptr},
        {"actual times",
         [](DexTask& t) {
             // One second apart, to show that seconds are kept. The row before this one shows a
             // negative time being left out altogether.
             t.SetActualStart(CTime(1709278200));
             t.SetActualFinish(CTime(1709278201));
         },
         "<jov:ActualStart>2024-03-01T07:30:00Z</jov:ActualStart>"
         "<jov:ActualFinish>2024-03-01T07:30:01Z</jov:ActualFinish>",
         nullptr},
        {"constraint 0",
         [](DexTask& t) {
             // A date is supplied on purpose: type 0 has no use for one, so it must not reach the
             // text.
             const CTime date(1709278200);
             t.SetConstraint(0, &date);
         },
         "<jov:Constraint><jov:Type>as_soon_as_possible</jov:Type></jov:Constraint>", nullptr},
        {"constraint 1",
         [](DexTask& t) {
             // Type 1 drops its date in the same way as type 0.
             const CTime date(1709278200);
             t.SetConstraint(1, &date);
         },
         "<jov:Constraint><jov:Type>as_late_as_possible</jov:Type></jov:Constraint>", nullptr},
        {"dated constraint",
         [](DexTask& t) {
             // Type 2 does use its date, so the same value as in the two rows above is now
             // written.
             const CTime date(1709278200);
             t.SetConstraint(2, &date);
         },
         "<jov:Constraint><jov:Type>must_start_on</jov:Type><jov:Date>2024-03-01T07:30:00Z</jov:Date>"
         "</jov:Constraint>",
         nullptr},
        {"dated constraint at 1970",
         [](DexTask& t) {
             // Time 0 counts as no date. The constraint keeps its type, finish_no_later_than, and
             // just the Date element is missing.
             const CTime date(0);
             t.SetConstraint(7, &date);
         },
         "<jov:Constraint><jov:Type>finish_no_later_than</jov:Type></jov:Constraint>", nullptr},
        {"unknown constraint", [](DexTask& t) { t.SetConstraint(9); },
         "<jov:Constraint><jov:Type>as_soon_as_possible</jov:Type></jov:Constraint>",
         "Unknown constraint type (9)"},
        {"status", [](DexTask& t) { t.SetStatus(3); }, "<jov:Status>completed</jov:Status>", nullptr},
        {"unknown status", [](DexTask& t) { t.SetStatus(8); }, "", "Unknown status type (8)"},
        {"surface and amounts",
         [](DexTask& t) {
             // The arguments are start station, end station and amount.
             t.SetSurfaceName(Wide("Final"));
             // Zero is treated differently by field: a start station of 0 is left out, while an
             // amount of 0 is written as 0.000000.
             t.AddAmount(0, 120, 0);
         },
         "<jov:SurfaceName>Final</jov:SurfaceName><jov:Amounts><jov:Amount><jov:EndStation>120.000000"
         "</jov:EndStation><jov:Amount>0.000000</jov:Amount></jov:Amount></jov:Amounts>",
         nullptr},
    };
    for (const auto& c : cases) {
        // A fresh task for each row, so no setting carries over. The name is written first, which
        // is why the comparison below puts it before the expected text.
        DexTask task;
        task.SetName(Wide("T"));
        c.fill(task);
        OstrelTestLogger logger;
        // WriteTask writes the contents only. The surrounding jov:Task tag with its id is up to
        // the caller, so neither appears in the text.
        const std::string text = WriteManagementText([&task](OstrelXmlElemWriter& w) { w.WriteTask(task); });
        EXPECT_EQ(text, "<jov:Name>T</jov:Name>" + std::string(c.expected)) << c.what;
        EXPECT_EQ(logger.Texts(), ExpectedOstrelWarnings(c.warning)) << c.what;
    }
}

// Links between tasks can outlive the task they point to. Such links must vanish from the text
// without leaving an empty reference or an empty container behind.
TEST_F(OstrelManagementTest, TaskHierarchyLeavesOutDestroyedTasks)
{
    auto parent = boost::make_shared<DexTask>();
    auto task = boost::make_shared<DexTask>();
    auto kept = boost::make_shared<DexTask>();
    auto gone = boost::make_shared<DexTask>();
    task->SetParentTask(parent);
    // The child that will be destroyed goes in ahead of the one that stays, so the writer has to
    // skip an entry and carry on, not stop at the first dead one.
    task->AddChildTask(gone);
    task->AddChildTask(kept);
    auto orphan = boost::make_shared<DexTask>();
    // This task's parent and its one child are the same soon-dead task, so neither ParentTask nor
    // ChildTasks may be written for it.
    orphan->SetParentTask(gone);
    orphan->AddChildTask(gone);
    // The links do not own their tasks, so dropping this last owner destroys the task after all
    // links to it were made.
    gone.reset();
    // The name must not show up in the text, because a parent is referred to by id alone.
    parent->SetName(Wide("P"));

    const std::string text = WriteManagementText([&](OstrelXmlElemWriter& w) {
        w.WriteTask(*task);
        w.WriteTask(*orphan);
    });
    // The parent is referred to first and takes the first id.
    EXPECT_EQ(text, "<jov:Name></jov:Name><jov:ParentTask idRef=\"TSK1\"/>"
                    "<jov:ChildTasks><jov:ChildTask idRef=\"TSK2\"/></jov:ChildTasks>"
                    "<jov:Name></jov:Name>");
    // States the main point separately: a dead child must not leave a ChildTask element without an
    // idRef.
    EXPECT_EQ(text.find("<jov:ChildTask/>"), std::string::npos);
}

// Writes one location, two materials and a quantity in a single document, so the expected text
// also shows which optional elements are left out. The first material sets little and the second
// sets nearly everything.
TEST_F(OstrelManagementTest, LocationsMaterialsAndQuantities)
{
    auto location = boost::make_shared<DexTaskLocation>();
    location->SetName(Wide("Km 1"));
    // Red sits in the lowest byte of the stored value, so 255 is written as ff0000.
    location->SetColor(255);
    // Written in braces with upper-case digits, and the eight bytes of the last member follow in
    // array order.
    GUID guid{0x01234567, 0x89ab, 0xcdef, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    location->SetGuid(guid);
    auto fill = boost::make_shared<DexTaskMaterial>();
    fill->SetName(Wide("Fill"));
    fill->SetUnit(Wide("m3"));
    // Usage 2 is written as fill. Dimension type, colour, cost, swell and shrink are not set on
    // this material and so do not appear.
    fill->SetUsage(2);
    auto rock = boost::make_shared<DexTaskMaterial>();
    rock->SetName(Wide("Rock"));
    // 5 is not a known usage: the text falls back to none and the warning checked at the end is
    // logged.
    rock->SetUsage(5);
    rock->SetDimensionType(1);
    // 2 is int_feet. This is the material's own unit and is written even though the job of this
    // document is in metres.
    rock->SetDistanceUnits(2);
    // Green is the middle byte in either byte order, so this value reads the same in the text; the
    // location's red is what shows the swap.
    rock->SetColor(0x00ff00);
    rock->SetCost(12.5);
    rock->SetSwell(1.25);
    rock->SetShrink(0.9);
    // The objects above are written without tags, so nothing has asked for an id before the
    // quantity does. It refers to the location and to the fill material, which therefore become
    // TLO1 and TMA1.
    DexTaskQuantity quantity(location, fill);
    // The start station of 0 is left out and the amount of 0 is written, as for the amounts of a
    // task.
    quantity.AddAmount(0, 120, 0);
    // Both stations are written here, and the values are unchanged because the job is in metres.
    quantity.AddAmount(10, 20, 35.5);

    OstrelTestLogger logger;
    const std::string text = WriteManagementText([&](OstrelXmlElemWriter& w) {
        w.WriteLocation(*location);
        w.WriteMaterial(*fill);
        w.WriteMaterial(*rock);
        w.WriteQuantity(quantity);
    });
    EXPECT_EQ(text, "<jov:UUID>{01234567-89AB-CDEF-0123-456789ABCDEF}</jov:UUID><jov:Name>Km 1</jov:Name>"
                    "<jov:Color>ff0000</jov:Color>"
                    "<jov:Name>Fill</jov:Name><jov:Unit>m3</jov:Unit><jov:Usage>fill</jov:Usage>"
                    "<jov:Name>Rock</jov:Name><jov:Usage>none</jov:Usage><jov:DimensionType>length"
                    "</jov:DimensionType><jov:DistanceUnits>int_feet</jov:DistanceUnits>"
                    "<jov:Color>00ff00</jov:Color><jov:Cost>12.500000</jov:Cost><jov:Swell>1.250000</jov:Swell>"
                    "<jov:Shrink>0.900000</jov:Shrink>"
                    "<jov:Location idRef=\"TLO1\"/><jov:Material idRef=\"TMA1\"/><jov:Amounts>"
                    "<jov:Amount><jov:EndStation>120.000000</jov:EndStation><jov:Amount>0.000000</jov:Amount>"
                    "</jov:Amount><jov:Amount><jov:StartStation>10.000000</jov:StartStation>"
                    "<jov:EndStation>20.000000</jov:EndStation><jov:Amount>35.500000</jov:Amount></jov:Amount>"
                    "</jov:Amounts>");
    // The unknown usage is the one thing logged; the text and the single warning belong together.
    EXPECT_EQ(logger.Texts(), ExpectedOstrelWarnings("Unknown usage (5)"));
}

// A dependency must repeat the ids its tasks were given when they were written and not draw new
// ones.
TEST_F(OstrelManagementTest, DependenciesReferToTheIdsOfTheirTasks)
{
    // Seven tasks, with the dependency joining the third and the seventh. A writer that numbered
    // tasks again on reference would give TSK1 and TSK2 and fail against the expected TSK3 and
    // TSK7.
    std::vector<boost::shared_ptr<DexTask>> tasks;
    for (int i = 0; i < 7; ++i)
        tasks.push_back(boost::make_shared<DexTask>());
    const struct {
        int type;
        // In seconds: 3600 becomes P0DT1H0M0S and -60 becomes -P0DT0H1M0S. A delay of 0 is not
        // written.
        std::int64_t minDelay, maxDelay;
        const char* expected;
        // Null where nothing may be logged. In the row with type 4 a relationship text is written
        // and a warning is logged as well.
        const char* warning;
    } cases[] = {
        {1, 0, 0,
         "<jov:Predecessor idRef=\"TSK3\"/><jov:Successor idRef=\"TSK7\"/><jov:Type>finish_start</jov:Type>",
         nullptr},
        {3, 3600, -60,
         "<jov:Predecessor idRef=\"TSK3\"/><jov:Successor idRef=\"TSK7\"/><jov:Type>start_start</jov:Type>"
         "<jov:MinDelay>P0DT1H0M0S</jov:MinDelay><jov:MaxDelay>-P0DT0H1M0S</jov:MaxDelay>",
         nullptr},
        {4, 0, 0,
         "<jov:Predecessor idRef=\"TSK3\"/><jov:Successor idRef=\"TSK7\"/><jov:Type>finish_finish</jov:Type>",
         "Unknown task relationship type (4)"},
    };
    for (const auto& c : cases) {
        DexTaskDependency dependency(tasks[2], tasks[6]);
        dependency.SetType(c.type);
        dependency.SetMinDelay(CTimeSpan(c.minDelay));
        dependency.SetMaxDelay(CTimeSpan(c.maxDelay));
        OstrelTestLogger logger;
        std::string text = WriteManagementText([&](OstrelXmlElemWriter& w) {
            // Gives every task its id in list order before the dependency mentions any of them.
            // The elements stay empty, as only the ids matter here.
            for (const auto& task : tasks) {
                // 47 is the id code of tasks and yields the TSK prefix. The generator goes by the
                // object's address, so the later references find the same ids.
                w.WriteStartTag(Wide("jov:Task"), Wide("id"), w.GetIdGenerator().GetId(47, task.get(), false), false,
                                false);
                w.WriteEndTag(Wide("jov:Task"));
            }
            w.WriteDependency(dependency);
        });
        // Cuts off everything up to the last task element; 11 is the length of "</jov:Task>".
        text = text.substr(text.rfind("</jov:Task>") + 11);
        EXPECT_EQ(text, c.expected) << c.type;
        EXPECT_EQ(logger.Texts(), ExpectedOstrelWarnings(c.warning)) << c.type;
    }
}

// The two locations are mandatory parts of the text, while stations, distance and direction appear
// only when they were set.
TEST_F(OstrelManagementTest, LocationIntersections)
{
    // Shared by all rows. The ids still start at TLO1 and TLO2 each time, because every row writes
    // a new document and the from location is mentioned first.
    auto from = boost::make_shared<DexTaskLocation>();
    auto to = boost::make_shared<DexTaskLocation>();
    const struct {
        const char* what;
        // Setting a station to 0 counts as giving it: the second row expects FromStation 0.000000,
        // unlike the start station of an amount, which is dropped at 0.
        std::function<void(DexLocationIntersection&)> fill;
        // 27 leaves lengths in metres and 2 turns them into feet.
        int jobUnits;
        const char* expected;
    } cases[] = {
        {"nothing given", [](DexLocationIntersection&) {}, 27,
         "<jov:Name>X</jov:Name><jov:FromLocation idRef=\"TLO1\"/><jov:ToLocation idRef=\"TLO2\"/>"},
        {"from station 0", [](DexLocationIntersection& i) { i.SetFromStation(0); }, 27,
         "<jov:Name>X</jov:Name><jov:FromLocation idRef=\"TLO1\"/><jov:FromStation>0.000000</jov:FromStation>"
         "<jov:ToLocation idRef=\"TLO2\"/>"},
        {"all in feet",
         [](DexLocationIntersection& i) {
             // Metres to feet: 12.5 / 0.3048 is 41.010499, and 0.3048 and 3.048 come out as
             // exactly 1 and 10.
             i.SetFromStation(12.5);
             i.SetToStation(0.3048);
             i.SetDistance(3.048);
             // Written as true here; the rows that do not set it have no Bidirectional element.
             i.SetBidirectional(true);
         },
         2,
         "<jov:Name>X</jov:Name><jov:FromLocation idRef=\"TLO1\"/><jov:FromStation>41.010499</jov:FromStation>"
         "<jov:ToLocation idRef=\"TLO2\"/><jov:ToStation>1.000000</jov:ToStation>"
         "<jov:Distance>10.000000</jov:Distance><jov:Bidirectional>true</jov:Bidirectional>"},
    };
    for (const auto& c : cases) {
        DexLocationIntersection intersection(from, to);
        intersection.SetName(Wide("X"));
        c.fill(intersection);
        EXPECT_EQ(WriteManagementText([&](OstrelXmlElemWriter& w) { w.WriteLocationIntersection(intersection); },
                                      c.jobUnits),
                  c.expected)
            << c.what;
    }
}

// Writes each object of a list as an item element with a new id inside
// its container, as the exporter does.
template <class Item, class Write>
void WriteManagementList(OstrelXmlElemWriter& writer, const char* container, const char* element, int code,
                         const std::vector<boost::shared_ptr<Item>>& items, Write write)
{
    // The container tags are written even for an empty list.
    writer.WriteStartTag(Wide(container));
    for (const auto& item : items) {
        // The id is drawn before the contents are written, so an object not mentioned earlier is
        // numbered by its place in the list.
        writer.WriteStartTag(Wide(element), Wide("id"), writer.GetIdGenerator().GetId(code, item.get(), false), false,
                             false);
        // Writes the contents only, between the tags written here.
        write(writer, *item);
        writer.WriteEndTag(Wide(element));
    }
    writer.WriteEndTag(Wide(container));
}

// Runs the pieces of the other tests together in one document, where ids have to agree between
// lists and every length has to follow the job's unit.
TEST_F(OstrelManagementTest, SmallPlanInFeet)
{
    // The centerline: a horizontal alignment of one straight line, tied
    // into the alignment the first location runs along.
    DexHorizontalAlignment horizontal;
    horizontal.SetName(Wide("CL"));
    // In metres, like every length set below; the text has 393.700787402 feet.
    horizontal.SetLength(120);
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::StartStation, 0);
    line->SetValue(DexLine2D::Length, 120);
    // The line runs 120 metres along the second coordinate: 2000 and 2120 become 6561.679790026
    // and 6955.380577428 feet, while the first stays at 3280.839895013.
    line->SetStartPoint(DexPosition2D(1000, 2000));
    line->SetEndPoint(DexPosition2D(1000, 2120));
    // Ownership moves to the alignment, so `line` must not be used after this.
    horizontal.AddElement(std::move(line));
    DexAlignment centerline;
    centerline.SetName(Wide("Main road"));
    centerline.SetLength(120);
    // The alignment points to `horizontal`, whose address is what links it to the id ALH1. It has
    // to stay alive until the writing is done.
    centerline.SetPart(&horizontal);
    std::vector<boost::shared_ptr<DexTaskLocation>> locations{boost::make_shared<DexTaskLocation>(),
                                                              boost::make_shared<DexTaskLocation>()};
    locations[0]->SetName(Wide("Main road"));
    // Tied by address in the same way, which gives the location its reference to ALM1.
    locations[0]->AddAlignment(&centerline);
    locations[0]->SetColor(255);
    // Has nothing but a name, so its element shows that no empty Alignments or Color is written.
    locations[1]->SetName(Wide("Borrow pit"));
    std::vector<boost::shared_ptr<DexTaskMaterial>> materials{boost::make_shared<DexTaskMaterial>(),
                                                              boost::make_shared<DexTaskMaterial>()};
    materials[0]->SetName(Wide("Cut"));
    // Usage 1 is written as cut.
    materials[0]->SetUsage(1);
    materials[1]->SetName(Wide("Fill"));
    materials[1]->SetUsage(2);
    // A ratio, so it stays 1.200000 in a document in feet.
    materials[1]->SetSwell(1.2);
    std::vector<boost::shared_ptr<DexTaskQuantity>> quantities{
        boost::make_shared<DexTaskQuantity>(locations[0], materials[0])};
    // Only the stations are lengths: the end becomes 393.700787, while the amount of 950 is
    // written unchanged. The start of 0 is left out.
    quantities[0]->AddAmount(0, 120, 950);
    std::vector<boost::shared_ptr<DexTask>> tasks{boost::make_shared<DexTask>(), boost::make_shared<DexTask>(),
                                                  boost::make_shared<DexTask>()};
    tasks[0]->SetName(Wide("Earthworks"));
    // Both directions of each link are set, so the text has a ParentTask in each child and a
    // ChildTasks list in the parent.
    for (int i = 1; i < 3; ++i) {
        tasks[i]->SetParentTask(tasks[0]);
        tasks[0]->AddChildTask(tasks[i]);
        // The second child starts 86400 seconds after the first, on 2 March at the same time of
        // day.
        tasks[i]->SetStartTime(CTime(1709278200 + 86400 * (i - 1)));
        tasks[i]->SetDuration(CTimeSpan(86400));
    }
    tasks[1]->SetName(Wide("Excavate"));
    tasks[1]->AddQuantity(quantities[0]);
    tasks[1]->SetLocation(locations[0]);
    // 30.48 and 60.96 metres are 100 and 200 feet; the amount of 400 is not converted.
    tasks[1]->AddAmount(30.48, 60.96, 400);
    // The ampersand must come out as &amp;amp; in the text, which would otherwise not be
    // well-formed XML.
    tasks[2]->SetName(Wide("Haul & place"));
    tasks[2]->SetMaterial(materials[1]);
    // The first dependency joins the two children, TSK2 and TSK3; the second goes from their
    // parent, TSK1, to TSK3.
    std::vector<boost::shared_ptr<DexTaskDependency>> dependencies{
        boost::make_shared<DexTaskDependency>(tasks[1], tasks[2]),
        boost::make_shared<DexTaskDependency>(tasks[0], tasks[2])};
    // Type 1 is written as finish_start and type 3 as start_start.
    dependencies[0]->SetType(1);
    dependencies[1]->SetType(3);
    std::vector<boost::shared_ptr<DexLocationIntersection>> intersections{
        boost::make_shared<DexLocationIntersection>(locations[0], locations[1])};
    intersections[0]->SetName(Wide("Access"));
    // 304.8 metres are 1000 feet, and the distance of 3.048 metres is 10 feet.
    intersections[0]->SetFromStation(304.8);
    intersections[0]->SetDistance(3.048);

    OstrelTestDocument document;
    document.Open();
    OstrelXmlElemWriter& writer = document.Writer();
    // Comes before any child element, because attributes have to be part of the root's start tag.
    ASSERT_TRUE(writer.WriteRootAttributes());
    DexJobInfo job;
    // 2 selects international feet, which all lengths below are converted to.
    job.DistanceUnits = 2;
    DexSettings settings;
    ASSERT_TRUE(writer.WriteUnits(settings, job));
    OstrelTestLogger logger;
    writer.WriteStartTag(Wide("jov:HorizontalAlignments"));
    // 15 is the id code behind the ALH prefix. The address passed here must be the one the
    // centerline was given, or its reference would get another id.
    writer.WriteStartTag(Wide("jov:HorizontalAlignment"), Wide("id"),
                         writer.GetIdGenerator().GetId(15, &horizontal, false), false, false);
    writer.WriteHorizontalAlignment(horizontal);
    writer.WriteEndTag(Wide("jov:HorizontalAlignment"));
    writer.WriteEndTag(Wide("jov:HorizontalAlignments"));
    writer.WriteStartTag(Wide("jov:Alignments"));
    // Code 73 gives ALM1. It is drawn before the locations are written, and the first location
    // then refers to it.
    writer.WriteStartTag(Wide("jov:Alignment"), Wide("id"), writer.GetIdGenerator().GetId(73, &centerline, false),
                         false, false);
    writer.WriteAlignment(centerline);
    writer.WriteEndTag(Wide("jov:Alignment"));
    writer.WriteEndTag(Wide("jov:Alignments"));
    writer.WriteStartTag(Wide("jov:Management"));
    // The codes 44 to 49 stand for the six lists in the order written and give the prefixes TLO,
    // TMA, TQU, TSK, TDE and TLI.
    WriteManagementList(writer, "jov:Locations", "jov:Location", 44, locations,
                        [](OstrelXmlElemWriter& w, const DexTaskLocation& l) { w.WriteLocation(l); });
    WriteManagementList(writer, "jov:Materials", "jov:Material", 45, materials,
                        [](OstrelXmlElemWriter& w, const DexTaskMaterial& m) { w.WriteMaterial(m); });
    WriteManagementList(writer, "jov:Quantities", "jov:Quantity", 46, quantities,
                        [](OstrelXmlElemWriter& w, const DexTaskQuantity& q) { w.WriteQuantity(q); });
    // The parent is written first and mentions both children before their own elements follow.
    // They get TSK2 and TSK3 at that point, and this matches their list order because they were
    // added to the parent in the same order.
    WriteManagementList(writer, "jov:Tasks", "jov:Task", 47, tasks,
                        [](OstrelXmlElemWriter& w, const DexTask& t) { w.WriteTask(t); });
    WriteManagementList(writer, "jov:Dependencies", "jov:Dependency", 48, dependencies,
                        [](OstrelXmlElemWriter& w, const DexTaskDependency& d) { w.WriteDependency(d); });
    WriteManagementList(
        writer, "jov:LocationIntersections", "jov:LocationIntersection", 49, intersections,
        [](OstrelXmlElemWriter& w, const DexLocationIntersection& i) { w.WriteLocationIntersection(i); });
    writer.WriteEndTag(Wide("jov:Management"));
    const std::string text = document.Finish();

    EXPECT_EQ(text, kSmallPlanGolden);
    // Every value in the plan is a known one, so the writer has nothing to warn about.
    EXPECT_EQ(logger.Texts(), std::vector<std::string>{});
    // Collects the ids and references found while parsing. An empty string from the parse means no
    // error, and the last call then checks that each reference has its target.
    test::OstrelIdCensus census;
    EXPECT_EQ(test::ParseOstrelDocument(text, census), "");
    test::ExpectOstrelReferencesResolve(census);
}

// An error of the output must reach the caller and not be swallowed inside WriteTask.
TEST_F(OstrelManagementTest, AFailingOutputPassesTheError)
{
    DexTask task;
    OstrelTestDocument document; // never opened: every write is refused
    // Even a task with nothing set has its Name element written, so there is something for the
    // unopened document to refuse.
    EXPECT_THROW(document.Writer().WriteTask(task), XmlWriter::Exception);
}

} // namespace
} // namespace jov::ie
