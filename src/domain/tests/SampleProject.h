#pragma once

// The shared fixture of the domain tests: a document holding one project,
// with saving and opening through the project file's XML archive, and a
// builder of a small sample plan on it.

#include "domain/Calendar.h"
#include "domain/Exception.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "serialization/StateManager.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hl::domain::test {

// One document's state: a state manager that requires transactions, a fixed
// clock and a project made the way the program makes a new one.
class Document {
public:
    // A new project ("New project" is its first history step).
    Document();
    // Reads a project file's XML text; fails like opening a file would.
    static std::unique_ptr<Document> Open(const std::string& text);

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    serialization::StateManager& GetManager() { return *m_manager; }
    Project& GetProject() { return *m_project; }

    // Runs the edit inside a transaction committed under the description;
    // an exception rolls the transaction back and passes.
    void Edit(const std::string& description, const std::function<void()>& edit);
    void Undo();
    void Redo();

    // The complete committed state as the project file's XML text.
    std::string Save() const;
    // Every live object stored afresh, as the same text: the committed state
    // once nothing is pending.
    std::string SaveLive() const;
    // Runs CheckObject on every live object.
    void CheckObjects() const;

private:
    explicit Document(std::unique_ptr<serialization::StateManager> manager);

    std::unique_ptr<serialization::StateManager> m_manager;
    Project* m_project = nullptr;
};

// Registers the domain classes; every test that makes objects calls it.
void RegisterClasses();

// The automatic name the gui gives: the class's short name and the running
// id ("Task 12").
std::string MakeAutoname(Object& object);

// What BuildSampleProject made.
struct SampleProject {
    // Monday to Friday 07:00 to 15:00, the project's default calendar.
    Calendar* workCalendar = nullptr;
    // Cut material in m3 (one t is 0.5 m3), a source of fill.
    Material* rock = nullptr;
    // Fill material in m3.
    Material* fill = nullptr;
    // Road, stations 0 to 1000, with two sections of their own stationing.
    Location* road = nullptr;
    Location* sectionA = nullptr;
    Location* sectionB = nullptr;
    // 5000 m3 of rock cut over Section A stations 0 to 500.
    Task* cutTask = nullptr;
    // 5000 m3 of fill over Section B stations 0 to 400.
    Task* fillTask = nullptr;
};

// Builds the sample plan into the project, inside the caller's transaction:
// length unit "m", start 2024-05-06.
SampleProject BuildSampleProject(Project& project);

// The document with the sample plan committed as its second step.
std::unique_ptr<Document> MakeSampleDocument(SampleProject* sample = nullptr);

// Edits the element of one object in a project file's XML text: the edit
// gets the element's text, from its open tag to its close tag, and returns
// the new one.
std::string EditObject(const std::string& xml, const boost::uuids::uuid& objectId,
    const std::function<std::string(const std::string&)>& edit);
// In an object's element text: replaces the field element of that id, a
// one-line field or a whole container, by the replacement text (lines of
// fields at the object's indentation); an empty replacement removes it.
std::string ReplaceField(const std::string& element, const std::string& fieldId, const std::string& replacement);

// The saved text with every object id replaced by one drawn from the seed,
// wherever it occurs: the objects' own ids and the references to them. The
// ids decide the order in which an open validates the objects.
std::string RenameObjectIds(const std::string& xml, unsigned seed);

// The code of the domain exception the action throws; a test failure when
// it throws none.
ExceptionCode CodeOf(const std::function<void()>& action);

// A task of the sample's kind under the root task: the material, the
// location and one interval of amounts from one station to the other.
Task* AddSampleTask(Project& project, Material& material, Location& location, double from, double to,
    double density = 1.0);

// What AddSampleNetwork made on the sample plan.
struct SampleNetwork {
    // A first-level gravel road, stations 0 to 300, hauls towards higher
    // stations only.
    Location* sideRoad = nullptr;
    // Road station 400 to side road station 0, 5 m long, two-way.
    Intersection* roadToSideRoad = nullptr;
    // Section A station 500 to Section B station 0, one-way.
    Intersection* sectionAToB = nullptr;
    // Road stations 600 to 700, closed while the fill task runs.
    UsageBreak* roadBreak = nullptr;
};

// Adds a small location network to the sample plan, inside the caller's
// transaction.
SampleNetwork AddSampleNetwork(const SampleProject& sample);

// The live objects of a class, in no order.
template <class T>
std::vector<T*> FindObjects(serialization::StateManager& manager);

// The live object of that class with that id; null when there is none.
template <class T>
T* FindObject(serialization::StateManager& manager, const boost::uuids::uuid& objectId);

// Sets a property by name, as editors do; whether it took the value.
template <class T>
bool SetByName(Object& object, const std::string& property, const T& value)
{
    return object.GetProperty(property)->SetValue(std::any(value));
}

// A property's value by name, as editors read it.
template <class T>
T GetByName(const Object& object, const std::string& property)
{
    return std::any_cast<T>(object.GetPropertyValue(property));
}

} // namespace hl::domain::test

#include "serialization/ObjectManager.h"

template <class T>
std::vector<T*> hl::domain::test::FindObjects(serialization::StateManager& manager)
{
    std::vector<T*> result;
    for (const auto& entry : manager.GetObjectManager().GetObjects()) {
        if (entry.second->GetClassId() == T::ClassId()) {
            result.push_back(static_cast<T*>(entry.second));
        }
    }
    return result;
}

template <class T>
T* hl::domain::test::FindObject(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
{
    for (T* object : FindObjects<T>(manager)) {
        if (object->GetObjectId() == objectId) {
            return object;
        }
    }
    return nullptr;
}
