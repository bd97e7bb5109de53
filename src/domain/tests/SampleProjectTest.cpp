/*
 * Checks the shared fixture by comparing whole saved texts. One test builds the sample plan,
 * checks its figures and sends it through save and open. The other runs a list of edits, keeps the
 * text after each, then walks the history back and forward and compares every stop with the kept
 * text. CheckObjects runs along the way, so a broken object stops the test at the step that caused
 * it.
 */
#include "SampleProject.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace hl;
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
    // Five days of eight hours, from the week set up in BuildSampleProject.
    EXPECT_EQ(sample.workCalendar->hoursPerWorkWeek(), 40.0);
    EXPECT_EQ(sample.rock->massUsage(), MassUsage::Cut);
    EXPECT_EQ(sample.fill->massUsage(), MassUsage::Fill);
    EXPECT_EQ(sample.cutTask->GetQuantity(), 5000.0);
    EXPECT_EQ(sample.fillTask->GetQuantity(), 5000.0);
    EXPECT_EQ(sample.cutTask->location(), sample.sectionA);
    EXPECT_EQ(sample.sectionA->GetTasks(), std::vector<Task*> {sample.cutTask});
    EXPECT_EQ(sample.sectionA->GetLocationParent(), sample.road);
    EXPECT_EQ(sample.cutTask->GetName(), "Cut");
    // The ids follow the order of creation: the cut task is made before the fill task.
    EXPECT_EQ(sample.cutTask->id(), 1);
    EXPECT_EQ(sample.fillTask->id(), 2);

    const std::string saved = document->Save();
    // With the variable unset nothing is written; otherwise it names the file that receives the
    // saved text.
    if (const char* dump = std::getenv("HL_DUMP_SAMPLE")) {
        std::ofstream(dump) << saved;
    }
    auto opened = Document::Open(saved);
    ASSERT_NO_THROW(opened->CheckObjects());
    // Comparing inside EXPECT_TRUE keeps both full texts out of the failure message.
    EXPECT_TRUE(opened->Save() == saved);
}

// Every edit of the plan is one history step: undoing the steps one by one
// gives back each earlier state exactly, and redoing them each later one.
TEST(SampleProject, UndoAndRedoRestoreEachStateExactly)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    // The order matters: hauls must exist before one can be deleted, and the fill and Section A go
    // last because earlier edits still use them. Each edit runs once; undo and redo do not call it
    // again.
    const std::vector<std::pair<std::string, std::function<void()>>> edits {
        {"Rename", [&] { sample.cutTask->SetName("Cut north"); }},
        {"Move task", [&] { sample.cutTask->GetProperty("location")->SetValue(std::any(sample.sectionB)); }},
        {"Add task",
            [&] {
                // Gives no intervals, unlike the sample's own tasks.
                serialization::Create<Task>(*project.rootTask(), sample.rock, sample.road);
            }},
        {"Relate materials",
            [&] { sample.fill->SetPredecessor(*sample.rock, date::TimeDuration::FromHours(48.0)); }},
        {"Add hauls",
            [&] {
                // Makes three hauls in one step, starting at 0, 100 and 200; the second uses 100,
                // 125 and 150 on both the cut and the fill side.
                for (int i = 0; i < 3; ++i) {
                    const double from = 100.0 * i;
                    serialization::Create<Haul>(*sample.cutTask, from, from + 25.0, from + 50.0, *sample.fillTask,
                        from, from + 25.0, from + 50.0, 0.01, *sample.rock, nullptr, 500.0, Haul::Route(),
                        date::Date(), date::Date(), false);
                }
            }},
        {"Link tasks",
            [&] {
                serialization::Create<Dependency>(*sample.cutTask, *sample.fillTask, DependencyType::StartStart,
                    date::TimeDuration::FromHours(8.0), true, true);
            }},
        {"Durations",
            [&] {
                // Both durations differ from the 80 hours of MakeTask, and a single undo takes
                // back the two changes together.
                sample.cutTask->SetProperty("duration", date::TimeDuration::FromHours(30.0));
                sample.fillTask->SetProperty("duration", date::TimeDuration::FromHours(20.0));
            }},
        {"Delete a haul", [&] { sample.fillTask->incomingHauls().front()->Destroy(); }},
        {"Calendar hours", [&] { sample.workCalendar->GetProperty("hoursPerWorkDay")->SetValue(std::any(7.5)); }},
        {"Settings", [&] { project.GetProperty("maximumHaulDistance_u")->SetValue(std::any(Quantity(2.0, "km"))); }},
        {"Delete material", [&] { sample.fill->Destroy(); }},
        {"Delete location", [&] { sample.sectionA->Destroy(); }},
    };
    // The first entry is the plan before any edit, so states holds one more than edits: states[i]
    // is the text after edits[i - 1].
    std::vector<std::string> states {document->Save()};
    for (const auto& [description, edit] : edits) {
        document->Edit(description, edit);
        ASSERT_NO_THROW(document->CheckObjects()) << description;
        states.push_back(document->Save());
        // An edit that left the text unchanged would make its undo and redo checks pass without
        // proving anything.
        EXPECT_FALSE(states.back() == states[states.size() - 2]) << description << " changed nothing";
    }
    // Undoes just the steps of this list, so the sample plan's own step stays and the last stop is
    // states[0].
    for (std::size_t i = edits.size(); i > 0; --i) {
        document->Undo();
        EXPECT_TRUE(document->Save() == states[i - 1]) << "undo of " << edits[i - 1].first;
        // Save reads the history and SaveLive the objects, so this catches live objects that did
        // not follow the undo.
        EXPECT_TRUE(document->SaveLive() == states[i - 1]) << "objects after undo of " << edits[i - 1].first;
        ASSERT_NO_THROW(document->CheckObjects()) << "undo of " << edits[i - 1].first;
    }
    for (std::size_t i = 1; i <= edits.size(); ++i) {
        // The first redo leads from states[0] to states[1], so the loop starts at 1 and ends with
        // every edit applied again.
        document->Redo();
        EXPECT_TRUE(document->Save() == states[i]) << "redo of " << edits[i - 1].first;
        EXPECT_TRUE(document->SaveLive() == states[i]) << "objects after redo of " << edits[i - 1].first;
        ASSERT_NO_THROW(document->CheckObjects()) << "redo of " << edits[i - 1].first;
    }
    // The final state, with its deletions, must also survive being opened and saved.
    auto opened = Document::Open(states.back());
    EXPECT_TRUE(opened->Save() == states.back());
    if (const char* dump = std::getenv("HL_DUMP_SAMPLE")) {
        // Writes the two texts side by side, the saved one as ".a" and the reopened one as ".b",
        // so that they can be compared.
        std::ofstream(std::string(dump) + ".a") << states.back();
        std::ofstream(std::string(dump) + ".b") << opened->Save();
    }
}
