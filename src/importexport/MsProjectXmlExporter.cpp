/*
 * Writes a project as the XML schedule format of Microsoft Project. Export sends the sections to
 * one stream in a fixed order; ElementScope opens an element and closes it when it leaves scope,
 * and Leaf writes a single value through ToText. Writing the tasks also collects state that later
 * sections read: the materials in use, which become resources, and the custom fields taken from
 * the pools, which are defined at the end. Calendars, resources and assignments refer to one
 * another by shifted ids, so the offsets must agree between them.
 */
#include "importexport/MsProjectXmlExporter.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/Utf8Path.h"
#include "serialization/Property.h"
#include "utils/StringConversion.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace hl::importexport {

namespace {

constexpr const char* ScheduleNamespace = "http://schemas.microsoft.com/project";
// Resources and materials share one list of UIDs, and their derived calendars share another with
// the plan's own calendars, so each kind is shifted: resource 7 becomes 1007, material 7 becomes
// 2007. Calendars, resources and assignments must add the same offset, or their references point
// nowhere.
constexpr int ResourceUidOffset = 1000;
constexpr int MaterialUidOffset = 2000;

// Both ends of a range belong to the pool. The set keeps the ids sorted, so OfferAttribute takes
// the lowest free one first.
std::set<int> MakeFieldPool(std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> pool;
    for (const auto& [first, last] : ranges) {
        for (int id = first; id <= last; ++id) {
            pool.insert(id);
        }
    }
    return pool;
}

// The length of the UTF-8 sequence that starts at text[i], or 0 when the
// bytes there are no character XML may hold.
std::size_t ScheduleCharacterLength(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first < 0x80) {
        // Of the control characters only the tab passes; line breaks never get this far, since
        // EscapeScheduleText turns them into spaces.
        return first >= 0x20 || first == '\t' ? 1 : 0;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead byte gives the length and the top bits: e2 82 ac, the euro sign, has length 3 and
    // starts with code 2, which the loop below extends to 0x20ac. Lead bytes c0 and c1 could only
    // start overlong forms and are refused.
    if (first >= 0xc2 && first <= 0xdf) {
        length = 2;
        code = first & 0x1f;
    } else if (first >= 0xe0 && first <= 0xef) {
        length = 3;
        code = first & 0x0f;
    } else if (first >= 0xf0 && first <= 0xf4) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i + k) & 0x3f);
    }
    // Overlong forms are refused: e0 80 80 decodes to 0, below the 0x800 where three bytes begin.
    // Two-byte forms were already checked by their lead byte.
    const bool shortest = (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
    // Surrogates, 0xfffe, 0xffff and codes above 0x10ffff are not characters in XML 1.0, even when
    // their bytes are well formed.
    const bool allowed = code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff) && code != 0xfffe && code != 0xffff;
    return shortest && allowed ? length : 0;
}

std::string EscapeScheduleText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\r':
            // A lone CR would read back as a line break: a space either way.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            result += ' ';
            break;
        case '\n':
            result += ' ';
            break;
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        default:
            // What XML cannot hold (control characters, broken UTF-8) would
            // make the whole file unreadable: the replacement character instead.
            if (const std::size_t length = ScheduleCharacterLength(text, i); length != 0) {
                result.append(text, i, length);
                // The loop itself adds the last step. An invalid byte advances by one only, so the
                // text after it is kept: e2 82 followed by A gives two replacement characters and
                // then A.
                i += length - 1;
            } else {
                result += "\xef\xbf\xbd";
            }
        }
    }
    return result;
}

// A name without the characters the schedule program refuses in names.
std::string CleanScheduleName(const std::string& name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name) {
        if (c != '[' && c != ']' && c != ',' && c != ';') {
            result += c;
        }
    }
    return result;
}

int RoundToInt(double value)
{
    return int(std::lround(value));
}

// No value and an empty set differ: without a value nothing is stated about the working time,
// while an empty set is written as not working.
bool HasSpans(const date::OptionalSpanSet& spans)
{
    return spans.has_value();
}

// Sums the lengths in seconds, so an empty set and one with only zero-length spans both count as
// not working.
bool IsWorking(const date::SpanSet& spans)
{
    long total = 0;
    for (const auto& span : spans) {
        total += boost::icl::upper(span) - boost::icl::lower(span);
    }
    return total > 0;
}

