#include "importexport/MsProjectXmlImporter.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Utf8Path.h"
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

#include <fstream>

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

template <class T>
T OptionalScheduleValue(const Tree& parent, const char* name, T fallback)
{
    return parent.get_optional<T>(name).value_or(fallback);
}

std::string ScheduleRangeError(const char* element, int value)
{
    return "The schedule file's \"" + std::string(element) + "\" " + std::to_string(value) + " is out of range";
}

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

date::WeekDay ToMonthItemDay(int item)
{
    if (item > 9) {
        HL_THROW_MESSAGE(ScheduleRangeError("MonthItem", item));
    }
    return static_cast<date::WeekDay>(std::max(item - 3, 0));
}

date::Month ToScheduleMonth(int month)
{
    if (month < 0 || month > 11) {
        HL_THROW_MESSAGE(ScheduleRangeError("Month", month));
    }
    return static_cast<date::Month>(month + 1);
}

} // namespace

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

void MsProjectXmlImporter::Import()
{
    utils::ProgressScope progress(m_paths.size());
    for (const std::string& path : m_paths) {
        ReadFile(path);
        progress.Advance(1);
    }
}

void MsProjectXmlImporter::ReadFile(const std::string& utf8Path)
{
    utils::ProgressScope progress(5);
    std::ifstream in(MakeUtf8Path(utf8Path), std::ios::binary);
    if (!in) {
        HL_THROW_MESSAGE("read error");
    }
    m_tree = std::make_unique<Tree>();
    boost::property_tree::read_xml(in, *m_tree);
    const Tree& project = m_tree->get_child("Project");
    progress.Advance(1);
    ReadCalendars(project);
    progress.Advance(1);
    ReadTasks(project);
    progress.Advance(1);
    ReadPredecessorLinks(project);
    progress.Advance(1);
    ReadProjectHeader(project);
    progress.Advance(1);
}

std::int64_t MsProjectXmlImporter::ParseDuration(const std::string& text)
{
    if (text.rfind("PT", 0) != 0) {
        return 0;
    }
    const std::size_t h = text.find('H');
    const std::size_t m = text.find('M');
    const std::size_t s = text.find('S');
    if (h == std::string::npos || m == std::string::npos || s == std::string::npos || m < h || s < m) {
        return 0;
    }
    const auto hours = utils::FromString<std::int64_t>(text.substr(2, h - 2));
    const auto minutes = utils::FromString<std::int64_t>(text.substr(h + 1, m - h - 1));
    const auto seconds = utils::FromString<std::int64_t>(text.substr(m + 1, s - m - 1));
    return hours * 3600 + minutes * 60 + seconds;
}

int MsProjectXmlImporter::ParseTimeOfDay(const std::string& text)
{
    if (text.size() != 8) {
        return 0;
    }
    const int hours = utils::FromString<int>(text.substr(0, 2));
    const int minutes = utils::FromString<int>(text.substr(3, 2));
    const int seconds = utils::FromString<int>(text.substr(6, 2));
    return hours * 3600 + minutes * 60 + seconds;
}

std::optional<date::Date> MsProjectXmlImporter::ReadDate(const Tree& parent, const std::string& name)
{
    const auto text = parent.get_optional<std::string>(name);
    if (!text) {
        return std::nullopt;
    }
    const std::size_t t = text->find('T');
    const boost::gregorian::date day = boost::gregorian::from_simple_string(text->substr(0, t));
    const boost::posix_time::time_duration time = t == std::string::npos
        ? boost::posix_time::time_duration(0, 0, 0)
        : boost::posix_time::duration_from_string(text->substr(t + 1));
    if (day.is_special() || time.is_special()) {
        HL_THROW_MESSAGE("Invalid date \"" + *text + "\"");
    }
    return date::Date(boost::posix_time::ptime(day, time));
}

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
    if (to.GetAbsoluteSeconds() % 86400 != 0) {
        to = to.GetNextDayStart();
    }
    return Period(from, to);
}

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
        if (end == 0) {
            end = 86400;
        }
        if (begin < end) {
            spans.emplace_back(begin, end);
        }
    });
    return spans;
}

