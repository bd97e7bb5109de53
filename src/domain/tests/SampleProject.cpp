/*
 * Builds the documents and XML texts that the domain tests work on. A Document owns a state
 * manager and keeps a plain pointer to the one project in it. MakeManager prepares that manager
 * both for a new document and for one read by Open. Changes to the plan pass through Edit, which
 * wraps them in one transaction, while Save and SaveLive turn the state back into text. The text
 * helpers alter such saved text before it is opened again, and the builders fill a project with a
 * small plan whose numbers fit together.
 */
#include "SampleProject.h"

#include "date/WorkWeekGenerator.h"
#include "domain/Registration.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/uuid/random_generator.hpp>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

namespace hl::domain::test {

namespace {

// Every manager from MakeManager gets this time, so its clock stands still between the steps of a
// test.
const boost::posix_time::ptime FixedTime = boost::posix_time::time_from_string("2024-05-01 08:00:00");

// A null snapshot gives an empty manager, any other one a manager that starts from its contents.
// The snapshot is only borrowed; the caller keeps ownership.
std::unique_ptr<serialization::StateManager> MakeManager(serialization::Snapshot* initial)
{
    // Runs again for each manager made in the process, so the registration has to bear repeated
    // calls.
    RegisterClasses();
    auto manager = initial != nullptr
        ? std::make_unique<serialization::StateManager>(Project::ClassId(), initial, false)
        : std::make_unique<serialization::StateManager>(Project::ClassId(), false);
    manager->SetFixedCurrentTime(FixedTime);
    manager->SetTransactionRequired(true);
    return manager;
}

Location* MakeLocation(Object& parent, const std::string& name, const Location::Centerline& centerline)
{
    auto* location = serialization::Create<Location>(&parent);
    location->SetName(name);
    // The value travels in a std::any, which keeps the exact type, so callers pass a
    // Location::Centerline and not a bare list.
    location->GetProperty("centerline")->SetValue(std::any(centerline));
    return location;
}

Task* MakeTask(Project& project, const std::string& name, Material& material, Location& location, double from,
    double to, double density, const date::Date& start)
{
    Task::Intervals intervals;
    // The interval is half open: station from belongs to it, station to does not. The amount is
    // length times density, so 0 to 500 at 10.0 gives 5000.
    intervals.add({boost::icl::interval<double>::right_open(from, to), density});
    auto* task = serialization::Create<Task>(*project.rootTask(), &material, &location, intervals);
    task->SetName(name);
    task->GetProperty("startTime")->SetValue(std::any(start));
    task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(80.0)));
    return task;
}

} // namespace

void RegisterClasses()
{
    RegisterDomainClasses();
}

std::string MakeAutoname(Object& object)
{
    std::string name = object.GetClassName();
    // Cuts at the last colon, so "a::b::Task" with id 12 becomes "Task 12"; a name without a colon
    // stays whole.
    const auto colon = name.rfind(':');
    if (colon != std::string::npos) {
        name = name.substr(colon + 1);
    }
    return name + " " + std::to_string(object.id());
}

Document::Document()
    : m_manager(MakeManager(nullptr))
{
    // The manager requires transactions, so even creating the project needs one.
    serialization::Transaction transaction(m_manager->GetTransactionManager());
    m_project = serialization::Create<Project>(*m_manager);
    m_project->SetAutonameFunction(MakeAutoname);
    transaction.Commit("New project");
}

Document::Document(std::unique_ptr<serialization::StateManager> manager)
    : m_manager(std::move(manager))
{
    // FindObjects matches the exact class id. Both no project and more than one are refused, so
    // m_project is never left null by this constructor.
    const std::vector<Project*> projects = FindObjects<Project>(*m_manager);
    if (projects.size() != 1) {
        throw std::runtime_error("a project file holds exactly one project");
    }
    m_project = projects.front();
    // Set here as well as in the constructor for a new project, so both kinds of document name
    // objects alike.
    m_project->SetAutonameFunction(MakeAutoname);
}

std::unique_ptr<Document> Document::Open(const std::string& text)
{
    std::istringstream in(text);
    serialization::XmlInputArchive archive(in);
    const std::unique_ptr<serialization::Snapshot> snapshot = archive.ReadSnapshot(text.size());
    // The snapshot lives until the constructor has returned. The constructor is private, which is
    // why plain new stands here and not make_unique.
    return std::unique_ptr<Document>(new Document(MakeManager(snapshot.get())));
}

void Document::Edit(const std::string& description, const std::function<void()>& edit)
{
    serialization::Transaction transaction(m_manager->GetTransactionManager());
    edit();
    // Reached only when edit returns normally; an exception leaves the function before anything is
    // committed.
    transaction.Commit(description);
}

void Document::Undo()
{
    m_manager->GetHistoryManager().Undo();
}

void Document::Redo()
{
    m_manager->GetHistoryManager().Redo();
}