// Turns a property's value into a type that has a custom field, or into nothing. any_cast matches
// the stored type exactly, so optionals need branches of their own. Integers become doubles
// because OfferAttribute has no field type for a plain int. NaN, infinities and subnormal numbers
// give no value; zero is tested separately because it does not classify as normal.
std::optional<MsProjectXmlExporter::ExportValue> ToAttributeValue(const std::any& value)
{
    using Value = MsProjectXmlExporter::ExportValue;
    const auto usableDouble = [](double d) -> std::optional<Value> {
        if (d == 0.0 || std::fpclassify(d) == FP_NORMAL) {
            return Value(d);
        }
        return std::nullopt;
    };
    if (const auto* b = std::any_cast<bool>(&value)) {
        return Value(*b);
    }
    if (const auto* i = std::any_cast<int>(&value)) {
        return Value(double(*i));
    }
    if (const auto* d = std::any_cast<double>(&value)) {
        return usableDouble(*d);
    }
    if (const auto* s = std::any_cast<std::string>(&value)) {
        return Value(*s);
    }
    if (const auto* date = std::any_cast<date::Date>(&value)) {
        return date->IsValid() ? std::optional<Value>(*date) : std::nullopt;
    }
    if (const auto* duration = std::any_cast<date::TimeDuration>(&value)) {
        return duration->IsValid() ? std::optional<Value>(*duration) : std::nullopt;
    }
    if (const auto* time = std::any_cast<boost::posix_time::ptime>(&value)) {
        return time->is_special() ? std::nullopt : std::optional<Value>(date::Date(*time));
    }
    if (const auto* span = std::any_cast<boost::posix_time::time_duration>(&value)) {
        return span->is_special() ? std::nullopt : std::optional<Value>(date::TimeDuration(*span));
    }
    if (const auto* od = std::any_cast<std::optional<double>>(&value)) {
        return od->has_value() ? usableDouble(**od) : std::nullopt;
    }
    if (const auto* oi = std::any_cast<std::optional<int>>(&value)) {
        return oi->has_value() ? std::optional<Value>(double(**oi)) : std::nullopt;
    }
    // References come as state objects, whatever their declared class.
    if (const auto* reference = std::any_cast<serialization::StateObject*>(&value)) {
        if (const auto* object = dynamic_cast<const domain::Object*>(*reference)) {
            return Value(object->GetName());
        }
    }
    return std::nullopt;
}

} // namespace

// Attribute values go out unescaped, so they must already be valid inside double quotes. The depth
// grows after the tag is written, which puts the children one tab further in.
MsProjectXmlExporter::ElementScope::ElementScope(
    MsProjectXmlExporter& exporter, const char* name, const std::map<std::string, std::string>& attributes)
    : m_exporter(exporter)
    , m_name(name)
{
    std::ostream& out = *exporter.m_out;
    exporter.Indent();
    out << '<' << name;
    for (const auto& [key, value] : attributes) {
        out << ' ' << key << "=\"" << value << '"';
    }
    out << ">\n";
    ++exporter.m_depth;
}

// C++ blocks set the nesting: the scope declared last closes first. A scope must be a named local,
// since a temporary would close at once. The depth goes down before indenting, to line the end tag
// up with its start tag.
MsProjectXmlExporter::ElementScope::~ElementScope()
{
    --m_exporter.m_depth;
    m_exporter.Indent();
    *m_exporter.m_out << "</" << m_name << ">\n";
}

MsProjectXmlExporter::MsProjectXmlExporter(const domain::Project& project, DisplayNames displayNames)
    : m_project(project)
    , m_displayNames(std::move(displayNames))
{
    // The pools hold 30 text, 20 number, 20 flag, 10 date and 10 duration fields. OfferAttribute
    // takes one for each pair of alias and type.
    m_pools[FieldType::Text] = MakeFieldPool({{188743731, 188743731}, {188743734, 188743734}, {188743737, 188743737},
        {188743740, 188743740}, {188743743, 188743743}, {188743746, 188743750}, {188743997, 188744016}});
    m_pools[FieldType::Double] = MakeFieldPool({{188743767, 188743771}, {188743982, 188743996}});
    m_pools[FieldType::Bool] = MakeFieldPool({{188743752, 188743761}, {188743972, 188743981}});
    m_pools[FieldType::Date] = MakeFieldPool({{188743945, 188743954}});
    m_pools[FieldType::Duration] = MakeFieldPool({{188743783, 188743785}, {188743955, 188743961}});
}

