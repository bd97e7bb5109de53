/*
 * Builds the sample document and then adds, in one edit, a network, resources, a truck, a link,
 * hauls and a baseline, so that a single undo removes them together.
 */
#include "FullPlan.h"

#include "serialization/ObjectFactory.h"

namespace hl::domain::test {

std::unique_ptr<Document> MakeFullPlanDocument(FullPlan* plan)
{
    // Filled whether or not the caller wants the pointers, so the edit needs no null checks. They
    // are copied out at the end and are of use only while the returned document lives.
    FullPlan made;
    std::unique_ptr<Document> document = MakeSampleDocument(&made.sample);
    Project& project = document->GetProject();
    document->Edit("Full plan", [&] {
        SampleProject& sample = made.sample;
        made.network = AddSampleNetwork(sample);
        made.crew = serialization::Create<Resource>(static_cast<Object*>(&project));
        made.crew->SetProductionRate(*sample.rock, 50.0);
        Resource* second = serialization::Create<Resource>(static_cast<Object*>(&project));
        second->SetProductionRate(*sample.rock, 30.0);
        made.group = serialization::Create<Resource>(
            static_cast<Object*>(&project), ResourceUnits {{made.crew, 1.0}, {second, 2.0}});
        sample.cutTask->SetResourceUnits(*made.crew, 1.0);
        made.truck = serialization::Create<HaulResource>(static_cast<Object*>(&project));
        sample.cutTask->SetHaulResources({made.truck});

        // The last two arguments are min and hard. Hard needs min: without it the link would be
        // made soft.
        made.link = serialization::Create<Dependency>(*sample.cutTask, *sample.fillTask, DependencyType::FinishStart,
            date::TimeDuration::FromHours(1.0), true, true);
        // The custom flag comes first, because the link's calendar is not editable while it
        // follows the project's setting.
        made.link->GetProperty("customCalendar")->SetValue(std::any(true));
        made.link->GetProperty("calendar")->SetValue(std::any(static_cast<const Calendar*>(sample.workCalendar)));

        // Passes the same section twice, once with each value of the flag.
        const Haul::Route route = {{made.network.sectionAToB, true}, {made.network.sectionAToB, false}};
        // The two empty dates leave this haul without times, unlike the actual haul below, which
        // runs from 8 to 9.
        made.haul = serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0,
            100.0, 1000.0, *sample.rock, nullptr, 400.0, route, date::Date(), date::Date(), false);
        made.actualHaul = serialization::Create<ActualHaul>(project, geometry::Point(1.0, 2.0),
            geometry::Point(300.0, 4.0), 20.0, *sample.rock, 350.0, date::Date(2024, 5, 7, 8), date::Date(2024, 5, 7, 9));
        made.baseline = serialization::Create<Baseline>(static_cast<Object*>(&project));
    });
    if (plan != nullptr) {
        *plan = made;
    }
    return document;
}

} // namespace hl::domain::test