std::string Document::Save() const
{
    std::ostringstream out;
    serialization::XmlOutputArchive archive(out, "Quorvane Project", "1.0");
    // Takes the state from the history, not from the live objects; SaveLive goes the other way, so
    // comparing the two shows whether they agree.
    serialization::WriteArchive(
        archive, std::make_unique<const serialization::Snapshot>(m_manager->GetHistoryManager().GetFullSnapshot()));
    return out.str();
}

std::string Document::SaveLive() const
{
    // A fresh snapshot without a predecessor, filled from the live objects alone. The archive
    // header must match the one in Save, or the two texts could not be equal.
    auto live = std::make_unique<serialization::Snapshot>(serialization::Snapshot::Tag {}, "live", nullptr, 1);
    for (const auto& entry : m_manager->GetObjectManager().GetObjects()) {
        live->StoreObject(*entry.second);
    }
    std::ostringstream out;
    serialization::XmlOutputArchive archive(out, "Quorvane Project", "1.0");
    serialization::WriteArchive(archive, std::unique_ptr<const serialization::Snapshot>(std::move(live)));
    return out.str();
}

void Document::CheckObjects() const
{
    m_manager->GetObjectManager().CheckObjects();
}

std::string EditObject(const std::string& xml, const boost::uuids::uuid& objectId,
    const std::function<std::string(const std::string&)>& edit)
{
    const std::string marker = "objectId=\"" + serialization::FormatUuid(objectId) + "\"";
    // Finds the first place where the id stands as an objectId attribute, so a bare mention of the
    // id elsewhere does not match.
    const std::size_t at = xml.find(marker);
    if (at == std::string::npos) {
        throw std::runtime_error("no element of object " + serialization::FormatUuid(objectId));
    }
    // Object elements start on a line indented by two spaces. Adding 1 skips the line break, so
    // begin is at the indentation and begin + 3 is the first letter of the tag name.
    const std::size_t begin = xml.rfind("\n  <", at) + 1;
    const std::size_t nameEnd = xml.find(' ', begin + 3);
    const std::string close = "</" + xml.substr(begin + 3, nameEnd - begin - 3) + ">";
    // The search starts at the id, so close tags of earlier objects of the same class are passed
    // over.
    const std::size_t end = xml.find(close, at) + close.size();
    return xml.substr(0, begin) + edit(xml.substr(begin, end - begin)) + xml.substr(end);
}

std::string ReplaceField(const std::string& element, const std::string& fieldId, const std::string& replacement)
{
    // The line break, the four spaces and the trailing space pin the match to a field directly in
    // the object, and keep "name" from matching "name2".
    const std::string open = "\n    <" + fieldId + " ";
    const std::size_t begin = element.find(open);
    if (begin == std::string::npos) {
        throw std::runtime_error("no field " + fieldId);
    }
    const std::size_t lineEnd = element.find('\n', begin + 1);
    const std::string closeTag = "</" + fieldId + ">";
    std::size_t end = lineEnd;
    // A line that ends with the close tag is a whole field. Otherwise the field is a container,
    // and its end is the close tag on a line of its own at the same indentation.
    if (element.compare(lineEnd - closeTag.size(), closeTag.size(), closeTag) != 0) {
        const std::string closeLine = "\n    " + closeTag;
        end = element.find(closeLine, begin) + closeLine.size();
    }
    // The removed range begins with its line break and stops before the next one, so the
    // replacement brings its own and an empty one leaves no blank line.
    const std::string inserted = replacement.empty() ? std::string() : "\n    " + replacement;
    return element.substr(0, begin) + inserted + element.substr(end);
}

std::string RenameObjectIds(const std::string& xml, unsigned seed)
{
    static const std::string marker = "objectId=\"";
    constexpr std::size_t uuidLength = 36;
    // The engine is seeded explicitly, so the same text and seed give the same ids.
    std::mt19937 engine(seed);
    boost::uuids::basic_random_generator<std::mt19937> generate(engine);
    std::map<std::string, std::string, std::less<>> renamed;
    for (std::size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at + 1)) {
        // A repeated id keeps its first replacement, since emplace does not overwrite.
        renamed.emplace(xml.substr(at + marker.size(), uuidLength), serialization::FormatUuid(generate()));
    }
    std::string result;
    result.reserve(xml.size());
    for (std::size_t at = 0; at < xml.size();) {
        // Looks up the 36 characters at each position, which catches references as well as
        // objectId attributes. Near the end, where fewer remain, characters are just copied. The
        // transparent std::less<> lets the map search by string_view.
        const auto it = at + uuidLength <= xml.size() ? renamed.find(std::string_view(xml).substr(at, uuidLength))
                                                      : renamed.end();
        if (it != renamed.end()) {
            result += it->second;
            at += uuidLength;
        } else {
            result += xml[at++];
        }
    }
    return result;
}

ExceptionCode CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        // Only the domain's Exception is turned into a code; other exceptions pass through to the
        // test.
        return e.GetCode();
    }
    // ADD_FAILURE marks the test failed but does not stop it, so a value must still be returned;
    // it carries no meaning.
    ADD_FAILURE() << "no domain exception";
    return ExceptionCode::IS_NULL;
}