std::string MsProjectXmlExporter::ToText(const ExportValue& value)
{
    struct Visitor {
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(double d) const { return utils::ToString(d); }
        std::string operator()(const std::string& s) const { return EscapeScheduleText(s); }
        std::string operator()(const date::Date& d) const
        {
            const boost::posix_time::ptime& time = d.GetTime();
            if (time.is_special()) {
                return boost::posix_time::to_simple_string(time);
            }
            const boost::gregorian::date day = time.date();
            const boost::posix_time::time_duration clock = time.time_of_day();
            char text[64];
            int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", int(day.year()),
                int(day.month()), int(day.day()), int(clock.hours()), int(clock.minutes()), int(clock.seconds()));
            // The fraction is written only when there is one: 08:30:00 stays as it is, half a
            // second later gives 08:30:00.500000.
            const auto micro = clock.total_microseconds() % 1000000;
            if (micro != 0) {
                std::snprintf(text + length, sizeof text - std::size_t(length), ".%06d", int(micro));
            }
            return text;
        }
        std::string operator()(const date::TimeDuration& d) const
        {
            // The sign is taken off first so that the remainders below are not negative. Hours are
            // not split into days: 90000 seconds give PT25H0M0S, and -90 gives -PT0H1M30S.
            std::int64_t seconds = d.GetTotalSeconds();
            std::string sign;
            if (seconds < 0) {
                sign = "-";
                seconds = -seconds;
            }
            return sign + "PT" + std::to_string(seconds / 3600) + "H" + std::to_string(seconds / 60 % 60) + "M"
                + std::to_string(seconds % 60) + "S";
        }
        std::string operator()(TimeOfDay t) const
        {
            char text[32];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.seconds / 3600, t.seconds / 60 % 60, t.seconds % 60);
            return text;
        }
        std::string operator()(bool b) const { return b ? "1" : "0"; }
    };
    return std::visit(Visitor {}, value);
}

void MsProjectXmlExporter::Export(const std::string& utf8Path)
{
    std::ofstream file(MakeUtf8Path(utf8Path), std::ios::out | std::ios::trunc);
    if (!file) {
        HL_THROW(Exception(ExceptionCode::EXPORT_ERROR));
    }
    Export(file);
    // Closing flushes what is still buffered and can fail, for example on a full disk. The
    // destructor would hide that, so the state is checked after an explicit close.
    file.close();
    if (!file) {
        HL_THROW(Exception(ExceptionCode::EXPORT_ERROR));
    }
}

void MsProjectXmlExporter::Export(std::ostream& stream)
{
    m_out = &stream;
    m_depth = 0;
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    {
        // The inner block closes the root element before the stream is flushed and checked.
        // ExportTasks has to run before ExportResources, which reads the materials it collects,
        // and before ExportAttributeDefinitions, which lists the fields it assigns.
        ElementScope project(*this, "Project", {{"xmlns", ScheduleNamespace}});
        ExportHeader();
        ExportCalendars();
        ExportTasks();
        ExportResources();
        ExportAssignments();
        ExportAttributeDefinitions();
    }
    stream.flush();
    if (!stream) {
        HL_THROW(Exception(ExceptionCode::EXPORT_ERROR));
    }
}

void MsProjectXmlExporter::Indent()
{
    for (int i = 0; i < m_depth; ++i) {
        *m_out << '\t';
    }
}

// The argument's type selects the format in ToText: the int 28800 is written as 28800, a TimeOfDay
// of as many seconds as 08:00:00. Strings are escaped there, so callers pass raw text.
void MsProjectXmlExporter::Leaf(const char* name, const ExportValue& value)
{
    // No reader takes "not-a-date-time": an element without a date stays out.
    if (const auto* date = std::get_if<date::Date>(&value); date != nullptr && !date->IsValid()) {
        return;
    }
    Indent();
    *m_out << '<' << name << '>' << ToText(value) << "</" << name << ">\n";
}

