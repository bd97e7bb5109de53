// Opening damaged plans: a reference that names no object is refused with
// an error naming the object and the field, or repaired where the plan says
// what a missing reference becomes; a plan that opens passes its checks.

#include "DamagedPlans.h"
#include "FullPlan.h"

#include "domain/ProjectAnalysis.h"
#include "serialization/StringConversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace hl::domain::test {
namespace {

// Opens the text, checks every object and that saving, opening and saving
// again gives the same bytes.
std::unique_ptr<Document> OpenRepaired(const std::string& xml)
{
    // The caller owns the document and must keep it while using objects found in it.
    std::unique_ptr<Document> document = Document::Open(xml);
    document->CheckObjects();
    // A repair has to be complete after one opening. If it were not written out, or ran again on
    // the next opening, the second save would differ from the first.
    const std::string saved = document->Save();
    EXPECT_EQ(Document::Open(saved)->Save(), saved);
    return document;
}

TEST(DamagedPlanFiles, AreRefusedWithTheirErrorOrOpenRepaired)
{
    // The trace adds the plan's name to a failure, since all plans run through the same checks.
    for (const DamagedPlan& plan : MakeDamagedPlans()) {
        SCOPED_TRACE(plan.name);
        // An empty error text marks a plan that must open repaired; every other plan must be
        // refused.
        if (plan.error.empty()) {
            EXPECT_NO_THROW(OpenRepaired(plan.xml));
            continue;
        }
        try {
            Document::Open(plan.xml);
            ADD_FAILURE() << "the damaged plan opened";
        } catch (const std::runtime_error& error) {
            // Only a part of the message is asked for, because some plans give just its beginning.
            // An exception of another type is not caught here and fails the test.
            EXPECT_THAT(error.what(), ::testing::HasSubstr(plan.error));
        }
    }
}

// The damaged plans are made from this plan's text, so it has to open whole, or their errors could
// come from something other than the damage. Only the number of objects is compared.
TEST(DamagedPlanFiles, TheUndamagedFullPlanOpensWithEveryObject)
{
    FullPlan plan;
    const std::unique_ptr<Document> document = MakeFullPlanDocument(&plan);
    const std::unique_ptr<Document> opened = OpenRepaired(document->Save());
    EXPECT_EQ(opened->GetManager().GetObjectManager().GetObjects().size(),
        document->GetManager().GetObjectManager().GetObjects().size());
}

// A long list of children is checked through its child numbers: a child
// that the list leaves out is still found. The last one is left out, so no
// sibling's place moves.
TEST(DamagedPlanFiles, AChildLeftOutOfALongListRefusesTheFile)
{
    SampleProject sample;
    const std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    const Task* last = nullptr;
    document->Edit("Many tasks", [&] {
        // Forty tasks of one station each, from i to i + 1. After the loop the pointer holds the
        // last one made, which stands at the end of the root task's list.
        for (int i = 0; i < 40; ++i) {
            last = AddSampleTask(document->GetProject(), *sample.rock, *sample.sectionB, i, i + 1.0);
        }
    });
    const std::string xml = document->Save();
    // The same file opens before the entry is removed, so the refusal below comes from the removal
    // alone.
    EXPECT_NO_THROW(Document::Open(xml)->CheckObjects());
    // Must match the saved text to the byte, with the line break and the indent of six spaces, or
    // the entry is not found.
    const std::string entry
        = "\n      <children type=\"uuid\">" + serialization::FormatUuid(last->GetObjectId()) + "</children>";
    // Only the line in the parent's list goes. The child's own element stays and still names the
    // root task as its parent, which is the contradiction the check has to find.
    const std::string damaged = EditObject(xml, document->GetProject().rootTask()->GetObjectId(), [&](std::string element) {
        const std::size_t at = element.find(entry);
        EXPECT_NE(at, std::string::npos);
        return element.erase(at, entry.size());
    });
    try {
        Document::Open(damaged);
        ADD_FAILURE() << "the damaged plan opened";
    } catch (const std::runtime_error& error) {
        // The whole message is compared, and it quotes the condition of the check word for word,
        // so rewriting that condition changes the expected text here.
        EXPECT_EQ(std::string(error.what()),
            "The file is damaged: Task " + serialization::FormatUuid(last->GetObjectId())
                + " breaks the rule: std::find(parent()->children().begin(), parent()->children().end(), this) != "
                  "parent()->children().end().");
    }
}

TEST(DamagedPlanFiles, ATaskWhoseLocationIsGoneStandsOnTheRootLocation)
{
    SampleProject sample;
    const std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    const std::string xml = PointReferenceField(document->Save(), *sample.fillTask, "location", UnknownObjectId);

    const std::unique_ptr<Document> opened = OpenRepaired(xml);
    // Ids survive saving and opening, so the task of the first document finds its counterpart in
    // the second. The pointers themselves differ.
    const Task* task = FindObject<Task>(opened->GetManager(), sample.fillTask->GetObjectId());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->location(), opened->GetProject().rootLocation());
    const std::vector<Task*> standing = opened->GetProject().rootLocation()->GetTasks();
    // The repair has to work from both sides: the task names the root location, and the location
    // lists the task exactly once.
    EXPECT_EQ(std::count(standing.begin(), standing.end(), task), 1);
}

