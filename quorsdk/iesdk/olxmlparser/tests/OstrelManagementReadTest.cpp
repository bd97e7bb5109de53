/*
 * Imports small hand-written management plans and compares three things with what is expected: the
 * import's return code, the exact list of logged messages and the objects left in the document.
 * Most situations are rows of one table, each holding the XML lists to read and a callback that
 * inspects the result. Each row gets its own document and logger, so ids such as TSK1 can be
 * reused without clashing. The logger has to exist before the import runs, because the messages
 * are read from it afterwards. A separate test covers parent and child links between tasks,
 * including links requested by a task that is then refused.
 */
#include "OstrelReaderTestSupport.h"

#include "importer/OstrelXmlImporter.h"

#include "ieObjects/IEData.h"
#include "ieObjects/IEManagement.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelMessageTexts;
using test::OstrelTestLogger;
using test::Wide;

// Imports "jov:Management" with the given lists into a new document.
class OstrelManagementImport {
public:
    // The lists go into the file unescaped and in the order given. The order matters to the tests,
    // since some references resolve only if their target has been read already.
    explicit OstrelManagementImport(const std::string& lists)
    {
        jov::test::WriteAll(m_folder.Path() / "plan.oxl",
                            "<jov:OLXML><jov:Management>" + lists + "</jov:Management></jov:OLXML>");
    }

    // The importer lives only for this call, while what it reads stays in `data` for the checks
    // that follow.
    int Import()
    {
        OstrelXmlImporter importer(&data, m_folder.Wide("plan.oxl"), nullptr);
        return importer.Import();
    }

    DexManagement& Management() { return data.GetManagement(); }

    // Owned here because the importer is handed just a pointer to it. It starts empty for each
    // instance, so the counts in the checks are those of a single import.
    DexData data;

private:
    // A member and not a local of the constructor, so the same folder object is there when the
    // constructor writes plan.oxl and when Import opens it.
    jov::test::TempFolder m_folder;
};

// TLO1 becomes location 0 and TLO2 location 1; checks that compare with GetLocation(1) rely on
// this order.
const char* const kOstrelTwoLocations = "<jov:Locations>"
                                        "<jov:Location id=\"TLO1\"><jov:Name>L1</jov:Name></jov:Location>"
                                        "<jov:Location id=\"TLO2\"><jov:Name>L2</jov:Name></jov:Location>"
                                        "</jov:Locations>";

// The children follow the name inside a material whose id is fixed as TMA1. One case uses that id
// again as a location reference, to show that an id of the wrong kind is not accepted.
std::string OstrelMaterialWith(const std::string& children)
{
    return "<jov:Materials><jov:Material id=\"TMA1\"><jov:Name>Clay</jov:Name>" + children +
           "</jov:Material></jov:Materials>";
}

// The task has a name because one with an empty name is refused, which would hide whatever the
// children are meant to show.
std::string OstrelTaskWith(const std::string& children)
{
    return "<jov:Tasks><jov:Task id=\"TSK1\"><jov:Name>Dig</jov:Name>" + children + "</jov:Task></jov:Tasks>";
}

// One row of the table: the XML to import and all that is expected of it.
struct OstrelManagementCase {
    // Printed when the result or the messages differ. Expectations inside `check` report their own
    // source line instead.
    const char* what;
    std::string lists;
    // Unknown words and a refused nameless task still count as Success; a reference that cannot be
    // resolved gives DoneWithErrors.
    int result;
    // The complete list in logging order, so an empty one means that nothing may be logged.
    std::vector<std::string> messages;
    // Runs after the import whatever the result was, so a row that expects errors can still check
    // what was kept.
    std::function<void(DexManagement&)> check;
};