void MsProjectXmlExporter::ExportHeader()
{
    const std::string name = m_project.GetName();
    Leaf("SaveVersion", 14);
    Leaf("Title", name);
    // Dates that are not set stay out: the schedule's reader refuses them.
    if (m_project.startTime().IsValid()) {
        Leaf("StartDate", m_project.startTime());
    }
    const date::Date finish = m_project.finishTime();
    if (finish.IsValid()) {
        Leaf("FinishDate", finish);
    }
    const domain::Calendar* calendar = m_project.defaultCalendar();
    if (calendar != nullptr) {
        Leaf("CalendarUID", calendar->id());
        Leaf("MinutesPerDay", RoundToInt(calendar->hoursPerWorkDay() * 60.0));
        Leaf("MinutesPerWeek", RoundToInt(calendar->hoursPerWorkWeek() * 60.0));
        // Guards the division: 160 hours per month at 8 per day give 20 days, and a calendar with
        // no hours per day gets no DaysPerMonth.
        if (calendar->hoursPerWorkDay() != 0.0) {
            Leaf("DaysPerMonth", RoundToInt(calendar->hoursPerWorkMonth() / calendar->hoursPerWorkDay()));
        }
    }
    Leaf("ProjectExternallyEdited", 0);
    Leaf("Name", name);
    Leaf("FYStartDate", 1);
    Leaf("TaskUpdatesResource", 1);
}

void MsProjectXmlExporter::ExportCalendars()
{
    ElementScope calendars(*this, "Calendars");
    for (const domain::Calendar* calendar : m_project.GetCalendars()) {
        ExportCalendar(*calendar);
    }
    // Each resource and material gets a calendar with the UID that its Resource element later
    // names as CalendarUID. Materials that no task uses get one as well, because the used ones are
    // not known until the tasks are written.
    for (const domain::Resource* resource : m_project.GetResources()) {
        ExportDerivedCalendar(resource->id() + ResourceUidOffset, resource->GetName());
    }
    for (const domain::Material* material : m_project.GetMaterials()) {
        ExportDerivedCalendar(material->id() + MaterialUidOffset, material->GetName());
    }
}

void MsProjectXmlExporter::ExportCalendar(const domain::Calendar& calendar)
{
    ElementScope element(*this, "Calendar");
    Leaf("Name", &calendar == m_project.nullCalendar() ? std::string("24h") : calendar.GetName());
    Leaf("UID", calendar.id());
    Leaf("IsBaseCalendar", 1);
    std::vector<const date::WorkWeekGenerator*> weeks;
    std::vector<const date::ExceptionGenerator*> exceptions;
    for (const auto& generator : calendar.GetGenerators()) {
        if (const auto* week = dynamic_cast<const date::WorkWeekGenerator*>(generator.get())) {
            weeks.push_back(week);
        } else if (const auto* exception = dynamic_cast<const date::ExceptionGenerator*>(generator.get())) {
            exceptions.push_back(exception);
        }
    }
    if (!weeks.empty()) {
        // The first week becomes the calendar's default days, without its period. Later ones go to
        // WorkWeeks with their dates and names, so the order of the generators decides which is
        // the default.
        ExportWeekDays(*weeks.front());
    }
    if (weeks.size() > 1) {
        ElementScope workWeeks(*this, "WorkWeeks");
        for (std::size_t i = 1; i < weeks.size(); ++i) {
            ElementScope workWeek(*this, "WorkWeek");
            ExportTimePeriod(*weeks[i]);
            Leaf("Name", weeks[i]->GetName());
            ExportWeekDays(*weeks[i]);
        }
    }
    if (!exceptions.empty()) {
        ElementScope list(*this, "Exceptions");
        for (const date::ExceptionGenerator* exception : exceptions) {
            ExportException(*exception);
        }
    }
}

void MsProjectXmlExporter::ExportDerivedCalendar(int uid, const std::string& name)
{
    // One generator for each thread avoids both sharing it and seeding it anew for each calendar.
    // The GUIDs are random, so two exports of the same project differ here.
    static thread_local boost::uuids::random_generator makeUuid;
    ElementScope element(*this, "Calendar");
    Leaf("UID", uid);
    Leaf("GUID", boost::uuids::to_string(makeUuid()));
    Leaf("Name", name);
    Leaf("IsBaseCalendar", 0);
    Leaf("IsBaselineCalendar", 0);
    const domain::Calendar* base = m_project.defaultCalendar();
    Leaf("BaseCalendarUID", base != nullptr ? base->id() : 0);
}

