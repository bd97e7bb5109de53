#pragma once

// The sample plan with what hauls need: an intersection from the end of
// Section A to the start of Section B, and a route over it from the cut
// task to the fill task.

#include "SampleProject.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hl::domain::test {

struct HaulFixture : ::testing::Test {
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    // Section A at 500 to Section B at 0.
    Intersection* crossing = nullptr;
    Haul::Route route;

    HaulFixture()
    {
        Edit([&] {
            crossing = serialization::Create<Intersection>(*sample.sectionA, 500.0, *sample.sectionB, 0.0, 0.0, true);
        });
        route = {{crossing, true}, {crossing, false}};
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // Rock from the cut task over [100, 300) to the fill task over [0, 100).
    Haul* MakeHaul(double quantity = 1000.0, const date::Date& start = {}, const date::Date& finish = {},
        bool calculated = false)
    {
        Haul* haul = nullptr;
        Edit([&] {
            haul = serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0,
                quantity, *sample.rock, nullptr, 400.0, route, start, finish, calculated);
        });
        return haul;
    }

    std::vector<Haul*> Hauls() { return FindObjects<Haul>(document->GetManager()); }

    template <class List>
    static bool Lists(const List& list, const Object* object)
    {
        return std::count(list.begin(), list.end(), object) == 1;
    }
};

} // namespace hl::domain::test