// The rows separate three outcomes: an absent element silently takes its default, an unknown word
// takes the default and logs a message, and a broken reference drops the whole object that holds
// it.
TEST(OstrelManagementReadTest, WordsDefaultsAndReferences)
{
    const std::vector<OstrelManagementCase> cases = {
        {"material without dimension type", OstrelMaterialWith(""), result_code::Success, {},
         [](DexManagement& m) {
             // Guards the index below. A failing ASSERT leaves just this lambda, and the loop goes
             // on with the next row.
             ASSERT_EQ(m.GetMaterialCount(), 1);
             // 3 is the value without any element, and also what the unknown words in the next
             // rows fall back to. Matching is case-sensitive: "Volume" and "Cut" are both reported
             // as unknown.
             EXPECT_EQ(m.GetMaterial(0)->GetDimensionType(), 3);
             EXPECT_EQ(m.GetMaterial(0)->GetUsage(), 0);
             EXPECT_DOUBLE_EQ(m.GetMaterial(0)->GetSwell(), 1.0);
         }},
        {"dimension type in capitals", OstrelMaterialWith("<jov:DimensionType>Volume</jov:DimensionType>"),
         result_code::Success, {"Unknown material dimension type string (Volume)"},
         [](DexManagement& m) { EXPECT_EQ(m.GetMaterial(0)->GetDimensionType(), 3); }},
        {"empty dimension type", OstrelMaterialWith("<jov:DimensionType></jov:DimensionType>"),
         result_code::Success, {"Unknown material dimension type string ()"},
         [](DexManagement& m) { EXPECT_EQ(m.GetMaterial(0)->GetDimensionType(), 3); }},
        {"area dimension", OstrelMaterialWith("<jov:DimensionType>area</jov:DimensionType>"), result_code::Success,
         {}, [](DexManagement& m) { EXPECT_EQ(m.GetMaterial(0)->GetDimensionType(), 2); }},
        {"fill usage", OstrelMaterialWith("<jov:Usage>fill</jov:Usage>"), result_code::Success, {},
         [](DexManagement& m) { EXPECT_EQ(m.GetMaterial(0)->GetUsage(), 2); }},
        {"usage in capitals", OstrelMaterialWith("<jov:Usage>Cut</jov:Usage>"), result_code::Success,
         {"Unknown material usage string (Cut)"},
         [](DexManagement& m) { EXPECT_EQ(m.GetMaterial(0)->GetUsage(), 0); }},
        {"swell given and empty shrink",
         OstrelMaterialWith("<jov:Swell>1.15</jov:Swell><jov:Shrink></jov:Shrink><jov:Cost>12.5</jov:Cost>"
                            "<jov:Unit>m3</jov:Unit><jov:Color>ff0000</jov:Color>"),
         result_code::Success, {},
         [](DexManagement& m) {
             // Numbers treat an empty element as absent: the empty Shrink gives 1.0 and no
             // message. An empty DimensionType, by contrast, is logged as an unknown word.
             const auto material = m.GetMaterial(0);
             EXPECT_DOUBLE_EQ(material->GetSwell(), 1.15);
             EXPECT_DOUBLE_EQ(material->GetShrink(), 1.0);
             EXPECT_DOUBLE_EQ(material->GetCost(), 12.5);
             EXPECT_EQ(jov::test::Utf8(material->GetUnit()), "m3");
             // The text is red, green, blue, while the stored value has red in its lowest byte:
             // ff0000 becomes 0x0000ff, which is 255.
             EXPECT_EQ(material->GetColor(), 255);
         }},
        {"empty swell", OstrelMaterialWith("<jov:Swell/>"), result_code::Success, {},
         [](DexManagement& m) { EXPECT_DOUBLE_EQ(m.GetMaterial(0)->GetSwell(), 1.0); }},
        {"dated constraint",
         OstrelTaskWith("<jov:Constraint><jov:Type>must_start_on</jov:Type>"
                        "<jov:Date>2024-03-04T08:00:00</jov:Date></jov:Constraint>"),
         result_code::Success, {},
         [](DexManagement& m) {
             ASSERT_EQ(m.GetTaskCount(), 1);
             // must_start_on is type 2, the same number the writing tests use for it.
             EXPECT_EQ(m.GetTask(0)->GetConstraintType(), 2);
             CTime date;
             EXPECT_TRUE(m.GetTask(0)->GetConstraintDate(date));
             // The date text carries no zone, so the row asks just for a date that is set and does
             // not pin the exact instant.
             EXPECT_NE(date.GetTime(), 0);
         }},
        {"undated constraint keeps no date",
         OstrelTaskWith("<jov:Constraint><jov:Type>as_late_as_possible</jov:Type>"
                        "<jov:Date>2024-03-04T08:00:00</jov:Date></jov:Constraint>"),
         result_code::Success, {},
         [](DexManagement& m) {
             // as_late_as_possible is type 1 and takes no date, so the Date element in the file is
             // ignored without a message.
             EXPECT_EQ(m.GetTask(0)->GetConstraintType(), 1);
             CTime date;
             // Two outcomes count as undated: the getter returns false, or it returns true with a
             // zero time.
             EXPECT_FALSE(m.GetTask(0)->GetConstraintDate(date) && date.GetTime() != 0);
         }},
        {"no constraint", OstrelTaskWith(""), result_code::Success, {},
         [](DexManagement& m) {
             // A missing Constraint element gives ConstraintNone and not type 0, which the writing
             // tests put out as as_soon_as_possible.
             EXPECT_EQ(m.GetTask(0)->GetConstraintType(), DexTask::ConstraintNone);
             EXPECT_EQ(m.GetTask(0)->GetStatus(), 0);
             EXPECT_TRUE(m.GetTask(0)->GetSurfaceName().IsEmpty());
         }},
        {"completed", OstrelTaskWith("<jov:Status>completed</jov:Status>"), result_code::Success, {},
         [](DexManagement& m) { EXPECT_EQ(m.GetTask(0)->GetStatus(), 3); }},
        {"unknown status", OstrelTaskWith("<jov:Status>done</jov:Status>"), result_code::Success,
         {"Unknown task status string (done)"}, [](DexManagement& m) { EXPECT_EQ(m.GetTask(0)->GetStatus(), 0); }},
        {"empty status", OstrelTaskWith("<jov:Status></jov:Status>"), result_code::Success,
         {"Unknown task status string ()"}, [](DexManagement& m) { EXPECT_EQ(m.GetTask(0)->GetStatus(), 0); }},
        {"nameless task refused",
         "<jov:Tasks><jov:Task id=\"TSK1\"><jov:Name></jov:Name></jov:Task></jov:Tasks>", result_code::Success,
         {"Bad task (TSK1)"}, [](DexManagement& m) { EXPECT_EQ(m.GetTaskCount(), 0); }},
        {"quantity naming a later location",
         "<jov:Materials><jov:Material id=\"TMA1\"><jov:Name>Clay</jov:Name></jov:Material></jov:Materials>"
         "<jov:Quantities><jov:Quantity id=\"TQU1\"><jov:Location idRef=\"TLO1\"/><jov:Material idRef=\"TMA1\"/>"
         "</jov:Quantity></jov:Quantities>" +
             std::string(kOstrelTwoLocations),
         result_code::DoneWithErrors, {"Location TLO1 not found for Task quantity TQU1"},
         [](DexManagement& m) {
             // A quantity looks up its location while it is being read. TLO1 comes later in the
             // file, so the quantity is dropped, yet the import carries on and both locations
             // arrive.
             EXPECT_EQ(m.GetQuantityCount(), 0);
             EXPECT_EQ(m.GetLocationCount(), 2);
         }},
        {"task naming a later quantity gets it",
         std::string(kOstrelTwoLocations) +
             "<jov:Materials><jov:Material id=\"TMA1\"><jov:Name>Clay</jov:Name></jov:Material></jov:Materials>"
             "<jov:Tasks><jov:Task id=\"TSK1\"><jov:Name>Dig</jov:Name><jov:Quantities>"
             "<jov:QuantityRef idRef=\"TQU1\"/></jov:Quantities><jov:Location idRef=\"TLO2\"/>"
             "<jov:Amounts><jov:Amount><jov:StartStation>10</jov:StartStation><jov:EndStation>20</jov:EndStation>"
             "<jov:Amount>5.5</jov:Amount></jov:Amount></jov:Amounts></jov:Task></jov:Tasks>"
             "<jov:Quantities><jov:Quantity id=\"TQU1\"><jov:Location idRef=\"TLO1\"/>"
             "<jov:Material idRef=\"TMA1\"/></jov:Quantity></jov:Quantities>",
         result_code::Success, {},
         [](DexManagement& m) {
             // Unlike the location of a quantity, the quantities of a task may come later in the
             // file: TQU1 is read after TSK1 and is still linked to it.
             const auto task = m.GetTask(0);
             ASSERT_EQ(task->GetQuantityCount(), 1);
             // Compares the pointers, so the task must share the document's own quantity and not
             // hold an equal copy.
             EXPECT_EQ(task->GetQuantity(0), m.GetQuantity(0));
             EXPECT_EQ(task->GetLocation(), m.GetLocation(1));
             ASSERT_EQ(task->GetAmountCount(), 1);
             // The outer Amount element is the record with both stations, and the inner one of the
             // same name is its number, here 5.5.
             EXPECT_DOUBLE_EQ(task->GetAmount(0).EndStation, 20.0);
             EXPECT_DOUBLE_EQ(task->GetAmount(0).Amount, 5.5);
         }},
        {"task naming an unknown material",
         OstrelTaskWith("<jov:Material idRef=\"TMA7\"/>"), result_code::DoneWithErrors,
         {"Material TMA7 not found for Task TSK1"}, [](DexManagement& m) { EXPECT_EQ(m.GetTaskCount(), 0); }},
        {"location reference to a material",
         OstrelMaterialWith("") + OstrelTaskWith("<jov:Location idRef=\"TMA1\"/>"), result_code::DoneWithErrors,
         {"Location TMA1 not found for Task  TSK1"}, [](DexManagement& m) { EXPECT_EQ(m.GetTaskCount(), 0); }},
        {"start-finish dependency with delays",
         "<jov:Tasks><jov:Task id=\"TSK1\"><jov:Name>A</jov:Name></jov:Task>"
         "<jov:Task id=\"TSK2\"><jov:Name>B</jov:Name></jov:Task></jov:Tasks>"
         "<jov:Dependencies><jov:Dependency id=\"TDE1\"><jov:Predecessor idRef=\"TSK1\"/>"
         "<jov:Successor idRef=\"TSK2\"/><jov:Type>start_finish</jov:Type><jov:MinDelay>PT2H</jov:MinDelay>"
         "</jov:Dependency></jov:Dependencies>",
         result_code::Success, {},
         [](DexManagement& m) {
             ASSERT_EQ(m.GetDependencyCount(), 1);
             const auto dependency = m.GetDependency(0);
             // start_finish is stored as 2.
             EXPECT_EQ(dependency->GetType(), 2);
             EXPECT_EQ(dependency->GetPredecessor(), m.GetTask(0));
             EXPECT_EQ(dependency->GetSuccessor(), m.GetTask(1));
             // PT2H is 2 * 3600 = 7200 seconds.
             EXPECT_EQ(dependency->GetMinDelay().GetTotalSeconds(), 7200);
             // The file gives no MaxDelay, which reads as a zero span and not as an error.
             EXPECT_EQ(dependency->GetMaxDelay().GetTotalSeconds(), 0);
         }},
        {"successor not read yet",
         "<jov:Tasks><jov:Task id=\"TSK1\"><jov:Name>A</jov:Name></jov:Task></jov:Tasks>"
         "<jov:Dependencies><jov:Dependency id=\"TDE1\"><jov:Predecessor idRef=\"TSK1\"/>"
         "<jov:Successor idRef=\"TSK2\"/><jov:Type>finish_start</jov:Type></jov:Dependency></jov:Dependencies>",
         result_code::DoneWithErrors, {"Successor task TSK2 not found for Task dependency TDE1"},
         [](DexManagement& m) { EXPECT_EQ(m.GetDependencyCount(), 0); }},
        {"intersection without distance",
         std::string(kOstrelTwoLocations) +
             "<jov:LocationIntersections><jov:LocationIntersection id=\"TLI1\"><jov:Name>X</jov:Name>"
             "<jov:FromLocation idRef=\"TLO1\"/><jov:FromStation>12.5</jov:FromStation>"
             "<jov:ToLocation idRef=\"TLO2\"/><jov:Bidirectional>true</jov:Bidirectional>"
             "</jov:LocationIntersection></jov:LocationIntersections>",
         result_code::Success, {},
         [](DexManagement& m) {
             ASSERT_EQ(m.GetLocationIntersectionCount(), 1);
             const auto intersection = m.GetLocationIntersection(0);
             // The Has methods tell a value that was given from one that was left out, which a
             // plain 0 could not do.
             EXPECT_TRUE(intersection->HasFromStation());
             EXPECT_DOUBLE_EQ(intersection->GetFromStation(), 12.5);
             EXPECT_FALSE(intersection->HasToStation());
             EXPECT_FALSE(intersection->HasDistance());
             EXPECT_TRUE(intersection->IsBidirectional());
             // ToLocation is TLO2, the second location read, hence index 1.
             EXPECT_EQ(intersection->GetToLocation(), m.GetLocation(1));
         }},
        {"location colour and uuid",
         "<jov:Locations><jov:Location id=\"TLO1\"><jov:UUID>{01234567-89ab-cdef-0123-456789abcdef}</jov:UUID>"
         "<jov:Name>L1</jov:Name><jov:Color>ff0000</jov:Color></jov:Location></jov:Locations>",
         result_code::Success, {},
         [](DexManagement& m) {
             const auto location = m.GetLocation(0);
             EXPECT_EQ(location->GetColor(), 255);
             // The first eight hex digits form Data1 and the last two form the final byte of
             // Data4, so these two checks cover both ends of the text. Braces and lower-case
             // digits are accepted.
             EXPECT_EQ(location->GetGuid().Data1, 0x01234567u);
             EXPECT_EQ(location->GetGuid().Data4[7], 0xef);
         }},
    };
    // A new document and logger for each row keep objects and messages of one row out of the next.
    for (const OstrelManagementCase& entry : cases) {
        OstrelManagementImport run(entry.lists);
        OstrelTestLogger logger;
        EXPECT_EQ(run.Import(), entry.result) << entry.what;
        EXPECT_EQ(OstrelMessageTexts(logger), entry.messages) << entry.what;
        entry.check(run.Management());
    }
}