SampleProject BuildSampleProject(Project& project)
{
    SampleProject sample;
    project.GetProperty("lengthUnit")->SetValue(std::any(std::string("m")));
    project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));

    sample.workCalendar = serialization::Create<Calendar>(static_cast<Object*>(&project));
    sample.workCalendar->SetName("Work week");
    auto week = std::make_unique<date::WorkWeekGenerator>();
    for (date::WeekDay day : {date::SUN, date::SAT}) {
        week->ClearWorkTimeSpans(day);
    }
    for (date::WeekDay day : {date::MON, date::TUE, date::WED, date::THU, date::FRI}) {
        // Seconds of the day: 25200 to 54000 is eight hours, and five such days make the 40 hour
        // week.
        week->AddWorkTimeSpan(day, 7 * 3600, 15 * 3600);
    }
    sample.workCalendar->SetGenerator(std::move(week));
    // Comes after SetGenerator, so the periods are calculated with the new week in place.
    sample.workCalendar->CalculateTimePeriods();
    project.GetProperty("defaultCalendar")->SetValue(std::any(sample.workCalendar));

    sample.rock = serialization::Create<Material>(static_cast<Object*>(&project));
    sample.rock->SetName("Rock");
    sample.rock->GetProperty("unit")->SetValue(std::any(std::string("m3")));
    sample.rock->GetProperty("unitConversions")->SetValue(std::any(Material::UnitConversions {{"t", 0.5}}));
    sample.fill = serialization::Create<Material>(static_cast<Object*>(&project));
    sample.fill->SetName("Fill");
    sample.fill->GetProperty("unit")->SetValue(std::any(std::string("m3")));
    // The rock has to exist before the fill can name it as a source.
    sample.fill->AddOrUpdateSource(*sample.rock, 1.0);

    sample.road = MakeLocation(*project.rootLocation(), "Road", {{0.0, {0.0, 0.0}}, {1000.0, {1000.0, 0.0}}});
    sample.sectionA = MakeLocation(*sample.road, "Section A", {{0.0, {0.0, 0.0}}, {500.0, {500.0, 0.0}}});
    // Station 0 of this section lies at x = 500, which is road station 500, so section station 400
    // is road station 900.
    sample.sectionB = MakeLocation(*sample.road, "Section B", {{0.0, {500.0, 0.0}}, {500.0, {1000.0, 0.0}}});

    sample.cutTask = MakeTask(project, "Cut", *sample.rock, *sample.sectionA, 0.0, 500.0, 10.0, date::Date(2024, 5, 6, 7));
    // 400 stations at 12.5 give 5000, the same as the cut's 500 at 10.0. The start is a Monday,
    // two weeks after the cut's.
    sample.fillTask
        = MakeTask(project, "Fill", *sample.fill, *sample.sectionB, 0.0, 400.0, 12.5, date::Date(2024, 5, 20, 7));
    return sample;
}

std::unique_ptr<Document> MakeSampleDocument(SampleProject* sample)
{
    auto document = std::make_unique<Document>();
    document->Edit("Sample plan", [&] {
        const SampleProject built = BuildSampleProject(document->GetProject());
        if (sample != nullptr) {
            *sample = built;
        }
    });
    return document;
}

Task* AddSampleTask(Project& project, Material& material, Location& location, double from, double to, double density)
{
    // Sets no name, start time or duration, unlike MakeTask.
    Task::Intervals intervals;
    intervals.add({boost::icl::interval<double>::right_open(from, to), density});
    return serialization::Create<Task>(*project.rootTask(), &material, &location, intervals);
}

SampleNetwork AddSampleNetwork(const SampleProject& sample)
{
    SampleNetwork network;
    Project& project = sample.road->GetProject();
    // The side road starts at (400, 0), the point of road station 400, where the first
    // intersection joins them.
    network.sideRoad = MakeLocation(*project.rootLocation(), "Side road", {{0.0, {400.0, 0.0}}, {300.0, {400.0, 300.0}}});
    network.sideRoad->GetProperty("roadClass")->SetValue(std::any(std::string("gravel")));
    network.sideRoad->GetProperty("haulDirection")->SetValue(std::any(Location::Direction::LOW_TO_HIGH));
    network.roadToSideRoad = serialization::Create<Intersection>(*sample.road, 400.0, *network.sideRoad, 0.0, 5.0, true);
    network.sectionAToB = serialization::Create<Intersection>(*sample.sectionA, 500.0, *sample.sectionB, 0.0, 0.0, false);
    network.roadBreak = serialization::Create<UsageBreak>(*sample.road);
    network.roadBreak->GetProperty("startStation")->SetValue(std::any(600.0));
    network.roadBreak->GetProperty("endStation")->SetValue(std::any(700.0));
    // std::any keeps the exact pointer type, so the cast makes it hold a const Task* and not a
    // Task*.
    network.roadBreak->GetProperty("timingTask")->SetValue(std::any(static_cast<const Task*>(sample.fillTask)));
    return network;
}

} // namespace hl::domain::test
