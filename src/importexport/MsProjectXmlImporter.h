#pragma once

// Opens a project-schedule interchange XML document as a project: its
// calendars with work weeks and exceptions, the task tree with dates,
// durations, actual dates, milestones, work breakdown codes and constraints,
// the predecessor links, and the project's title, start, default calendar
// and working hours. Resources, assignments and extended attributes are not
// read; a resource's calendar stands for the base calendar it derives from.
// Runs inside the caller's transaction; every error is thrown, naming the
// file, the entry (task or calendar, with its line) and what is wrong.

#include "date/Date.h"

#include <boost/property_tree/ptree_fwd.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hl::date {
class ExceptionGenerator;
class WorkWeekGenerator;
} // namespace hl::date

namespace hl::domain {
class Calendar;
class Object;
class Project;
class Task;
} // namespace hl::domain

namespace hl::importexport {

// Whether the file's root element is "Project" without a namespace prefix;
// false for another root, an unreadable file or a file that is not XML.
bool IsMsProjectXml(const std::string& utf8Path);

class MsProjectXmlImporter {
public:
    using Tree = boost::property_tree::ptree;
    using Period = std::pair<date::Date, date::Date>;

    MsProjectXmlImporter(std::set<std::string> utf8Paths, domain::Project& project);
    ~MsProjectXmlImporter();

    // Reads every file into the project.
    void Import();
    // Reads one document held in memory; fileName names it in errors.
    void ImportDocument(const std::string& text, const std::string& fileName);

    // "PT<h>H<m>M<s>S" in seconds; 0 for any other form, "FromString failed"
    // for a part that is no whole number.
    static std::int64_t ParseDuration(const std::string& text);
    // "hh:mm:ss" in seconds after midnight; 0 for another length.
    static int ParseTimeOfDay(const std::string& text);
    // The optional date child, "<date>T<time>".
    static std::optional<date::Date> ReadDate(const Tree& parent, const std::string& name);
    // The "TimePeriod" child when present with its start before its end, the
    // end moved to the next midnight (or to the end of the horizon).
    static std::optional<Period> ReadTimePeriod(const Tree& parent);

private:
    void ReadFile(const std::string& utf8Path);
    void ReadDocument(const std::string& text);
    // Where in the file the entry of the list starts, for errors.
    std::string DescribeEntry(const char* kind, const char* list, std::size_t index, const Tree& entry) const;
    void ReadProjectHeader(const Tree& project);
    void ReadCalendars(const Tree& project);
    std::unique_ptr<date::WorkWeekGenerator> ReadWeekDay(const Tree& weekDays);
    // Whether the week is the null calendar's (every day 00:00 to 24:00).
    bool IsNullCalendarWeek(const Tree& weekDays);
    std::unique_ptr<date::ExceptionGenerator> ReadException(const Tree& exception);
    // The usable spans of a "WorkingTimes" element, in document order.
    static std::vector<std::pair<int, int>> ReadWorkingTimes(const Tree& workingTimes);
    void ReadTasks(const Tree& project);
    void ReadPredecessorLinks(const Tree& project);

    void RegisterObject(domain::Object& object, int uid);
    domain::Calendar* FindCalendar(int uid) const;
    domain::Task* FindTask(int uid) const;

    std::set<std::string> m_paths;
    domain::Project& m_project;
    std::unique_ptr<Tree> m_tree;
    std::map<std::pair<boost::uuids::uuid, int>, domain::Object*> m_objects;
    // The file's project calendar, which a task's "CalendarUID" -1 names.
    std::optional<int> m_projectCalendarUid;
    std::map<std::string, std::vector<long>> m_entryLines;
    // The entry being read, for errors.
    std::string m_where;
};

} // namespace hl::importexport