void MsProjectXmlExporter::ExportWeekDays(const date::WorkWeekGenerator& week)
{
    ElementScope weekDays(*this, "WeekDays");
    for (int day = date::SUN; day <= date::SAT; ++day) {
        const date::OptionalSpanSet& spans = week.GetWorkTimeSpans(static_cast<date::WeekDay>(day));
        // A day the week says nothing about is skipped, not written as a day off.
        if (!HasSpans(spans)) {
            continue;
        }
        ElementScope weekDay(*this, "WeekDay");
        Leaf("DayType", day + 1);
        const bool working = IsWorking(*spans);
        Leaf("DayWorking", working);
        if (working) {
            ExportWorkingTimes(*spans);
        }
    }
}

void MsProjectXmlExporter::ExportWorkingTimes(const date::SpanSet& spans)
{
    ElementScope workingTimes(*this, "WorkingTimes");
    for (const auto& span : spans) {
        ElementScope workingTime(*this, "WorkingTime");
        // Spans count in seconds, and the remainder brings an end at 86400 back to midnight: 79200
        // to 86400 is written as 22:00:00 to 00:00:00. A whole day, 0 to 86400, has 00:00:00 at
        // both ends.
        Leaf("FromTime", TimeOfDay {boost::icl::lower(span) % 86400});
        Leaf("ToTime", TimeOfDay {boost::icl::upper(span) % 86400});
    }
}

void MsProjectXmlExporter::ExportTimePeriod(const date::Generator& generator)
{
    ElementScope period(*this, "TimePeriod");
    Leaf("FromDate", generator.GetBegin());
    // The end is treated as exclusive, while ToDate is the last second inside: an end of midnight
    // on the 11th is written as 23:59:59 on the 10th.
    Leaf("ToDate", generator.GetEnd() - date::TimeDuration::FromSeconds(1));
}

void MsProjectXmlExporter::ExportException(const date::ExceptionGenerator& exception)
{
    using Repeat = date::ExceptionGenerator::RepeatType;
    ElementScope element(*this, "Exception");
    Leaf("EnteredByOccurrences", 1);
    ExportTimePeriod(exception);
    Leaf("Occurrences", exception.GetRepeatCount());
    Leaf("Name", exception.GetName());
    const Repeat repeat = exception.GetRepeatType();
    int type = 1;
    // The schema's numbers for the patterns. Daily needs two of them: a step of 1 gives 1, a step
    // of 2 or more gives 7.
    switch (repeat) {
    case Repeat::Daily:
        type = exception.GetStep() >= 2 ? 7 : 1;
        break;
    case Repeat::Weekly:
        type = 6;
        break;
    case Repeat::MonthlyDay:
        type = 4;
        break;
    case Repeat::MonthlyWeekDay:
        type = 5;
        break;
    case Repeat::YearlyDay:
        type = 2;
        break;
    case Repeat::YearlyWeekDay:
        type = 3;
        break;
    }
    Leaf("Type", type);
    Leaf("Period", exception.GetStep());
    const int month = static_cast<int>(exception.GetMonth()) - 1;
    switch (repeat) {
    case Repeat::Weekly: {
        // One bit for each weekday, bit 0 for index 0: indexes 1 and 3 together give 2 + 8 = 10.
        int days = 0;
        for (int day = 0; day < 7; ++day) {
            if (exception.GetWeekDays()[std::size_t(day)]) {
                days |= 1 << day;
            }
        }
        Leaf("DaysOfWeek", days);
        break;
    }
    case Repeat::MonthlyWeekDay:
    case Repeat::YearlyWeekDay:
        // In the schema 0 to 2 mean any day, weekday and weekend day, so single days start at 3:
        // weekday 1 gives 4. The position counts from 0, so ordinal 1 gives 0.
        Leaf("MonthItem", int(exception.GetWeekDay()) + 3);
        Leaf("MonthPosition", exception.GetOrdinal() - 1);
        if (repeat == Repeat::YearlyWeekDay) {
            Leaf("Month", month);
        }
        break;
    case Repeat::MonthlyDay:
    case Repeat::YearlyDay:
        Leaf("MonthDay", exception.GetDay());
        if (repeat == Repeat::YearlyDay) {
            Leaf("Month", month);
        }
        break;
    case Repeat::Daily:
        break;
    }
    const date::OptionalSpanSet& spans = exception.GetWorkTimeSpans();
    if (HasSpans(spans)) {
        const bool working = IsWorking(*spans);
        Leaf("DayWorking", working);
        if (working) {
            ExportWorkingTimes(*spans);
        }
    }
}

