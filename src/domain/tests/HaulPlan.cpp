/*
 * Builds the materials, the road and the tasks of a small haul plan on top of a NetworkBuilder.
 * The constructor creates the objects first and then names and links them in one edit; AddTask and
 * AddGroup each add to the project's root task in an edit of their own.
 */
#include "HaulPlan.h"

#include "serialization/ObjectFactory.h"

namespace hl::domain::test {

// The references are bound to objects made by m_network, which therefore has to stay declared
// before them in the class.
HaulPlan::HaulPlan()
    : rock(m_network.AddMaterial())
    , fill(m_network.AddMaterial())
    , gravel(m_network.AddMaterial())
    , base(m_network.AddMaterial())
    , crusher(m_network.AddMaterial())
    , road(m_network.AddLocation())
{
    GetDocument().Edit("Materials", [&] {
        rock.SetName("Rock");
        fill.SetName("Fill");
        gravel.SetName("Gravel");
        base.SetName("Base");
        crusher.SetName("Crusher");
        road.SetName("Road");
        fill.AddOrUpdateSource(rock, 1.0);
        base.AddOrUpdateSource(gravel, 1.0);
        crusher.AddOrUpdateRefining(rock, gravel, 1.0);
    });
}

Task& HaulPlan::AddTask(Material& material, double from, double to, double amount, Location* location)
{
    Task* task = nullptr;
    GetDocument().Edit("Task", [&] {
        Task::Intervals intervals;
        intervals.add(Task::MakeMapValue(from, to, amount));
        task = serialization::Create<Task>(
            *GetProject().rootTask(), &material, location ? location : &road, intervals);
    });
    return *task;
}

Task& HaulPlan::AddGroup(TaskHaulConstraint constraint, const std::vector<Task*>& tasks)
{
    Task* group = nullptr;
    GetDocument().Edit("Group", [&] {
        // The group must exist before the tasks can be moved under it; the constraint is set once
        // they are its children.
        group = serialization::Create<Task>(*GetProject().rootTask());
        for (Task* task : tasks) {
            task->GetProperty("taskParent")->SetValue(std::any(group));
        }
        group->GetProperty("haulConstraint")->SetValue(std::any(constraint));
    });
    return *group;
}

} // namespace hl::domain::test
