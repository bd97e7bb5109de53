#pragma once

// Builds small location networks for the routing tests: every call runs in
// a transaction of its own on one document.

#include "SampleProject.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"

#include <optional>

namespace hl::domain::test {

class NetworkBuilder {
public:
    NetworkBuilder();

    Document& GetDocument() { return m_document; }
    Project& GetProject() { return m_document.GetProject(); }
    Material& GetMaterial() { return *m_material; }

    Material& AddMaterial();
    Location& AddLocation(Location::Direction direction = Location::Direction::TWO_WAY);
    Intersection& Join(Location& from, double stationFrom, Location& to, double stationTo, double length,
        bool twoWay = true);
    UsageBreak& Break(Location& location, double startStation, double endStation);
    // A task of the material with an even density over [from, to).
    Task& AddTask(Location& location, double from, double to, double amount = 1000.0);
    // Any property by name, in a transaction.
    void Set(Object& object, const std::string& property, const std::any& value);

private:
    Document m_document;
    Material* m_material = nullptr;
};

} // namespace hl::domain::test
