#pragma once

// The sample plan with a user filter under the settings root and helpers
// that build object filters and criteria inside one edit.

#include "PresentationFixture.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "serialization/ObjectManager.h"

#include <string>
#include <vector>

namespace hl::presentation::test {

struct FilterFixture : PresentationFixture {
    Filter* filter = nullptr;
    // Section A at 500 to Section B at 0, one-way.
    domain::Intersection* crossing = nullptr;

    FilterFixture()
    {
        Edit([&] {
            filter = serialization::Create<Filter>(&settings);
            crossing = serialization::Create<domain::Intersection>(
                *sample.sectionA, 500.0, *sample.sectionB, 0.0, 0.0, false);
        });
    }

    // A new object filter of the user filter for the class.
    ObjectFilter* MakeObjectFilter(const boost::uuids::uuid& classId)
    {
        ObjectFilter* result = nullptr;
        Edit([&] { result = filter->GetOrCreateFilterForClass(classId); });
        return result;
    }

    // A rule under the parent, made inside an edit.
    Criterion* MakeRule(domain::Object& parent, const std::string& property, Criterion::Operator op,
        const domain::Value& value)
    {
        Criterion* rule = nullptr;
        Edit([&] { rule = serialization::Create<Criterion>(&parent, property, op, value); });
        return rule;
    }

    Criterion* MakeGroup(domain::Object& parent, Criterion::Operator op)
    {
        Criterion* group = nullptr;
        Edit([&] { group = serialization::Create<Criterion>(&parent, op); });
        return group;
    }

    // A task of the sample's kind with a name, made inside an edit.
    domain::Task* MakeTask(const std::string& name, domain::Material& material, domain::Location& location,
        double from = 0.0, double to = 100.0)
    {
        domain::Task* task = nullptr;
        Edit([&] {
            task = domain::test::AddSampleTask(project, material, location, from, to);
            task->SetName(name);
        });
        return task;
    }

    // A haul between two tasks, made inside an edit: over the crossing from
    // Section A to Section B, else along one location.
    domain::Haul* MakeHaul(domain::Task& source, double sourceCenter, domain::Task& destination,
        double destinationCenter)
    {
        const bool crosses = source.location() == sample.sectionA && destination.location() == sample.sectionB;
        return MakeHaul(source, sourceCenter, destination, destinationCenter,
            crosses ? domain::Haul::Route {{crossing, true}, {crossing, false}} : domain::Haul::Route {});
    }

    domain::Haul* MakeHaul(domain::Task& source, double sourceCenter, domain::Task& destination,
        double destinationCenter, const domain::Haul::Route& route, const date::Date& start = {},
        const date::Date& finish = {})
    {
        domain::Haul* haul = nullptr;
        Edit([&] {
            haul = serialization::Create<domain::Haul>(source, sourceCenter - 1.0, sourceCenter, sourceCenter + 1.0,
                destination, destinationCenter - 1.0, destinationCenter, destinationCenter + 1.0, 10.0,
                *sample.rock, nullptr, 100.0, route, start, finish, false);
        });
        return haul;
    }

    // The live object of that class with the id, or null.
    template <class T>
    T* FindObject(const boost::uuids::uuid& objectId)
    {
        return dynamic_cast<T*>(document->GetManager().GetObjectManager().GetObject(objectId));
    }

    bool IsAlive(const boost::uuids::uuid& objectId)
    {
        return document->GetManager().GetObjectManager().GetObject(objectId) != nullptr;
    }
};

} // namespace hl::presentation::test
