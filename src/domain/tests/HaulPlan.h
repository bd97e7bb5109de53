#pragma once

// A small haul plan on one road for the haul checks and the haul
// calculation: rock is cut and filled as fill, or crushed into gravel that
// is filled as base. Every call runs in a transaction of its own.

#include "NetworkBuilder.h"

#include "domain/TaskHaulConstraint.h"

#include <vector>

namespace hl::domain::test {

class HaulPlan {
public:
    HaulPlan();

    Document& GetDocument() { return m_network.GetDocument(); }
    Project& GetProject() { return m_network.GetProject(); }
    NetworkBuilder& GetNetwork() { return m_network; }

    // A task of the material spreading the amount evenly over [from, to)
    // of the location (the road when none is given).
    Task& AddTask(Material& material, double from, double to, double amount, Location* location = nullptr);
    // A sum task with the haul constraint over the tasks.
    Task& AddGroup(TaskHaulConstraint constraint, const std::vector<Task*>& tasks);
    void Set(Object& object, const std::string& property, const std::any& value)
    {
        m_network.Set(object, property, value);
    }

private:
    NetworkBuilder m_network;

public:
    // Cut: a source of fill and of the crusher.
    Material& rock;
    // Fill of rock.
    Material& fill;
    // What the crusher makes of rock; the source of base.
    Material& gravel;
    // Fill of gravel.
    Material& base;
    // Facility: refines rock into gravel.
    Material& crusher;
    // Two-way, stations 0 to 2000.
    Location& road;
};

} // namespace hl::domain::test