// Puts tasks with a row in the Gantt view first, by row, then those without one, which read as -1:
// rows 5, -1 and 2 come out as 2, 5, -1. Equal and missing rows fall back to Object::Less.
std::vector<domain::Task*> MsProjectXmlExporter::SortSiblings(std::vector<domain::Task*> tasks) const
{
    std::vector<std::pair<int, domain::Task*>> rows;
    rows.reserve(tasks.size());
    for (domain::Task* task : tasks) {
        rows.emplace_back(task->GetProperty<int>("GanttView/row", -1), task);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const bool aRow = a.first != -1;
        const bool bRow = b.first != -1;
        if (aRow != bRow) {
            return aRow;
        }
        if (aRow && a.first != b.first) {
            return a.first < b.first;
        }
        return domain::Object::Less()(a.second, b.second);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        tasks[i] = rows[i].second;
    }
    return tasks;
}

void MsProjectXmlExporter::ExportTasks()
{
    ElementScope tasks(*this, "Tasks");
    {
        // The block closes this element before the plan's tasks follow. Task 0 at level 0 is the
        // summary of the whole project, which is why the top tasks start at level 1.
        ElementScope summary(*this, "Task");
        Leaf("UID", 0);
        Leaf("OutlineLevel", 0);
        Leaf("Priority", 900);
    }
    ExportTaskTree(m_project.GetTasks(false), 1);
}

void MsProjectXmlExporter::ExportTaskTree(const std::vector<domain::Task*>& tasks, int level)
{
    // The file holds a flat list: nesting is stated only by OutlineLevel and the order, so a task
    // must be followed directly by its subtree. Its element is closed before the children are
    // written.
    for (const domain::Task* task : SortSiblings(tasks)) {
        ExportTask(*task, level);
        ExportTaskTree(task->GetTasks(false), level + 1);
    }
}

void MsProjectXmlExporter::ExportTask(const domain::Task& task, int level)
{
    ElementScope element(*this, "Task");
    // Holds the properties already written as elements, so that ExportExtendedAttributes does not
    // repeat them as custom fields. It starts empty for each task, because a date or duration may
    // be written for one task and missing for the next.
    m_written.clear();
    const auto record = [this](const char* property) { m_written.insert(property); };

    Leaf("Name", task.GetName());
    record("name");
    Leaf("UID", task.id());
    Leaf("OutlineLevel", level);
    Leaf("WBS", task.WBS());
    record("WBS");
    Leaf("GUID", boost::uuids::to_string(task.GetObjectId()));
    Leaf("ID", m_taskCounter++);
    Leaf("Summary", !task.GetTasks(false).empty());
    Leaf("IsSubproject", 0);
    Leaf("Milestone", task.milestone());
    record("milestone");
    // A task without dates is written without them, not with the time of
    // the export, which would read back as a date the plan never had.
    if (task.startTime().IsValid()) {
        Leaf("Start", task.startTime());
        record("startTime");
    }
    if (task.finishTime().IsValid()) {
        Leaf("Finish", task.finishTime());
        record("finishTime");
    }
    const bool constrained = task.constraintType() != domain::Task::ConstraintType::NO_CONSTRAINT;
    if (constrained) {
        // The enumeration's own numbers go into the file, so renumbering ConstraintType would
        // change what is exported.
        Leaf("ConstraintType", static_cast<int>(task.constraintType()));
        record("constraintType");
        // "As soon as possible" and the like have no date; none is written.
        if (task.constraintDate().IsValid()) {
            Leaf("ConstraintDate", task.constraintDate());
        }
        record("constraintDate");
    }
    const date::TimeDuration duration = task.duration();
    if (!duration.IsValid()) {
        Leaf("RemainingDuration", std::string("PT24H0M0S"));
        Leaf("DurationText", std::string());
    } else {
        Leaf("Duration", duration);
        record("duration");
        if (!constrained) {
            Leaf("ManualDuration", duration);
            Leaf("RemainingDuration", duration);
        }
    }
    const domain::Calendar* calendar = task.calendar();
    Leaf("CalendarUID", calendar != nullptr ? calendar->id() : 0);
    Leaf("Manual", !constrained);
    Leaf("Estimated", false);

    const domain::Material* material = task.material();
    // ExportResources writes only the materials collected here, and ExportAssignments refers to
    // them by UID. Its test for visible materials must stay in step with this one, or an
    // assignment could name a resource that is not in the file.
    if (material != nullptr && !material->IsInvisible()) {
        m_usedMaterials.insert(material);
    }
    for (const domain::Dependency* dependency : task.predecessors()) {
        ElementScope link(*this, "PredecessorLink");
        const domain::Task* predecessor = dependency->GetPredecessor();
        Leaf("PredecessorUID", predecessor != nullptr ? predecessor->id() : 0);
        int type = 1;
        // The schema numbers the links 0 finish-finish, 1 finish-start, 2 start-finish and 3
        // start-start. Spelling out the mapping keeps it independent of the enumeration's values.
        switch (dependency->type()) {
        case domain::DependencyType::FinishFinish:
            type = 0;
            break;
        case domain::DependencyType::StartFinish:
            type = 2;
            break;
        case domain::DependencyType::FinishStart:
            type = 1;
            break;
        case domain::DependencyType::StartStart:
            type = 3;
            break;
        }
        Leaf("Type", type);
        const date::TimeDuration delay = dependency->delay();
        // LinkLag counts tenths of a minute, that is 6 seconds: a delay of one hour gives 3600 / 6
        // = 600. Negative delays stay negative, and an invalid one gives 0.
        Leaf("LinkLag", delay.IsValid() ? RoundToInt(double(delay.GetTotalSeconds()) / 6.0) : 0);
        Leaf("CrossProject", 0);
    }
    ExportExtendedAttributes(task);
}

