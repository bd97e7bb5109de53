#pragma once

// A small plan holding an object of every domain class, for the tests that
// save, damage and open whole plans.

#include "SampleProject.h"

#include "domain/ActualHaul.h"
#include "domain/Baseline.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Resource.h"

#include <memory>

namespace hl::domain::test {

// What MakeFullPlanDocument made, besides the sample plan and its network.
struct FullPlan {
    SampleProject sample;
    SampleNetwork network;
    // A crew that moves rock, and a group of two crews.
    Resource* crew = nullptr;
    Resource* group = nullptr;
    HaulResource* truck = nullptr;
    // Cut before fill, hard, with the work calendar of its own.
    Dependency* link = nullptr;
    // Rock from the cut task to the fill task over the Section A to B intersection.
    Haul* haul = nullptr;
    ActualHaul* actualHaul = nullptr;
    Baseline* baseline = nullptr;
};

// The sample document with a network, resources, a truck, a dependency, a
// planned and an actual haul and a baseline, committed as its third step.
std::unique_ptr<Document> MakeFullPlanDocument(FullPlan* plan = nullptr);

} // namespace hl::domain::test
