/*
 * Builds road-network objects for tests, with one document edit per call. Each creating method
 * fills a local pointer inside the edit callback and returns the object by reference once the edit
 * has ended, so calls can feed one another: locations first, then the joins, breaks and tasks
 * placed on them.
 */
#include "NetworkBuilder.h"

#include <stdexcept>

namespace hl::domain::test {

// AddMaterial already edits m_document here, which works only because m_document is declared
// before m_material and so is constructed first.
NetworkBuilder::NetworkBuilder()
    : m_material(&AddMaterial())
{
}

Material& NetworkBuilder::AddMaterial()
{
    Material* material = nullptr;
    m_document.Edit("Material", [&] {
        material = serialization::Create<Material>(static_cast<Object*>(&GetProject()));
        // The any must hold a std::string; a bare "m3" would be stored as a const char*.
        material->GetProperty("unit")->SetValue(std::any(std::string("m3")));
    });
    return *material;
}

Location& NetworkBuilder::AddLocation(Location::Direction direction)
{
    Location* location = nullptr;
    m_document.Edit("Location", [&] {
        location = serialization::Create<Location>(GetProject());
        location->GetProperty("haulDirection")->SetValue(std::any(direction));
    });
    return *location;
}

Intersection& NetworkBuilder::Join(
    Location& from, double stationFrom, Location& to, double stationTo, double length, bool twoWay)
{
    Intersection* intersection = nullptr;
    m_document.Edit("Intersection", [&] {
        intersection = serialization::Create<Intersection>(from, stationFrom, to, stationTo, length, twoWay);
    });
    return *intersection;
}

UsageBreak& NetworkBuilder::Break(Location& location, double startStation, double endStation)
{
    UsageBreak* usageBreak = nullptr;
    m_document.Edit("Usage break", [&] {
        usageBreak = serialization::Create<UsageBreak>(location);
        usageBreak->GetProperty("startStation")->SetValue(std::any(startStation));
        usageBreak->GetProperty("endStation")->SetValue(std::any(endStation));
    });
    return *usageBreak;
}

Task& NetworkBuilder::AddTask(Location& location, double from, double to, double amount)
{
    Task* task = nullptr;
    m_document.Edit("Task", [&] {
        Task::Intervals intervals;
        intervals.add(Task::MakeMapValue(from, to, amount));
        // Uses the constructor's material; later AddMaterial calls do not change m_material.
        task = serialization::Create<Task>(*GetProject().rootTask(), m_material, &location, intervals);
    });
    return *task;
}

// A SetValue that returns false becomes an exception naming the property, thrown from inside the
// edit callback.
void NetworkBuilder::Set(Object& object, const std::string& property, const std::any& value)
{
    m_document.Edit("Set " + property, [&] {
        if (!object.GetProperty(property)->SetValue(value)) {
            throw std::invalid_argument("refused value for " + property);
        }
    });
}

} // namespace hl::domain::test
