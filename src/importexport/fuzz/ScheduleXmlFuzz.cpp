/*
 * Takes a schedule document through a round trip: the input is opened in a state manager of its
 * own, its project is exported, the export is opened in a second manager, and text descriptions of
 * both plans are compared. The input may be refused, but once it has opened, an export that is
 * malformed, does not open or describes differently ends in a std::logic_error. Plans count as
 * equal when their descriptions match, so a property that is not printed is not compared. Project
 * references stay usable only while the manager they came from lives.
 */
#include "importexport/fuzz/ScheduleXmlFuzz.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "domain/Task.h"
#include "importexport/MsProjectXmlExporter.h"
#include "importexport/MsProjectXmlImporter.h"
#include "importexport/WellFormedXml.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace hl::importexport::fuzz {

namespace {

std::string FuzzDateText(const date::Date& date)
{
    return date.IsValid() ? boost::posix_time::to_iso_string(date.GetTime()) : std::string("none");
}

// An unset optional prints " -" and an empty set " [ ]", so the two compare as different.
void DescribeSpans(std::ostream& out, const date::OptionalSpanSet& spans)
{
    if (!spans) {
        out << " -";
        return;
    }
    out << " [";
    for (const auto& span : *spans) {
        out << ' ' << boost::icl::lower(span) << '-' << boost::icl::upper(span);
    }
    out << " ]";
}

// Line breaks go out as spaces: a name that had one reads back with a space.
std::string FuzzNameText(const std::string& name)
{
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The line feed after a skipped carriage return supplies the space: "a\r\nb" gives "a b",
        // while "a\n\nb" keeps two spaces. A carriage return at the very end has no successor to
        // look at and becomes a space itself.
        if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') {
            continue;
        }
        text += name[i] == '\r' || name[i] == '\n' ? ' ' : name[i];
    }
    return text;
}

// A null pointer and the project's null calendar give the same text, so exchanging one for the
// other is no difference. Other calendars go by id, which the round trip must therefore keep.
std::string CalendarText(const domain::Project& project, const domain::Calendar* calendar)
{
    if (calendar == nullptr || calendar == project.nullCalendar()) {
        return "24h";
    }
    return "#" + std::to_string(calendar->id());
}

// Takes the vector by value because it sorts it; the printed order of siblings then follows
// Object::Less, not the order they were handed over in.
void DescribeTasks(std::ostream& out, const domain::Project& project, std::vector<domain::Task*> tasks, int level)
{
    std::sort(tasks.begin(), tasks.end(), domain::Object::Less());
    for (const domain::Task* task : tasks) {
        out << "task " << level << " \"" << FuzzNameText(task->GetName()) << "\" calendar "
            << CalendarText(project, task->calendar()) << " milestone " << task->milestone() << " constraint "
            << int(task->constraintType()) << " WBS \"" << FuzzNameText(task->WBS()) << "\"\n";
        // Links print in stored order, so a reordering counts as a difference. The predecessor is
        // identified by its name alone.
        for (const domain::Dependency* link : task->predecessors()) {
            const domain::Task* predecessor = link->GetPredecessor();
            out << "  after \"" << (predecessor != nullptr ? FuzzNameText(predecessor->GetName()) : "") << "\" type "
                << int(link->type()) << " delay " << link->delay().GetTotalSeconds() << '\n';
        }
        // Subtasks directly follow their parent; the level number alone shows the nesting in the
        // flat text.
        DescribeTasks(out, project, task->GetTasks(false), level + 1);
    }
}

} // namespace

domain::Project& ScheduleProject(serialization::StateManager& manager)
{
    for (const auto& [id, object] : manager.GetObjectManager().GetObjects()) {
        if (auto* project = dynamic_cast<domain::Project*>(object)) {
            return *project;
        }
    }
    throw std::logic_error("the plan holds no project");
}

