/*
 * Loads schedule interchange XML documents into a project, one after another, each passing from
 * raw text through a well-formedness check to a property tree and then to domain objects. Each
 * document is read in a fixed order: calendars, tasks, predecessor links, project header. Each
 * step looks up what earlier steps stored in m_objects, which maps a class id and a file UID to
 * the created object, so the order cannot change. While entries are read, m_where holds a
 * description of the current one, and ImportDocument puts it into the error message if anything
 * throws. The helpers split into lenient ones that fall back to a default and strict ones that
 * throw and so end the import.
 */
#include "importexport/MsProjectXmlImporter.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Utf8Path.h"
#include "importexport/WellFormedXml.h"
#include "serialization/Color.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"
#include "utils/Random.h"
#include "utils/StringConversion.h"
#include "utils/XmlRootProbe.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <boost/uuid/string_generator.hpp>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace hl::importexport {

namespace {

using Tree = MsProjectXmlImporter::Tree;

// The entries of a list element: its child elements, without the groups the
// tree keeps for attributes and comments.
template <class F>
void ForEachScheduleEntry(const Tree& list, F&& f)
{
    for (const auto& [name, child] : list) {
        if (name == "<xmlattr>" || name == "<xmlcomment>") {
            continue;
        }
        f(name, child);
    }
}

// Lenient read: the fallback is returned both when the element is missing and when its text does
// not convert to T, so a malformed value does not stop the import. Use the Required functions
// where a wrong value must be reported.
template <class T>
T OptionalScheduleValue(const Tree& parent, const char* name, T fallback)
{
    return parent.get_optional<T>(name).value_or(fallback);
}

// Returns a view into the caller's text, so that text must outlive the result. Text made of blanks
// alone gives an empty view.
std::string_view TrimScheduleText(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The reference points into the tree and stays valid while the tree does. An element that is
// present but empty passes here; the callers that need a value reject the empty text themselves.
const std::string& RequiredScheduleText(const Tree& parent, const char* name)
{
    const auto child = parent.get_child_optional(name);
    if (!child) {
        HL_THROW_MESSAGE("\"" + std::string(name) + "\" is missing");
    }
    return child->data();
}

// The text is trimmed first because from_chars skips no white space.
int RequiredScheduleInt(const Tree& parent, const char* name)
{
    const std::string& text = RequiredScheduleText(parent, name);
    const std::string_view digits = TrimScheduleText(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing end with the end of the text rejects trailing characters: "12a" parses as 12 but
    // stops one character early. A number too large for int sets error and is refused as well.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        HL_THROW_MESSAGE("\"" + std::string(name) + "\" is \"" + text + "\", which is not a whole number");
    }
    return value;
}

// Accepts the spellings 1, 0, true and false in lower case; anything else, including empty text,
// throws.
bool RequiredScheduleBool(const Tree& parent, const char* name)
{
    const std::string& text = RequiredScheduleText(parent, name);
    const std::string_view word = TrimScheduleText(text);
    if (word == "1" || word == "true") {
        return true;
    }
    if (word == "0" || word == "false") {
        return false;
    }
    HL_THROW_MESSAGE("\"" + std::string(name) + "\" is \"" + text + "\", which is neither 1 nor 0");
}

std::string ScheduleRangeError(const char* element, int value)
{
    return "The schedule file's \"" + std::string(element) + "\" " + std::to_string(value) + " is out of range";
}

// Maps the file's link codes to the plan's types. Code 1 has no case of its own and lands in the
// default; ReadPredecessorLinks drops codes outside 0 to 3 before calling, so the default does not
// hide unknown codes there.
domain::DependencyType ToDependencyType(int type)
{
    switch (type) {
    case 0:
        return domain::DependencyType::FinishFinish;
    case 2:
        return domain::DependencyType::StartFinish;
    case 3:
        return domain::DependencyType::StartStart;
    default:
        return domain::DependencyType::FinishStart;
    }
}

// Turns a month item into a zero-based week day: 3 gives 0, 4 gives 1 and 9 gives 6. Items below 3
// are clamped to day 0, and those above 9 throw because the result would lie past the seventh day.
date::WeekDay ToMonthItemDay(int item)
{
    if (item > 9) {
        HL_THROW_MESSAGE(ScheduleRangeError("MonthItem", item));
    }
    return static_cast<date::WeekDay>(std::max(item - 3, 0));
}

// The file counts months from 0 and date::Month from 1, so 0 becomes 1 and 11 becomes 12. The
// range is checked before the cast, which would accept any number.
date::Month ToScheduleMonth(int month)
{
    if (month < 0 || month > 11) {
        HL_THROW_MESSAGE(ScheduleRangeError("Month", month));
    }
    return static_cast<date::Month>(month + 1);
}

} // namespace

// A cheap probe that looks at the root element's name and nothing else, so true does not promise
// that the import will succeed. A file that cannot be opened or parsed gives false instead of an
// exception.
bool IsMsProjectXml(const std::string& utf8Path)
{
    try {
        std::ifstream in(MakeUtf8Path(utf8Path), std::ios::binary);
        if (!in) {
            return false;
        }
        return utils::GetXmlRootElementName(in) == "Project";
    } catch (const std::exception&) {
        return false;
    }
}

MsProjectXmlImporter::MsProjectXmlImporter(std::set<std::string> utf8Paths, domain::Project& project)
    : m_paths(std::move(utf8Paths))
    , m_project(project)
{
}

MsProjectXmlImporter::~MsProjectXmlImporter() = default;

// The paths come from a set, so files are read in sorted path order whatever order they were given
// in. An exception from one file leaves the remaining ones unread.
void MsProjectXmlImporter::Import()
{
    utils::ProgressScope progress(m_paths.size());
    for (const std::string& path : m_paths) {
        ReadFile(path);
        progress.Advance(1);
    }
}

// Reads the whole file into memory because the text is needed twice: once for the well-formedness
// check with its line numbers and once for the tree. Messages carry the file name without its
// folder.
void MsProjectXmlImporter::ReadFile(const std::string& utf8Path)
{
    const std::string fileName = MakeUtf8Path(utf8Path).filename().string();
    std::ifstream in(MakeUtf8Path(utf8Path), std::ios::binary);
    std::ostringstream text;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file is reported
    // here as one that cannot be read.
    if (!in || !(text << in.rdbuf())) {
        HL_THROW_MESSAGE("The schedule file \"" + fileName + "\" cannot be read");
    }
    ImportDocument(text.str(), fileName);
}

// Wraps a failure from any step in one message that names the file and, if known, the entry being
// read. Cancellation and lack of memory are passed on unchanged, and their handlers must stay
// above the general one, which would otherwise turn bad_alloc into a file error.
void MsProjectXmlImporter::ImportDocument(const std::string& text, const std::string& fileName)
{
    // Without this, a failure before the first entry would be blamed on the entry where an earlier
    // document stopped.
    m_where.clear();
    try {
        ReadDocument(text);
    } catch (const utils::UserCancelledException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        HL_THROW_MESSAGE("The schedule file \"" + fileName + "\" cannot be opened: " + m_where
            + (m_where.empty() ? "" : ": ") + e.what());
    }
}

// The steps depend on each other: tasks look up calendars, links look up tasks on both ends, and
// the header looks up the default calendar. The tree is kept in a member, and the references
// passed to the steps point into it.
void MsProjectXmlImporter::ReadDocument(const std::string& text)
{
    utils::ProgressScope progress(5);
    // The tree reader takes mismatched end tags: the document must be whole first.
    m_entryLines = CheckWellFormedXml(text).entryLines;
    m_tree = std::make_unique<Tree>();
    std::istringstream in(text);
    boost::property_tree::read_xml(in, *m_tree);
    const auto root = m_tree->get_child_optional("Project");
    if (!root) {
        HL_THROW_MESSAGE("the root element is not \"Project\"");
    }
    const Tree& project = *root;
    // Read ahead of the rest of the header because a task with calendar UID -1 needs it in
    // ReadTasks. The reset keeps a value from a previous document from being applied to this one.
    m_projectCalendarUid.reset();
    if (project.get_child_optional("CalendarUID")) {
        m_where = "the project";
        m_projectCalendarUid = RequiredScheduleInt(project, "CalendarUID");
    }
    progress.Advance(1);
    ReadCalendars(project);
    progress.Advance(1);
    ReadTasks(project);
    progress.Advance(1);
    ReadPredecessorLinks(project);
    progress.Advance(1);
    m_where = "the project";
    ReadProjectHeader(project);
    m_where.clear();
    progress.Advance(1);
}

std::string MsProjectXmlImporter::DescribeEntry(
    const char* kind, const char* list, std::size_t index, const Tree& entry) const
{
    std::string text = kind;
    if (const auto uid = entry.get_child_optional("UID")) {
        text += " UID " + std::string(TrimScheduleText(uid->data()));
    }
    if (const auto name = entry.get_child_optional("Name")) {
        text += " \"" + name->data() + "\"";
    }
    const auto lines = m_entryLines.find(list);
    if (lines != m_entryLines.end() && index < lines->second.size()) {
        text += " (line " + std::to_string(lines->second[index]) + ")";
    }
    return text;
}

// Expects hours, minutes and seconds all present, as in "PT8H30M0S", which gives 8 * 3600 + 30 *
// 60 + 0 = 30600. Text without the "PT" prefix or with a part missing, such as "PT8H", gives 0 and
// no error.
std::int64_t MsProjectXmlImporter::ParseDuration(const std::string& text)
{
    if (text.rfind("PT", 0) != 0) {
        return 0;
    }
    const std::size_t h = text.find('H');
    const std::size_t m = text.find('M');
    const std::size_t s = text.find('S');
    // The order check also protects the lengths below: with M before H, m - h - 1 would wrap
    // around as an unsigned number.
    if (h == std::string::npos || m == std::string::npos || s == std::string::npos || m < h || s < m) {
        return 0;
    }
    const auto hours = utils::FromString<std::int64_t>(text.substr(2, h - 2));
    const auto minutes = utils::FromString<std::int64_t>(text.substr(h + 1, m - h - 1));
    const auto seconds = utils::FromString<std::int64_t>(text.substr(m + 1, s - m - 1));
    return hours * 3600 + minutes * 60 + seconds;
}

// Returns seconds after midnight, so "08:30:00" gives 30600. Text that is not exactly eight
// characters long gives 0, while eight characters that form no valid time throw.
int MsProjectXmlImporter::ParseTimeOfDay(const std::string& text)
{
    if (text.size() != 8) {
        return 0;
    }
    const int hours = utils::FromString<int>(text.substr(0, 2));
    const int minutes = utils::FromString<int>(text.substr(3, 2));
    const int seconds = utils::FromString<int>(text.substr(6, 2));
    const int time = hours * 3600 + minutes * 60 + seconds;
    // The limit is inclusive, so "24:00:00" is accepted as 86400, the end of the day, and
    // "24:00:01" is refused.
    if (text[2] != ':' || text[5] != ':' || hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59
        || time > 86400) {
        HL_THROW_MESSAGE("\"" + text + "\" is not a time of day");
    }
    return time;
}

// A missing element gives no value, but one that is present must hold a valid date: empty or
// malformed text throws. A date without a time part means midnight at the start of that day.
std::optional<date::Date> MsProjectXmlImporter::ReadDate(const Tree& parent, const std::string& name)
{
    const auto text = parent.get_optional<std::string>(name);
    if (!text) {
        return std::nullopt;
    }
    const std::string quoted = "\"" + name + "\" is \"" + *text + "\"";
    const std::string_view written = TrimScheduleText(*text);
    const std::size_t t = written.find('T');
    boost::posix_time::ptime time;
    try {
        const std::string dayText(written.substr(0, t));
        // The date library reads forms a schedule never writes (month names,
        // no separators); only year-month-day is taken.
        if (dayText.size() != 10 || dayText[4] != '-' || dayText[7] != '-') {
            throw std::invalid_argument("date");
        }
        const boost::gregorian::date day = boost::gregorian::from_simple_string(dayText);
        const boost::posix_time::time_duration clock = t == std::string_view::npos
            ? boost::posix_time::time_duration(0, 0, 0)
            : boost::posix_time::duration_from_string(std::string(written.substr(t + 1)));
        // The duration parser accepts more than a time of day, including negative values and 24
        // hours or more. Those would move the result to another day, so they are refused.
        if (day.is_special() || clock.is_special() || clock.is_negative() || clock.hours() >= 24) {
            throw std::invalid_argument("date");
        }
        time = boost::posix_time::ptime(day, clock);
    } catch (const std::exception&) {
        HL_THROW_MESSAGE(quoted + ", which is not a date and time");
    }
    // Both limits are themselves allowed.
    if (time < date::Date::Min().GetTime() || date::Date::Max().GetTime() < time) {
        HL_THROW_MESSAGE(quoted + ", outside the years 2000 to 2099 that a plan can hold");
    }
    return date::Date(time);
}

// A missing end is open and reaches to that limit of the horizon. The result is empty if there is
// no TimePeriod or if it does not start before it ends; callers must then do without dates.
std::optional<MsProjectXmlImporter::Period> MsProjectXmlImporter::ReadTimePeriod(const Tree& parent)
{
    const auto period = parent.get_child_optional("TimePeriod");
    if (!period) {
        return std::nullopt;
    }
    const date::Date from = ReadDate(*period, "FromDate").value_or(date::Date::Min());
    date::Date to = ReadDate(*period, "ToDate").value_or(date::Date::Max());
    if (!(from < to)) {
        return std::nullopt;
    }
    // Files often end a period just before midnight, while a Period here ends at a day boundary.
    // An end of 3 May 23:59 becomes 4 May 00:00; an end already at midnight is kept.
    if (to.GetAbsoluteSeconds() % 86400 != 0) {
        // A period to the end of the horizon has no next midnight inside it.
        to = to.GetTime().date() == date::Date::Max().GetTime().date() ? date::Date::Max() : to.GetNextDayStart();
    }
    return Period(from, to);
}

// Returns spans as seconds after midnight. An entry lacking either time is skipped, and so is one
// whose end does not come after its begin.
std::vector<std::pair<int, int>> MsProjectXmlImporter::ReadWorkingTimes(const Tree& workingTimes)
{
    std::vector<std::pair<int, int>> spans;
    ForEachScheduleEntry(workingTimes, [&](const std::string&, const Tree& entry) {
        const auto from = entry.get_optional<std::string>("FromTime");
        const auto to = entry.get_optional<std::string>("ToTime");
        if (!from || !to) {
            return;
        }
        const int begin = ParseTimeOfDay(*from);
        int end = ParseTimeOfDay(*to);
        // Midnight as an end means the end of the same day: 13:00:00 to 00:00:00 becomes 46800 to
        // 86400. Left at 0, the span would fail the test below and be lost.
        if (end == 0) {
            end = 86400;
        }
        if (begin < end) {
            spans.emplace_back(begin, end);
        }
    });
    return spans;
}

// Starts from a newly built week and changes the days the file lists; other days keep what the
// generator came with. The name and the full-horizon dates suit a calendar's main week, and
// ReadCalendars replaces them for dated work weeks.
std::unique_ptr<date::WorkWeekGenerator> MsProjectXmlImporter::ReadWeekDay(const Tree& weekDays)
{
    auto week = std::make_unique<date::WorkWeekGenerator>();
    week->SetName("Default");
    week->SetBegin(date::Date::Min());
    week->SetEnd(date::Date::Max());
    ForEachScheduleEntry(weekDays, [&](const std::string&, const Tree& entry) {
        const int dayType = RequiredScheduleInt(entry, "DayType");
        // Day type 0 names no week day and is skipped. Types 1 to 7 become week days 0 to 6 below.
        if (dayType == 0) {
            return;
        }
        if (dayType < 0 || dayType > 7) {
            HL_THROW_MESSAGE(ScheduleRangeError("DayType", dayType));
        }
        const auto day = static_cast<date::WeekDay>(dayType - 1);
        const bool working = RequiredScheduleBool(entry, "DayWorking");
        if (!working) {
            week->ClearWorkTimeSpans(day);
            return;
        }
        // A working day without a WorkingTimes element keeps the generator's own hours. With one,
        // the old hours are removed first so that they do not mix with the file's spans.
        if (const auto times = entry.get_child_optional("WorkingTimes")) {
            week->RemoveWorkTime(day);
            for (const auto& [begin, end] : ReadWorkingTimes(*times)) {
                week->AddWorkTimeSpan(day, begin, end);
            }
        }
    });
    return week;
}

// Fills the generator in stages: name and dates, recurrence, working hours, then the repeat count.
// Type must be present, but a value outside 1 to 7 just leaves the recurrence as the generator set
// it up.
std::unique_ptr<date::ExceptionGenerator> MsProjectXmlImporter::ReadException(const Tree& entry)
{
    auto exception = std::make_unique<date::ExceptionGenerator>();
    if (const auto name = entry.get_optional<std::string>("Name")) {
        exception->SetName(*name);
    }
    if (const auto period = ReadTimePeriod(entry)) {
        exception->SetBegin(period->first);
        exception->SetEnd(period->second);
    }
    const int type = RequiredScheduleInt(entry, "Type");
    const int step = OptionalScheduleValue(entry, "Period", 1);
    switch (type) {
    case 1:
    case 7:
        exception->SetDaily(step);
        break;
    case 6: {
        const int days = OptionalScheduleValue(entry, "DaysOfWeek", 0);
        date::ExceptionGenerator::WeekDays weekDays {};
        // DaysOfWeek is a bit mask with bit 0 for week day 0. For 62, binary 0111110, the loop
        // sets days 1 to 5 and leaves 0 and 6 unset.
        for (int day = 0; day < 7; ++day) {
            weekDays[std::size_t(day)] = (days >> day & 1) != 0;
        }
        exception->SetWeekly(step, weekDays);
        break;
    }
    case 4:
        exception->SetMonthly(step, RequiredScheduleInt(entry, "MonthDay"));
        break;
    case 5: {
        const date::WeekDay day = ToMonthItemDay(RequiredScheduleInt(entry, "MonthItem"));
        // MonthPosition counts from 0 in the file and the ordinal from 1, so position 0 is passed
        // as 1, the first such day of the month.
        exception->SetMonthly(step, RequiredScheduleInt(entry, "MonthPosition") + 1, day);
        break;
    }
    case 2:
        exception->SetYearly(
            ToScheduleMonth(OptionalScheduleValue(entry, "Month", 0)), OptionalScheduleValue(entry, "MonthDay", 1));
        break;
    case 3: {
        const date::WeekDay day = ToMonthItemDay(RequiredScheduleInt(entry, "MonthItem"));
        const int ordinal = RequiredScheduleInt(entry, "MonthPosition") + 1;
        exception->SetYearly(ToScheduleMonth(OptionalScheduleValue(entry, "Month", 0)), ordinal, day);
        break;
    }
    default:
        break;
    }
    // A missing DayWorking counts as working here, unlike in ReadWeekDay, where it is required.
    if (!OptionalScheduleValue(entry, "DayWorking", true)) {
        exception->ClearWorkTimeSpans();
    }
    if (const auto times = entry.get_child_optional("WorkingTimes")) {
        exception->RemoveWorkTime();
        for (const auto& [begin, end] : ReadWorkingTimes(*times)) {
            exception->AddWorkTimeSpan(begin, end);
        }
    }
    // The count is taken only when the file says that it defines the recurrence; otherwise the
    // dates set above bound it.
    if (OptionalScheduleValue(entry, "EnteredByOccurrences", false)) {
        if (const auto occurrences = entry.get_optional<int>("Occurrences")) {
            exception->SetRepeatCount(*occurrences);
        }
    }
    return exception;
}

// Compares working hours alone, by parsing the week and setting its spans against those of the
// null calendar's single week. A project without a null calendar, or one whose null calendar has
// another make-up, matches nothing.
bool MsProjectXmlImporter::IsNullCalendarWeek(const Tree& weekDays)
{
    const domain::Calendar* null = m_project.nullCalendar();
    if (null == nullptr || null->GetGenerators().size() != 1) {
        return false;
    }
    const auto* nullWeek = dynamic_cast<const date::WorkWeekGenerator*>(null->GetGenerators().front().get());
    return nullWeek != nullptr && nullWeek->GetWorkTimeSpans() == ReadWeekDay(weekDays)->GetWorkTimeSpans();
}

// Works in two passes. The first creates calendars and collects the derived ones; the second
// registers each derived UID as a further name for its base, which may come later in the file.
// FindCalendar then gives a task using either UID the same object.
void MsProjectXmlImporter::ReadCalendars(const Tree& project)
{
    const auto calendars = project.get_child_optional("Calendars");
    if (!calendars) {
        return;
    }
    utils::ProgressScope progress(calendars->size());
    // A calendar derived from a base calendar (what schedulers write for each
    // resource) becomes no calendar of the plan: it stands for its base.
    std::map<int, int> derived;
    std::size_t index = 0;
    ForEachScheduleEntry(*calendars, [&](const std::string&, const Tree& entry) {
        // The index must advance for every entry, skipped ones included, or the line numbers in
        // messages would shift.
        m_where = DescribeEntry("calendar", "Calendars", index++, entry);
        if (!OptionalScheduleValue(entry, "IsBaseCalendar", true) && entry.get_child_optional("BaseCalendarUID")) {
            const int base = RequiredScheduleInt(entry, "BaseCalendarUID");
            const int uid = RequiredScheduleInt(entry, "UID");
            // A calendar naming itself as its base has nothing to stand for and is left out of the
            // map.
            if (base != uid) {
                derived[uid] = base;
            }
            progress.Advance(1);
            return;
        }
        // The plan's own 24-hour calendar is written with UID 0, and a base
        // calendar that states no working time at all is continuous too:
        // both are the project's null calendar, not one more calendar.
        const auto weekDays = entry.get_child_optional("WeekDays");
        const bool onlyWeek = !entry.get_child_optional("WorkWeeks") && !entry.get_child_optional("Exceptions");
        if (onlyWeek && (!weekDays || (RequiredScheduleInt(entry, "UID") == 0 && IsNullCalendarWeek(*weekDays)))) {
            const int uid = RequiredScheduleInt(entry, "UID");
            // Registering the null calendar under this UID lets tasks and the header refer to it
            // like any other calendar. Without a null calendar the UID stays unknown and lookups
            // give null.
            if (m_project.nullCalendar() != nullptr) {
                RegisterObject(*m_project.nullCalendar(), uid);
            }
            progress.Advance(1);
            return;
        }
        auto* calendar = serialization::Create<domain::Calendar>(static_cast<domain::Object*>(&m_project));
        calendar->SetName(OptionalScheduleValue(entry, "Name", std::string()));
        if (const auto guid = entry.get_optional<std::string>("GUID")) {
            calendar->SetObjectId(boost::uuids::string_generator()(*guid));
        }
        if (const auto weekDays = entry.get_child_optional("WeekDays")) {
            calendar->SetGenerator(ReadWeekDay(*weekDays));
        }
        if (const auto workWeeks = entry.get_child_optional("WorkWeeks")) {
            ForEachScheduleEntry(*workWeeks, [&](const std::string&, const Tree& workWeek) {
                const auto weekDays = workWeek.get_child_optional("WeekDays");
                if (!weekDays) {
                    return;
                }
                std::unique_ptr<date::WorkWeekGenerator> week = ReadWeekDay(*weekDays);
                if (const auto name = workWeek.get_optional<std::string>("Name")) {
                    week->SetName(*name);
                }
                // A work week without a usable period is dropped: it would otherwise keep the
                // full-horizon dates from ReadWeekDay and apply all the time.
                if (const auto period = ReadTimePeriod(workWeek)) {
                    week->SetBegin(period->first);
                    week->SetEnd(period->second);
                    calendar->InsertGenerator(std::move(week), -1);
                }
            });
        }
        if (const auto exceptions = entry.get_child_optional("Exceptions")) {
            ForEachScheduleEntry(*exceptions, [&](const std::string&, const Tree& exception) {
                calendar->InsertGenerator(ReadException(exception), -1);
            });
        }
        RegisterObject(*calendar, RequiredScheduleInt(entry, "UID"));
        progress.Advance(1);
    });
    m_where.clear();
    for (const auto& [uid, firstBase] : derived) {
        // Bases may derive in turn; a chain that loops names no calendar.
        int base = firstBase;
        // Follows the chain to a UID that is not derived. With 5 based on 4 and 4 based on 1,
        // calendar 5 moves from 4 to 1 and stops. The step limit, the number of derived entries,
        // ends a chain that runs in a circle.
        for (std::size_t step = 0; step < derived.size() && derived.count(base) != 0; ++step) {
            base = derived.at(base);
        }
        // A UID that already has a calendar keeps it, so an alias does not replace a registered
        // object.
        if (domain::Calendar* calendar = FindCalendar(base); calendar != nullptr && FindCalendar(uid) == nullptr) {
            RegisterObject(*calendar, uid);
        }
    }
}

// Creates the tasks in file order and rebuilds the tree from outline levels alone. Links wait for
// ReadPredecessorLinks because a task may name a predecessor listed after it.
void MsProjectXmlImporter::ReadTasks(const Tree& project)
{
    const auto tasks = project.get_child_optional("Tasks");
    if (!tasks) {
        return;
    }
    utils::ProgressScope progress(tasks->size());
    std::vector<domain::Task*> parents;
    std::size_t index = 0;
    ForEachScheduleEntry(*tasks, [&](const std::string&, const Tree& entry) {
        m_where = DescribeEntry("task", "Tasks", index++, entry);
        const int level = OptionalScheduleValue(entry, "OutlineLevel", 1);
        // Level 0 stands above the top-level tasks and becomes no task of the plan. Its UID is not
        // registered here either.
        if (level == 0) {
            progress.Advance(1);
            return;
        }
        // The stack holds the path from the top-level task to the previous one. Cutting it to
        // level - 1 entries leaves the new task's parent on top: after levels 1, 2, 3, a level 2
        // task pops two and joins the level 1 task. A level that jumps ahead, such as 1 to 4, pops
        // nothing and becomes a direct child of the previous task.
        while (!parents.empty() && int(parents.size()) > level - 1) {
            parents.pop_back();
        }
        domain::Task* task = parents.empty() ? serialization::Create<domain::Task>(m_project)
                                             : serialization::Create<domain::Task>(*parents.back());
        parents.push_back(task);

        // Each channel is a number from 0 to 255, and the mask keeps it in one byte. Drawing them
        // in separate statements fixes the order of the random calls, which a single expression
        // would leave open. Red takes the lowest byte.
        const auto channel = [] { return std::uint32_t(256.0 * utils::Random()) & 0xff; };
        const std::uint32_t red = channel();
        const std::uint32_t green = channel();
        const std::uint32_t blue = channel();
        task->SetProperty("color", serialization::Color(red + 256 * green + 65536 * blue));

        if (const auto name = entry.get_optional<std::string>("Name")) {
            task->SetName(*name);
        } else {
            task->SetAutoname(true);
        }
        if (const auto guid = entry.get_optional<std::string>("GUID")) {
            task->SetObjectId(boost::uuids::string_generator()(*guid));
        }
        // -1 is the project's calendar, as the file's header names it.
        std::optional<int> calendarUid;
        if (const auto written = entry.get_optional<int>("CalendarUID")) {
            calendarUid = *written;
        }
        // If the header names no calendar either, the optional becomes empty and the task gets a
        // null calendar.
        if (calendarUid == -1) {
            calendarUid = m_projectCalendarUid;
        }
        task->SetProperty("calendar", calendarUid ? FindCalendar(*calendarUid) : static_cast<domain::Calendar*>(nullptr));

        std::optional<date::Date> start;
        std::optional<date::Date> finish;
        // Where the file gives the start as free text, the Start value beside it is not taken; the
        // finish is handled likewise.
        if (!entry.get_child_optional("StartText")) {
            start = ReadDate(entry, "Start");
        }
        if (!entry.get_child_optional("FinishText")) {
            finish = ReadDate(entry, "Finish");
        }
        const auto apply = [&] {
            if (start) {
                task->SetProperty("startTime", *start);
            }
            if (finish) {
                task->SetProperty("finishTime", *finish);
            }
        };
        apply();
        const bool manual = OptionalScheduleValue(entry, "Manual", false);
        // The calendar is set before the dates, so a task can read back other times than were
        // written. For a manual task the file's dates win: the calendar is removed and the dates
        // are set once more.
        if (manual && ((start && *start != task->startTime()) || (finish && *finish != task->finishTime()))) {
            task->SetProperty("calendar", static_cast<domain::Calendar*>(nullptr));
            apply();
        }
        // Duration counts only when neither date was read, so it cannot override dates just set.
        // Text that ParseDuration does not recognise gives a duration of 0.
        if (!start && !finish) {
            if (const auto duration = entry.get_optional<std::string>("Duration")) {
                task->SetProperty("duration", date::TimeDuration::FromSeconds(ParseDuration(*duration)));
            }
        }
        if (const auto actualStart = ReadDate(entry, "ActualStart")) {
            task->SetProperty("actualStartTime", *actualStart);
        }
        if (const auto actualFinish = ReadDate(entry, "ActualFinish")) {
            task->SetProperty("actualFinishTime", *actualFinish);
        }
        task->SetProperty("milestone", OptionalScheduleValue(entry, "Milestone", false));
        if (const auto wbs = entry.get_optional<std::string>("WBS")) {
            task->SetProperty("WBS", *wbs);
        }
        using Constraint = domain::Task::ConstraintType;
        Constraint constraint = Constraint::NO_CONSTRAINT;
        const auto constraintType = entry.get_optional<int>("ConstraintType");
        // The cast relies on the enumerators having the file's numbers 0 to 7. A missing or
        // unknown number means no constraint, and so does a manual task below.
        if (constraintType && *constraintType >= 0 && *constraintType <= 7) {
            constraint = static_cast<Constraint>(*constraintType);
        }
        if (manual) {
            constraint = Constraint::NO_CONSTRAINT;
        }
        task->SetProperty("constraintType", constraint);
        // Earlier versions wrote a constraint without a date as the date
        // library's "not-a-date-time"; it reads as no date.
        if (TrimScheduleText(entry.get<std::string>("ConstraintDate", "")) != "not-a-date-time") {
            if (const auto constraintDate = ReadDate(entry, "ConstraintDate")) {
                task->SetProperty("constraintDate", *constraintDate);
            }
        }
        RegisterObject(*task, RequiredScheduleInt(entry, "UID"));
        progress.Advance(1);
    });
    m_where.clear();
}

// Goes through the task list again once all tasks are registered, so links may point forward or
// backward. A link to an unknown task or with an unknown type is skipped, while one without
// PredecessorUID or Type ends the import.
void MsProjectXmlImporter::ReadPredecessorLinks(const Tree& project)
{
    const auto tasks = project.get_child_optional("Tasks");
    if (!tasks) {
        return;
    }
    utils::ProgressScope progress(tasks->size());
    std::size_t index = 0;
    ForEachScheduleEntry(*tasks, [&](const std::string&, const Tree& entry) {
        m_where = DescribeEntry("task", "Tasks", index++, entry);
        domain::Task* task = FindTask(RequiredScheduleInt(entry, "UID"));
        if (task != nullptr) {
            // Links are direct children of the task, mixed with its other fields, so they are
            // picked out by name.
            for (const auto& [name, link] : entry) {
                if (name != "PredecessorLink") {
                    continue;
                }
                domain::Task* predecessor = FindTask(RequiredScheduleInt(link, "PredecessorUID"));
                const int type = RequiredScheduleInt(link, "Type");
                if (predecessor == nullptr || type < 0 || type > 3) {
                    continue;
                }
                // The lag is in tenths of a minute, six seconds each: 4800 gives 28800 seconds, or
                // 8 hours. Widening before the multiplication keeps large lags from overflowing
                // int, and a negative lag stays negative.
                const auto delay = date::TimeDuration::FromSeconds(
                    std::int64_t(OptionalScheduleValue(link, "LinkLag", 0)) * 6);
                try {
                    serialization::Create<domain::Dependency>(
                        *predecessor, *task, ToDependencyType(type), delay, true, true);
                } catch (const std::exception&) {
                    // The plan refuses this link (a loop, a summary task): it stays out.
                }
            }
        }
        progress.Advance(1);
    });
    m_where.clear();
}

// Fields that are missing leave the project's values as they are. It must run after ReadCalendars,
// since the default calendar is found by UID.
void MsProjectXmlImporter::ReadProjectHeader(const Tree& project)
{
    if (const auto title = project.get_optional<std::string>("Title")) {
        m_project.SetName(*title);
    }
    if (const auto start = ReadDate(project, "StartDate"); start && start->IsValid()) {
        m_project.SetProperty("startTime", *start);
    }
    if (const auto uid = project.get_optional<int>("CalendarUID")) {
        m_project.SetProperty("defaultCalendar", FindCalendar(*uid));
    }
    domain::Calendar* calendar = m_project.defaultCalendar();
    // The hours below are stored on the default calendar itself. The null calendar is left out, so
    // a file's figures do not change it.
    if (calendar == nullptr || calendar == m_project.nullCalendar()) {
        return;
    }
    // Zero stands for a missing value and changes nothing. Dividing by 60.0 keeps part hours: 450
    // minutes give 7.5.
    if (const int minutes = OptionalScheduleValue(project, "MinutesPerDay", 0); minutes != 0) {
        calendar->SetProperty("hoursPerWorkDay", minutes / 60.0);
    }
    if (const int minutes = OptionalScheduleValue(project, "MinutesPerWeek", 0); minutes != 0) {
        calendar->SetProperty("hoursPerWorkWeek", minutes / 60.0);
    }
    // Uses the hours per day that may have been set just above, so this must come last: 20 days at
    // 8 hours give 160.
    if (const int days = OptionalScheduleValue(project, "DaysPerMonth", 0); days != 0) {
        calendar->SetProperty("hoursPerWorkMonth", days * calendar->hoursPerWorkDay());
    }
}

// The class id is part of the key because calendars and tasks number their UIDs separately:
// calendar 1 and task 1 can both exist. Registering the same class and UID again replaces the
// earlier entry, and one object may be registered under several UIDs.
void MsProjectXmlImporter::RegisterObject(domain::Object& object, int uid)
{
    m_objects[{object.GetClassId(), uid}] = &object;
}

// Null means that no calendar has this UID, and callers must expect it. The cast holds because the
// class id in the key lets through nothing but objects registered as calendars.
domain::Calendar* MsProjectXmlImporter::FindCalendar(int uid) const
{
    const auto i = m_objects.find({domain::Calendar::ClassId(), uid});
    return i == m_objects.end() ? nullptr : static_cast<domain::Calendar*>(i->second);
}

// Works like FindCalendar for tasks; null also covers entries that ReadTasks skipped.
domain::Task* MsProjectXmlImporter::FindTask(int uid) const
{
    const auto i = m_objects.find({domain::Task::ClassId(), uid});
    return i == m_objects.end() ? nullptr : static_cast<domain::Task*>(i->second);
}

} // namespace hl::importexport