TEST(DamagedPlanFiles, ADependencyWhoseCalendarIsGoneTakesTheNullCalendar)
{
    FullPlan plan;
    const std::unique_ptr<Document> document = MakeFullPlanDocument(&plan);
    const std::string xml = PointReferenceField(document->Save(), *plan.link, "calendar", UnknownObjectId);

    const std::unique_ptr<Document> opened = OpenRepaired(xml);
    const Dependency* link = FindObject<Dependency>(opened->GetManager(), plan.link->GetObjectId());
    ASSERT_NE(link, nullptr);
    // Compared with the null calendar of the opened document, since the first document has its
    // own.
    EXPECT_EQ(link->GetCalendar(), opened->GetProject().nullCalendar());
}

TEST(DamagedPlanFiles, AnIncomingHaulWithoutRouteIsDroppedAndReported)
{
    FullPlan plan;
    const std::unique_ptr<Document> document = MakeFullPlanDocument(&plan);
    // The route container is emptied, not taken out, so the haul is read with a route that has no
    // entries.
    const std::string xml = EditObject(document->Save(), plan.haul->GetObjectId(), [](const std::string& element) {
        return ReplaceField(element, "route", "<route type=\"container\"></route>");
    });

    const std::unique_ptr<Document> opened = OpenRepaired(xml);
    EXPECT_EQ(FindObject<Haul>(opened->GetManager(), plan.haul->GetObjectId()), nullptr);
    const Task* fill = FindObject<Task>(opened->GetManager(), plan.sample.fillTask->GetObjectId());
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->incomingHauls().empty());
    // The haul is gone from the document and from the fill task's list, so this count is all that
    // remains of it. The analysis below reports the loss on the same task.
    EXPECT_EQ(fill->GetHaulsDroppedAtOpen(), 1);

    const std::vector<Message> messages = AnalyzeProject(opened->GetProject());
    const auto reported = std::count_if(messages.begin(), messages.end(), [fill](const Message& message) {
        // Matches both the object and the code, so a warning on another task, or another warning
        // on this one, does not count. It must come once.
        return &message.GetObject() == fill && message.GetCode() == Code::WARNING_HAUL_WITHOUT_ROUTE_REMOVED;
    });
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(GetCodeText(Code::WARNING_HAUL_WITHOUT_ROUTE_REMOVED).empty());
}

// The counterpart of the test above: with its route in place the haul stays and nothing is counted
// as dropped.
TEST(DamagedPlanFiles, AHaulWithItsRouteOpensWithTheHaul)
{
    FullPlan plan;
    const std::unique_ptr<Document> document = MakeFullPlanDocument(&plan);
    const std::unique_ptr<Document> opened = OpenRepaired(document->Save());
    const Task* fill = FindObject<Task>(opened->GetManager(), plan.sample.fillTask->GetObjectId());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->incomingHauls().size(), 1u);
    EXPECT_EQ(fill->GetHaulsDroppedAtOpen(), 0);
}

} // namespace
} // namespace hl::domain::test