std::unique_ptr<date::WorkWeekGenerator> MsProjectXmlImporter::ReadWeekDay(const Tree& weekDays)
{
    auto week = std::make_unique<date::WorkWeekGenerator>();
    week->SetName("Default");
    week->SetBegin(date::Date::Min());
    week->SetEnd(date::Date::Max());
    ForEachScheduleEntry(weekDays, [&](const std::string&, const Tree& entry) {
        const int dayType = entry.get<int>("DayType");
        if (dayType == 0) {
            return;
        }
        if (dayType < 0 || dayType > 7) {
            HL_THROW_MESSAGE(ScheduleRangeError("DayType", dayType));
        }
        const auto day = static_cast<date::WeekDay>(dayType - 1);
        const bool working = entry.get<bool>("DayWorking");
        if (!working) {
            week->ClearWorkTimeSpans(day);
            return;
        }
        if (const auto times = entry.get_child_optional("WorkingTimes")) {
            week->RemoveWorkTime(day);
            for (const auto& [begin, end] : ReadWorkingTimes(*times)) {
                week->AddWorkTimeSpan(day, begin, end);
            }
        }
    });
    return week;
}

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
    const int type = entry.get<int>("Type");
    const int step = OptionalScheduleValue(entry, "Period", 1);
    switch (type) {
    case 1:
    case 7:
        exception->SetDaily(step);
        break;
    case 6: {
        const int days = OptionalScheduleValue(entry, "DaysOfWeek", 0);
        date::ExceptionGenerator::WeekDays weekDays {};
        for (int day = 0; day < 7; ++day) {
            weekDays[std::size_t(day)] = (days >> day & 1) != 0;
        }
        exception->SetWeekly(step, weekDays);
        break;
    }
    case 4:
        exception->SetMonthly(step, entry.get<int>("MonthDay"));
        break;
    case 5: {
        const date::WeekDay day = ToMonthItemDay(entry.get<int>("MonthItem"));
        exception->SetMonthly(step, entry.get<int>("MonthPosition") + 1, day);
        break;
    }
    case 2:
        exception->SetYearly(
            ToScheduleMonth(OptionalScheduleValue(entry, "Month", 0)), OptionalScheduleValue(entry, "MonthDay", 1));
        break;
    case 3: {
        const date::WeekDay day = ToMonthItemDay(entry.get<int>("MonthItem"));
        const int ordinal = entry.get<int>("MonthPosition") + 1;
        exception->SetYearly(ToScheduleMonth(OptionalScheduleValue(entry, "Month", 0)), ordinal, day);
        break;
    }
    default:
        break;
    }
    if (!OptionalScheduleValue(entry, "DayWorking", true)) {
        exception->ClearWorkTimeSpans();
    }
    if (const auto times = entry.get_child_optional("WorkingTimes")) {
        exception->RemoveWorkTime();
        for (const auto& [begin, end] : ReadWorkingTimes(*times)) {
            exception->AddWorkTimeSpan(begin, end);
        }
    }
    if (OptionalScheduleValue(entry, "EnteredByOccurrences", false)) {
        if (const auto occurrences = entry.get_optional<int>("Occurrences")) {
            exception->SetRepeatCount(*occurrences);
        }
    }
    return exception;
}

void MsProjectXmlImporter::ReadCalendars(const Tree& project)
{
    const auto calendars = project.get_child_optional("Calendars");
    if (!calendars) {
        return;
    }
    utils::ProgressScope progress(calendars->size());
    ForEachScheduleEntry(*calendars, [&](const std::string&, const Tree& entry) {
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
        RegisterObject(*calendar, entry.get<int>("UID"));
        progress.Advance(1);
    });
}