// Covers a child named before it is read, a parent named after it is read, and a request made by a
// task that is refused.
TEST(OstrelManagementReadTest, ParentsAndChildrenLinkWhicheverComesFirst)
{
    // TSK1 and TSK2 name each other, one ahead and one back. TSK3 has an empty name, so it is
    // refused after naming TSK4 as its child.
    OstrelManagementImport run("<jov:Tasks>"
                               "<jov:Task id=\"TSK1\"><jov:Name>Top</jov:Name><jov:ChildTasks>"
                               "<jov:ChildTask idRef=\"TSK2\"/></jov:ChildTasks></jov:Task>"
                               "<jov:Task id=\"TSK2\"><jov:Name>Sub</jov:Name>"
                               "<jov:ParentTask idRef=\"TSK1\"/></jov:Task>"
                               "<jov:Task id=\"TSK3\"><jov:Name></jov:Name><jov:ChildTasks>"
                               "<jov:ChildTask idRef=\"TSK4\"/></jov:ChildTasks></jov:Task>"
                               "<jov:Task id=\"TSK4\"><jov:Name>Orphan</jov:Name></jov:Task>"
                               "</jov:Tasks>");
    OstrelTestLogger logger;
    EXPECT_EQ(run.Import(), result_code::Success);
    DexManagement& m = run.Management();
    // Four tasks are in the file and TSK3 is refused, so the indices are 0 for Top, 1 for Sub and
    // 2 for Orphan.
    ASSERT_EQ(m.GetTaskCount(), 3);
    const auto top = m.GetTask(0);
    const auto sub = m.GetTask(1);
    // The link is stated from both sides but must be stored once, so the count is 1 and not 2.
    ASSERT_EQ(top->GetChildTaskCount(), 1);
    // Task links are weak pointers and have to be locked before they can be compared with the
    // owning ones.
    EXPECT_EQ(top->GetChildTask(0).lock(), sub);
    EXPECT_EQ(sub->GetParentTask().lock(), top);
    // The refused task's request is taken back with it: its child stays
    // without a parent and the refused record is not filled.
    EXPECT_FALSE(m.GetTask(2)->GetParentTask().lock());
    // The refusal is the single message: the link to TSK4 that was given up is not reported
    // separately.
    EXPECT_EQ(OstrelMessageTexts(logger), std::vector<std::string>{"Bad task (TSK3)"});
}

} // namespace
} // namespace jov::ie
