// Transactions, regions, object lists and reports read from crafted
// documents.

#include "OstrelPlanReading.h"

#include "importer/OstrelXmlImporter.h"

#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEPoints.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelDesignPointXml;
using test::OstrelPlanReader;
using test::Utf8;

// The ids go in exactly as given, blanks included, so the caller decides how the list is spaced.
// The session id MSS1 is fixed here and comes back in the "delete MSS1:" entries the tests expect.
std::string OstrelDeleteXml(const std::string& elements)
{
    return "<jov:DeleteAction sessIdRef=\"MSS1\" timestamp=\"2024-05-06T07:08:09Z\"><jov:Elements>" + elements +
           "</jov:Elements></jov:DeleteAction>";
}

// An id such as DPT12 reaches the listener as 2/12: its letters turn into a type number and its
// digits follow the slash, so LAY3 becomes 22/3. An empty list still produces a delete entry, but
// one bad id, DPT0, also costs the action the valid DPT1 and LAY2 beside it.
TEST(OstrelSiteRecordsReadTest, DeleteActionsListTheirIds)
{
    const struct {
        const char* what;
        std::string elements;
        std::vector<std::string> order;
        std::vector<std::string> messages;
    } cases[] = {
        {"two ids, three blanks, blanks around", " DPT12   LAY3 ", {"delete MSS1: 2/12 22/3"}, {}},
        {"empty list still handed over", "", {"delete MSS1:"}, {}},
        {"a number past 31 bits", "DPT123456789012", {"delete MSS1: 2/123456789012"}, {}},
        {"one malformed id drops the action", "DPT1 DPT0 LAY2", {}, {"OLXML id DPT0 not valid"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read(true);
        read.Read(OstrelDeleteXml(entry.elements));
        EXPECT_EQ(read.listener.order, entry.order) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// The order matters because DPT2 is created by the first update and removed by the second delete;
// carrying out the deletes first would leave the point in place. The number after "object" is not
// the one used for ids: a design point is logged as object 0 but deleted as type 2.
TEST(OstrelSiteRecordsReadTest, UpdateAndDeleteActionsArriveInDocumentOrder)
{
    OstrelPlanReader read(true);
    EXPECT_EQ(read.Read(OstrelDeleteXml("DPT1") + "<jov:UpdateAction>" + OstrelDesignPointXml("DPT2", "A") +
                        "</jov:UpdateAction>" + OstrelDeleteXml("DPT2") + "<jov:UpdateAction>" +
                        "<jov:Polyline id=\"POL1\"><jov:Name>L</jov:Name></jov:Polyline></jov:UpdateAction>"),
              result_code::Success);
    EXPECT_EQ(read.listener.order,
              (std::vector<std::string>{"delete MSS1: 2/1", "object 0", "delete MSS1: 2/2", "object 4"}));
}

// ---- regions and reports ----

TEST(OstrelSiteRecordsReadTest, RegionWordsAndBoundings)
{
    // Type words are matched with their case: "Fill" is reported and the type is 0, while "cut"
    // gives 1 and "waste" 6. A bad word does not cost the region, which reaches the listener in
    // every row.
    const struct {
        const char* what;
        std::string children;
        int type;
        // -1 stands for a region without a start bound. Otherwise this is the side number
        // expected: 0 when StartBounding names no side, 3 for "both".
        int startSide;
        std::vector<std::string> messages;
    } cases[] = {
        {"capital word", "<jov:TypeRegion>Fill</jov:TypeRegion>", 0, -1, {"Unknown region type (Fill)"}},
        {"bounding without side",
         "<jov:TypeRegion>cut</jov:TypeRegion><jov:AlignmentRef idRef=\"ALM1\"><jov:StartBounding>"
         "<jov:Station>10</jov:Station></jov:StartBounding></jov:AlignmentRef>",
         1, 0, {"ALM1 not found: 1 references to it are left out"}},
        {"both sides",
         "<jov:TypeRegion>waste</jov:TypeRegion><jov:AlignmentRef idRef=\"ALM1\"><jov:StartBounding>"
         "<jov:Side>both</jov:Side></jov:StartBounding></jov:AlignmentRef>",
         6, 3, {"ALM1 not found: 1 references to it are left out"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        // The document holds no alignment, so ALM1 cannot be resolved and is reported with the
        // number of references left out. The bounding read from inside that reference is kept all
        // the same.
        read.Read("<jov:Regions><jov:Region id=\"RGN1\"><jov:Name>R</jov:Name>" + entry.children +
                  "</jov:Region></jov:Regions>");
        ASSERT_EQ(read.listener.regions.size(), 1u) << entry.what;
        const DexRegion& region = *read.listener.regions[0];
        EXPECT_EQ(region.GetRegionType(), entry.type) << entry.what;
        if (entry.startSide < 0) {
            EXPECT_FALSE(region.HasBound(true)) << entry.what;
        } else {
            ASSERT_TRUE(region.HasBound(true)) << entry.what;
            EXPECT_EQ(region.GetBound(true)->Side, entry.startSide) << entry.what;
        }
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// Three references, one object taken: DPT1 was read before the list, DPT2 comes only after it and
// LAY1 is nowhere in the document. The list does not wait for the later point and nothing is
// reported, unlike the missing alignment of a region.
TEST(OstrelSiteRecordsReadTest, ObjectListsTakeOnlyObjectsReadBefore)
{
    OstrelPlanReader read;
    read.Read("<jov:PlanEntities>" + OstrelDesignPointXml("DPT1", "A") + "</jov:PlanEntities>" +
              "<jov:ObjectLists><jov:ObjectList id=\"LST1\"><jov:Name>Set</jov:Name><jov:Object idRef=\"DPT1\"/>"
              "<jov:Object idRef=\"DPT2\"/><jov:Object idRef=\"LAY1\"/></jov:ObjectList></jov:ObjectLists>"
              "<jov:PlanEntities>" +
              OstrelDesignPointXml("DPT2", "B") + "</jov:PlanEntities>");
    ASSERT_EQ(read.listener.lists.size(), 1u);
    EXPECT_EQ(read.listener.lists[0]->GetObjectCount(), 1);
    EXPECT_TRUE(read.Messages().empty());
}

// Id and name vary separately so that two points can share a name. The point refers to coordinate
// system COS1, which the test's document defines ahead of the points.
std::string OstrelListedPointXml(const std::string& id, const std::string& name)
{
    return "<jov:DesignPoint id=\"" + id + "\" csIdRef=\"COS1\"><jov:Station>" +
           test::OstrelStationBody(name, 1, 2) + "</jov:Station></jov:DesignPoint>";
}

// Through the importer, which gives every linked object its id.
TEST(OstrelSiteRecordsReadTest, ALaterObjectOfAListedNameReplacesTheEarlierOne)
{
    jov::test::TempFolder folder;
    jov::test::WriteAll(
        folder.Path() / "lists.oxl",
        "<jov:OLXML><jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>local</jov:TypeCS>"
        "</jov:CoordSystemInfo></jov:CoordSystems><jov:PlanEntities>" +
            OstrelListedPointXml("DPT1", "A") + OstrelListedPointXml("DPT2", "A") + OstrelListedPointXml("DPT3", "B") +
            "</jov:PlanEntities><jov:ObjectLists><jov:ObjectList id=\"LST1\"><jov:Name>Set</jov:Name>"
            "<jov:Object idRef=\"DPT3\"/><jov:Object idRef=\"DPT2\"/><jov:Object idRef=\"DPT1\"/>"
            "<jov:Object idRef=\"DPT1\"/></jov:ObjectList></jov:ObjectLists></jov:OLXML>");
    DexData data;
    OstrelXmlImporter importer(&data, folder.Wide("lists.oxl"), nullptr);
    ASSERT_EQ(importer.Import(), 42);
    DexDataset* dataset = data.GetActiveDataset();
    ASSERT_NE(dataset, nullptr);
    ASSERT_EQ(dataset->GetObjectListCount(), 1);
    DexObjectList& list = *dataset->GetObjectList(0);
    // The list names DPT3, DPT2, DPT1 and DPT1 again. B goes in, DPT2 goes in as A, DPT1 pushes it
    // out under the same name, and the repeated DPT1 adds nothing, so two entries remain of four
    // references.
    std::vector<std::string> listed;
    list.ResetIteration();
    while (IDexObjInterface* object = list.NextObject())
        listed.push_back(Utf8(object->GetId()) + ":" + Utf8(static_cast<DexObject*>(object)->GetName()));
    // The second "A" is listed after the first; the walk stays in id order.
    EXPECT_EQ(listed, (std::vector<std::string>{"1:A", "3:B"}));
}

// The report has no Station, which is expected ahead of NEZ and Coords. What came before that gap
// is kept, while the "false" for NEZ and the coordinates are not applied, so IsNEZ() is still true
// and GetCoords() is empty. The incomplete report reaches the listener nevertheless.
TEST(OstrelSiteRecordsReadTest, FieldReportsStayWithTheListenerAsFarAsRead)
{
    OstrelPlanReader read;
    read.Read("<jov:FieldReports><jov:FieldReport id=\"FRE1\"><jov:Name>F</jov:Name><jov:JobName>J</jov:JobName>"
              "<jov:Note>N</jov:Note><jov:CreationDate>2024-01-02T03:04:05Z</jov:CreationDate>"
              "<jov:Image>AQID</jov:Image><jov:ImageFormat>png</jov:ImageFormat><jov:NEZ>false</jov:NEZ>"
              "<jov:Coords>1</jov:Coords></jov:FieldReport></jov:FieldReports>");
    ASSERT_EQ(read.listener.fieldReports.size(), 1u);
    const DexFieldReport& report = *read.listener.fieldReports[0];
    EXPECT_EQ(Utf8(report.GetName()), "F");
    EXPECT_EQ(Utf8(report.GetNote()), "N");
    EXPECT_NE(report.GetCreationDate().GetTime(), 0);
    ASSERT_EQ(report.GetImageCount(), 1);
    // The base64 text AQID stands for the three bytes 1, 2 and 3.
    EXPECT_EQ(report.GetImage(0)->GetData(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(report.GetImage(0)->GetFormat(), 2);
    EXPECT_TRUE(report.IsNEZ());
    EXPECT_TRUE(report.GetCoords().empty());
    EXPECT_EQ(read.Messages(),
              std::vector<std::string>{"Required child jov:Station not found for element jov:FieldReport"});
}

TEST(OstrelSiteRecordsReadTest, StakeReportsNeedTheDateOfEveryRecord)
{
    const std::string config =
        "<jov:StakeReportConfigs><jov:StakeReportConfig id=\"SRC1\"><jov:ReportType>road</jov:ReportType>"
        "<jov:Name>C</jov:Name><jov:HeaderFields><jov:HeaderField>A</jov:HeaderField></jov:HeaderFields>"
        "</jov:StakeReportConfig></jov:StakeReportConfigs>";
    // Builds a report with one record. The argument is the record's whole DateTime element, or an
    // empty string to leave it out.
    const auto report = [](const std::string& dateTime) {
        return "<jov:StakeReports><jov:StakeReport id=\"SRP1\"><jov:Name>R</jov:Name><jov:Config idRef=\"SRC1\"/>"
               "<jov:Record><jov:Field><jov:Type>location</jov:Type><jov:Value>5</jov:Value></jov:Field>" +
               dateTime + "</jov:Record></jov:StakeReport></jov:StakeReports>";
    };
    {
        OstrelPlanReader read;
        read.Read(report("<jov:DateTime>today</jov:DateTime>") + config);
        ASSERT_EQ(read.listener.stakeReports.size(), 1u);
        const DexStakeReport& stake = *read.listener.stakeReports[0];
        ASSERT_EQ(stake.GetRecordCount(), 1);
        EXPECT_EQ(stake.GetRecord(0)->GetFieldType(0), 1);
        // The date is kept as text, which is why "today" passes: the element has to be there, but
        // it need not hold a real date.
        EXPECT_EQ(Utf8(stake.GetRecord(0)->GetDateTime()), "today");
        // The configuration came later and still reaches the report.
        EXPECT_EQ(stake.GetConfig(), read.listener.configs.at(0));
        EXPECT_EQ(stake.GetConfig()->GetReportType(), 3);
    }
    {
        OstrelPlanReader read;
        read.Read(report("") + config);
        EXPECT_TRUE(read.listener.stakeReports.empty());
        // The dropped report had already named its configuration before the record failed. No
        // request may stay behind for it, since there is no report left to receive the
        // configuration.
        EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
    }
}

} // namespace
} // namespace jov::ie