// If the import throws, the transaction ends uncommitted and the manager goes with it, so the
// caller never receives a half-read plan.
std::unique_ptr<serialization::StateManager> OpenScheduleText(const std::string& text)
{
    domain::RegisterDomainClasses();
    auto manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), true);
    {
        serialization::Transaction transaction(manager->GetTransactionManager());
        domain::Project* project = serialization::Create<domain::Project>(*manager);
        MsProjectXmlImporter({}, *project).ImportDocument(text, ScheduleFuzzFileName);
        transaction.Commit("Open document");
    }
    // Runs after the commit, on the finished plan; an exception from here reaches the caller just
    // like one from the import.
    manager->GetObjectManager().CheckObjects();
    return manager;
}

std::string ExportScheduleText(const domain::Project& project)
{
    std::ostringstream out;
    MsProjectXmlExporter(project, {}).Export(out);
    return out.str();
}

std::string DescribeSchedulePlan(const domain::Project& project)
{
    std::ostringstream out;
    out << "default calendar " << CalendarText(project, project.defaultCalendar()) << '\n';
    for (const domain::Calendar* calendar : project.GetCalendars()) {
        // Tasks that use this calendar show it as "24h" instead.
        if (calendar == project.nullCalendar()) {
            continue;
        }
        out << "calendar " << CalendarText(project, calendar) << " \"" << FuzzNameText(calendar->GetName()) << "\"\n";
        for (const auto& generator : calendar->GetGenerators()) {
            if (const auto* week = dynamic_cast<const date::WorkWeekGenerator*>(generator.get())) {
                out << "  week " << FuzzDateText(week->GetBegin()) << ' ' << FuzzDateText(week->GetEnd());
                for (int day = date::SUN; day <= date::SAT; ++day) {
                    DescribeSpans(out, week->GetWorkTimeSpans(static_cast<date::WeekDay>(day)));
                }
            } else if (const auto* rule = dynamic_cast<const date::ExceptionGenerator*>(generator.get())) {
                // Read back by its count of occurrences, a rule may end
                // earlier, on the day after its last one: its end is left out.
                out << "  exception \"" << FuzzNameText(rule->GetName()) << "\" "
                    << FuzzDateText(rule->GetBegin()) << " rule " << int(rule->GetRepeatType()) << " step "
                    << rule->GetStep();
                DescribeSpans(out, rule->GetWorkTimeSpans());
            } else {
                // For other generator types only their presence and position are compared.
                out << "  other";
            }
            out << '\n';
        }
    }
    DescribeTasks(out, project, project.GetTasks(false), 1);
    return out.str();
}

void CheckScheduleInput(const std::string& input)
{
    // Declared outside the try block because the project used further down belongs to it.
    std::unique_ptr<serialization::StateManager> opened;
    try {
        opened = OpenScheduleText(input);
    } catch (const std::exception& e) {
        // A refusal is fine when it says which file it refuses.
        if (std::string(e.what()).find(std::string("\"") + ScheduleFuzzFileName + "\"") == std::string::npos) {
            throw std::logic_error(std::string("a refusal that names no file: ") + e.what());
        }
        return;
    }
    domain::Project& project = ScheduleProject(*opened);
    const std::string exported = ExportScheduleText(project);
    // Checked before reopening, so that malformed output is reported as such and not as a failed
    // import.
    try {
        CheckWellFormedXml(exported);
    } catch (const std::exception& e) {
        throw std::logic_error(std::string("an export that is no well-formed XML: ") + e.what());
    }
    std::unique_ptr<serialization::StateManager> reopened;
    try {
        reopened = OpenScheduleText(exported);
    } catch (const std::exception& e) {
        throw std::logic_error(std::string("an export that does not open again: ") + e.what());
    }
    const std::string before = DescribeSchedulePlan(project);
    const std::string after = DescribeSchedulePlan(ScheduleProject(*reopened));
    if (before != after) {
        throw std::logic_error("an export that opens as another plan:\n" + before + "---\n" + after);
    }
}

} // namespace hl::importexport::fuzz