void MsProjectXmlExporter::ExportExtendedAttributes(const domain::Task& task)
{
    static const char* const FixedProperties[] = {"location", "startStation", "centerOfMass", "endStation", "offset",
        "order", "material", "quantity", "unhauledQuantity", "hauledQuantity"};
    // Within a task the fixed properties take fields before the others. Each is recorded even if
    // OfferAttribute wrote nothing, which keeps the loop below from offering it again under a
    // display name.
    for (const char* property : FixedProperties) {
        OfferAttribute(task, property, std::string("OSTREL/") + property);
        m_written.insert(property);
    }
    for (const auto& [name, property] : task.GetProperties()) {
        const std::string key(name);
        if (m_written.count(key) != 0) {
            continue;
        }
        // A display name wins over the key, also for custom/ properties. Without one, custom/crew
        // is still exported under its key, while other/crew is left out.
        const auto display = m_displayNames.find(key);
        if (display != m_displayNames.end()) {
            OfferAttribute(task, key, "OSTREL/" + display->second);
        } else if (key.starts_with("custom/")) {
            OfferAttribute(task, key, "OSTREL/" + key);
        }
    }
}

void MsProjectXmlExporter::OfferAttribute(
    const domain::Object& task, const std::string& property, const std::string& alias)
{
    const serialization::Property* found = task.GetProperty(property);
    // Enumerations read as their numbers: they have no field of their own.
    if (found == nullptr || found->IsEnum()) {
        return;
    }
    task.PrepareValueRead();
    const std::optional<ExportValue> value = ToAttributeValue(found->GetValue());
    if (!value) {
        return;
    }
    FieldType type = FieldType::Text;
    // The cases are positions in the ExportValue variant, so changing the order of its
    // alternatives means changing these numbers too.
    switch (value->index()) {
    case 1:
        type = FieldType::Double;
        break;
    case 2:
        type = FieldType::Text;
        break;
    case 3:
        type = FieldType::Date;
        break;
    case 4:
        type = FieldType::Duration;
        break;
    case 6:
        type = FieldType::Bool;
        break;
    default:
        return;
    }
    // A field belongs to an alias and a type together, since a pool serves one type. A property
    // that is a number in one task and a text in another therefore gets two fields with the same
    // alias.
    const FieldKey key(alias, type);
    auto field = m_attributes.find(key);
    if (field == m_attributes.end()) {
        std::set<int>& pool = m_pools[type];
        // With the pool used up, new aliases are left out without an error, while those that
        // already have a field go on being written. Which ones get in depends on the order of the
        // tasks; for texts the 31st alias is the first without a field.
        if (pool.empty()) {
            return;
        }
        field = m_attributes.emplace(key, *pool.begin()).first;
        pool.erase(pool.begin());
    }
    ElementScope attribute(*this, "ExtendedAttribute");
    Leaf("FieldID", field->second);
    Leaf("Value", *value);
}

