#include "SampleProject.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace hl::domain;
using namespace hl::domain::test;

// The shared fixture itself: it builds a consistent plan, and the plan
// survives the project file unchanged.
TEST(SampleProject, BuildsAConsistentPlanThatSurvivesTheProjectFile)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    ASSERT_NO_THROW(document->CheckObjects());

    Project& project = document->GetProject();
    EXPECT_EQ(project.defaultCalendar(), sample.workCalendar);
    EXPECT_EQ(sample.workCalendar->hoursPerWorkWeek(), 40.0);
    EXPECT_EQ(sample.rock->massUsage(), MassUsage::Cut);
    EXPECT_EQ(sample.fill->massUsage(), MassUsage::Fill);
    EXPECT_EQ(sample.cutTask->GetQuantity(), 5000.0);
    EXPECT_EQ(sample.fillTask->GetQuantity(), 5000.0);
    EXPECT_EQ(sample.cutTask->location(), sample.sectionA);
    EXPECT_EQ(sample.sectionA->GetTasks(), std::vector<Task*> {sample.cutTask});
    EXPECT_EQ(sample.sectionA->GetLocationParent(), sample.road);
    EXPECT_EQ(sample.cutTask->GetName(), "Cut");
    EXPECT_EQ(sample.cutTask->id(), 1);
    EXPECT_EQ(sample.fillTask->id(), 2);

    const std::string saved = document->Save();
    if (const char* dump = std::getenv("HL_DUMP_SAMPLE")) {
        std::ofstream(dump) << saved;
    }
    auto opened = Document::Open(saved);
    ASSERT_NO_THROW(opened->CheckObjects());
    EXPECT_TRUE(opened->Save() == saved);
}
