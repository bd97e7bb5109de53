#pragma once

// Writes a project as a project-schedule interchange XML document: the
// header, the calendars with their work weeks and exceptions, one derived
// calendar per resource and per material, the task tree with dates,
// constraints and predecessor links, extended attributes for the task values
// the user sees, the resources and the assignments. The project is only read.

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "date/WorkTimeSpans.h"

#include <boost/uuid/uuid.hpp>

#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace hl::date {
class ExceptionGenerator;
class Generator;
class WorkWeekGenerator;
} // namespace hl::date

namespace hl::domain {
class Calendar;
class Material;
class Object;
class Project;
class Task;
} // namespace hl::domain

namespace hl::importexport {

class MsProjectXmlExporter {
public:
    // Property name to the name users see.
    using DisplayNames = std::unordered_map<std::string, std::string>;
    // Seconds after midnight, written hh:mm:ss.
    struct TimeOfDay {
        int seconds = 0;
    };
    // What a leaf element holds.
    using ExportValue = std::variant<int, double, std::string, date::Date, date::TimeDuration, TimeOfDay, bool>;

    MsProjectXmlExporter(const domain::Project& project, DisplayNames displayNames);

    // Writes the whole document to the UTF-8 path; a file that cannot be
    // created or written fails with EXPORT_ERROR. One export per exporter.
    void Export(const std::string& utf8Path);
    // The same document into a stream.
    void Export(std::ostream& stream);

    // The text form of a value in the interchange format.
    static std::string ToText(const ExportValue& value);

private:
    // Opens an element on construction and closes it when it leaves scope.
    class ElementScope {
    public:
        ElementScope(MsProjectXmlExporter& exporter, const char* name,
            const std::map<std::string, std::string>& attributes = {});
        ~ElementScope();
        ElementScope(const ElementScope&) = delete;
        ElementScope& operator=(const ElementScope&) = delete;

    private:
        MsProjectXmlExporter& m_exporter;
        const char* m_name;
    };

    // Value type order of the extended-attribute keys and pools.
    enum class FieldType { Text, Double, Bool, Date, Duration };
    using FieldKey = std::pair<std::string, FieldType>;

    void Indent();
    void Leaf(const char* name, const ExportValue& value);

    void ExportHeader();
    void ExportCalendars();
    void ExportCalendar(const domain::Calendar& calendar);
    void ExportDerivedCalendar(int uid, const std::string& name);
    void ExportWeekDays(const date::WorkWeekGenerator& week);
    void ExportException(const date::ExceptionGenerator& exception);
    void ExportTimePeriod(const date::Generator& generator);
    void ExportWorkingTimes(const date::SpanSet& spans);
    void ExportTasks();
    void ExportTaskTree(const std::vector<domain::Task*>& tasks, int level);
    void ExportTask(const domain::Task& task, int level);
    void ExportExtendedAttributes(const domain::Task& task);
    void OfferAttribute(const domain::Object& task, const std::string& property, const std::string& alias);
    void ExportResources();
    void ExportAssignments();
    void ExportAttributeDefinitions();

    std::vector<domain::Task*> SortSiblings(std::vector<domain::Task*> tasks) const;

    const domain::Project& m_project;
    DisplayNames m_displayNames;
    std::ostream* m_out = nullptr;
    int m_depth = 0;
    int m_taskCounter = 1;
    std::unordered_set<std::string> m_written;
    std::unordered_set<const domain::Material*> m_usedMaterials;
    std::map<FieldKey, int> m_attributes;
    std::map<FieldType, std::set<int>> m_pools;
};

} // namespace hl::importexport