void MsProjectXmlExporter::ExportResources()
{
    ElementScope resources(*this, "Resources");
    for (const domain::Resource* resource : m_project.GetResources()) {
        ElementScope element(*this, "Resource");
        Leaf("UID", resource->id() + ResourceUidOffset);
        Leaf("Name", CleanScheduleName(resource->GetName()));
        Leaf("Type", 1);
        Leaf("CalendarUID", resource->id() + ResourceUidOffset);
        if (resource->maxUnits()) {
            Leaf("MaxUnits", *resource->maxUnits());
            Leaf("PeakUnits", *resource->maxUnits());
        }
    }
    std::vector<const domain::Material*> materials(m_usedMaterials.begin(), m_usedMaterials.end());
    // Sorting by Object::Less keeps the order of the resources independent of pointer values.
    std::sort(materials.begin(), materials.end(), domain::Object::Less());
    for (const domain::Material* material : materials) {
        ElementScope element(*this, "Resource");
        Leaf("UID", material->id() + MaterialUidOffset);
        Leaf("Name", CleanScheduleName(material->GetName()));
        std::string label = CleanScheduleName(material->unit());
        // The label is cut to 31 bytes because the dot added below makes 32 the longest result.
        if (label.size() > 31) {
            label.resize(31);
        }
        Leaf("MaterialLabel", label + ".");
        Leaf("Type", 0);
        Leaf("CalendarUID", material->id() + MaterialUidOffset);
    }
}

void MsProjectXmlExporter::ExportAssignments()
{
    ElementScope assignments(*this, "Assignments");
    int counter = 1;
    for (const domain::Task* task : m_project.GetTasks(true)) {
        date::Date start = task->startTime();
        date::Date finish = task->finishTime();
        // The assignment runs forward in time even if its task does not; the task's own element
        // keeps its dates as they are. With one date invalid there is nothing to compare.
        if (start.IsValid() && finish.IsValid() && finish < start) {
            std::swap(start, finish);
        }
        const auto writeDates = [&] {
            if (start.IsValid()) {
                Leaf("Start", start);
            }
            if (finish.IsValid()) {
                Leaf("Finish", finish);
            }
        };
        const domain::Material* material = task->material();
        // A missing or unset quantity counts as 0 and so, like a negative one, gives no material
        // assignment.
        const double quantity = task->GetProperty<std::optional<double>>("quantity", std::nullopt).value_or(0.0);
        if (material != nullptr && !material->IsInvisible() && quantity > 0.0) {
            ElementScope element(*this, "Assignment");
            Leaf("UID", counter++);
            Leaf("ResourceUID", material->id() + MaterialUidOffset);
            Leaf("TaskUID", task->id());
            // The amount is stated as work at one hour per unit: a quantity of 12.5 gives 45000
            // seconds, written as PT12H30M0S, with 12.5 as Units.
            const date::TimeDuration work = date::TimeDuration::FromSeconds(std::llround(quantity * 3600.0));
            Leaf("Work", work);
            Leaf("RemainingWork", work);
            Leaf("Units", quantity);
            writeDates();
        }
        // Copied to a vector for sorting, so that the assignments and the UIDs they take from the
        // shared counter follow the order of the resources.
        std::vector<std::pair<const domain::Resource*, double>> units(
            task->resourceUnits().begin(), task->resourceUnits().end());
        std::sort(units.begin(), units.end(),
            [](const auto& a, const auto& b) { return domain::Object::Less()(a.first, b.first); });
        for (const auto& [resource, value] : units) {
            ElementScope element(*this, "Assignment");
            Leaf("UID", counter++);
            Leaf("ResourceUID", resource->id() + ResourceUidOffset);
            Leaf("TaskUID", task->id());
            Leaf("Units", value);
            writeDates();
        }
    }
}

void MsProjectXmlExporter::ExportAttributeDefinitions()
{
    ElementScope definitions(*this, "ExtendedAttributes");
    // Only fields that some task used are in m_attributes, each with the FieldID its values carry
    // there. The alias is written without the type, so two definitions may show the same name.
    for (const auto& [key, fieldId] : m_attributes) {
        ElementScope element(*this, "ExtendedAttribute");
        Leaf("FieldID", fieldId);
        Leaf("Alias", key.first);
    }
}

} // namespace hl::importexport
