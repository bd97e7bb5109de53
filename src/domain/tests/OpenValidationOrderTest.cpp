// Saved plans opened under other object ids: the ids decide the order in
// which the objects validate, and every order must open the same plan.
#include "SampleProject.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

std::string NameOf(const Object* object)
{
    return object != nullptr ? "'" + object->GetName() + "'" : "none";
}

// The tasks with what the opened plan holds for them, independent of the ids.
std::string DescribeTasks(Document& document)
{
    std::vector<std::string> lines;
    for (Task* task : FindObjects<Task>(document.GetManager())) {
        std::ostringstream line;
        line << NameOf(task) << " under " << NameOf(task->parent()) << " at " << task->childIndex() << " on "
             << NameOf(task->location()) << " from " << task->startTime() << " to "
             << task->finishTime() << " listed "
             << (task->location() != nullptr && task->location()->objects().count(task) != 0);
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text + "hauls " + std::to_string(FindObjects<Haul>(document.GetManager()).size()) + "\n";
}

std::string DescribeLocations(Document& document)
{
    std::vector<std::string> lines;
    for (Location* location : FindObjects<Location>(document.GetManager())) {
        std::vector<std::string> names;
        for (const Object* object : location->objects()) {
            names.push_back(NameOf(object));
        }
        std::sort(names.begin(), names.end());
        std::string line = NameOf(location) + ":";
        for (const std::string& name : names) {
            line += " " + name;
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct PlanShape {
    std::string name;
    // Adds to the sample plan inside a transaction.
    std::function<void(SampleProject&)> build;
};

// Four tasks without a location under the cut task, which keeps its own:
// the task joins its parent as a plain object, so no roll-up has run when
// the plan is saved, and the open runs them.
void AddPlainChildren(SampleProject& sample)
{
    for (const char* name : {"A", "B", "C", "D"}) {
        serialization::Create<Task>(static_cast<Object*>(sample.cutTask))->SetName(name);
    }
}

// The same children made as sum task children: the roll-ups have run.
void AddTaskChildren(SampleProject& sample)
{
    for (const char* name : {"A", "B", "C", "D"}) {
        serialization::Create<Task>(*sample.cutTask)->SetName(name);
    }
}

// Children on two locations and a link between them, under the fill task.
void AddMixedChildren(SampleProject& sample)
{
    Task* first = serialization::Create<Task>(static_cast<Object*>(sample.fillTask));
    first->SetName("E");
    Task* second = serialization::Create<Task>(static_cast<Object*>(sample.fillTask));
    second->SetName("F");
    second->SetLocation(sample.sectionB);
    serialization::Create<Dependency>(*first, *second, DependencyType::FinishStart,
        date::TimeDuration::FromSeconds(0), true, false);
    AddPlainChildren(sample);
}

// A haul from the cut task to the fill task over the network, and then the
// plain children: the cut task keeps its haul and its location until its
// roll-ups run at the open, and moving it takes the haul.
void AddHaulAndPlainChildren(SampleProject& sample)
{
    const SampleNetwork network = AddSampleNetwork(sample);
    serialization::Create<Haul>(*sample.cutTask, 0.0, 50.0, 100.0, *sample.fillTask, 0.0, 50.0, 100.0, 10.0,
        *sample.rock, nullptr, 600.0, Haul::Route {{network.sectionAToB, true}, {network.sectionAToB, false}},
        date::Date(), date::Date(), false);
    AddPlainChildren(sample);
}

const PlanShape shapes[] = {
    {"plain children", AddPlainChildren},
    {"task children", AddTaskChildren},
    {"mixed children", AddMixedChildren},
    {"haul and plain children", AddHaulAndPlainChildren},
};

} // namespace

TEST(OpenValidationOrder, EveryOrderOpensTheSamePlan)
{
    for (const PlanShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SampleProject sample;
        auto document = MakeSampleDocument(&sample);
        document->Edit("Children", [&] { shape.build(sample); });
        const std::string saved = document->Save();

        auto reference = Document::Open(saved);
        reference->CheckObjects();
        const std::string tasks = DescribeTasks(*reference);
        const std::string locations = DescribeLocations(*reference);
        // Saved again, the plan opens as it was saved.
        auto again = Document::Open(reference->Save());
        EXPECT_EQ(DescribeTasks(*again), tasks);
        EXPECT_EQ(DescribeLocations(*again), locations);

        for (unsigned seed = 1; seed <= 64; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            std::unique_ptr<Document> opened;
            ASSERT_NO_THROW(opened = Document::Open(RenameObjectIds(saved, seed)));
            opened->CheckObjects();
            EXPECT_EQ(DescribeTasks(*opened), tasks);
            EXPECT_EQ(DescribeLocations(*opened), locations);
        }
    }
}