void MsProjectXmlImporter::ReadTasks(const Tree& project)
{
    const auto tasks = project.get_child_optional("Tasks");
    if (!tasks) {
        return;
    }
    utils::ProgressScope progress(tasks->size());
    std::vector<domain::Task*> parents;
    ForEachScheduleEntry(*tasks, [&](const std::string&, const Tree& entry) {
        const int level = OptionalScheduleValue(entry, "OutlineLevel", 1);
        if (level == 0) {
            progress.Advance(1);
            return;
        }
        while (!parents.empty() && int(parents.size()) > level - 1) {
            parents.pop_back();
        }
        domain::Task* task = parents.empty() ? serialization::Create<domain::Task>(m_project)
                                             : serialization::Create<domain::Task>(*parents.back());
        parents.push_back(task);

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
        const auto calendarUid = entry.get_optional<int>("CalendarUID");
        task->SetProperty("calendar", calendarUid ? FindCalendar(*calendarUid) : static_cast<domain::Calendar*>(nullptr));

        std::optional<date::Date> start;
        std::optional<date::Date> finish;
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
        if (manual && ((start && *start != task->startTime()) || (finish && *finish != task->finishTime()))) {
            task->SetProperty("calendar", static_cast<domain::Calendar*>(nullptr));
            apply();
        }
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
        if (constraintType && *constraintType >= 0 && *constraintType <= 7) {
            constraint = static_cast<Constraint>(*constraintType);
        }
        if (manual) {
            constraint = Constraint::NO_CONSTRAINT;
        }
        task->SetProperty("constraintType", constraint);
        if (const auto constraintDate = ReadDate(entry, "ConstraintDate")) {
            task->SetProperty("constraintDate", *constraintDate);
        }
        RegisterObject(*task, entry.get<int>("UID"));
        progress.Advance(1);
    });
}

void MsProjectXmlImporter::ReadPredecessorLinks(const Tree& project)
{
    const auto tasks = project.get_child_optional("Tasks");
    if (!tasks) {
        return;
    }
    utils::ProgressScope progress(tasks->size());
    ForEachScheduleEntry(*tasks, [&](const std::string&, const Tree& entry) {
        domain::Task* task = FindTask(entry.get<int>("UID"));
        if (task != nullptr) {
            for (const auto& [name, link] : entry) {
                if (name != "PredecessorLink") {
                    continue;
                }
                domain::Task* predecessor = FindTask(link.get<int>("PredecessorUID"));
                const int type = link.get<int>("Type");
                if (predecessor == nullptr || type < 0 || type > 3) {
                    continue;
                }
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
}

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
    if (calendar == nullptr || calendar == m_project.nullCalendar()) {
        return;
    }
    if (const int minutes = OptionalScheduleValue(project, "MinutesPerDay", 0); minutes != 0) {
        calendar->SetProperty("hoursPerWorkDay", minutes / 60.0);
    }
    if (const int minutes = OptionalScheduleValue(project, "MinutesPerWeek", 0); minutes != 0) {
        calendar->SetProperty("hoursPerWorkWeek", minutes / 60.0);
    }
    if (const int days = OptionalScheduleValue(project, "DaysPerMonth", 0); days != 0) {
        calendar->SetProperty("hoursPerWorkMonth", days * calendar->hoursPerWorkDay());
    }
}

void MsProjectXmlImporter::RegisterObject(domain::Object& object, int uid)
{
    m_objects[{object.GetClassId(), uid}] = &object;
}

domain::Calendar* MsProjectXmlImporter::FindCalendar(int uid) const
{
    const auto i = m_objects.find({domain::Calendar::ClassId(), uid});
    return i == m_objects.end() ? nullptr : static_cast<domain::Calendar*>(i->second);
}

domain::Task* MsProjectXmlImporter::FindTask(int uid) const
{
    const auto i = m_objects.find({domain::Task::ClassId(), uid});
    return i == m_objects.end() ? nullptr : static_cast<domain::Task*>(i->second);
}

} // namespace hl::importexport
