/*
 * Holds the hour rules of a calendar and moves its generator list into and out of the project
 * file. ManageState drives the file side: STORE writes each generator under indexed fields,
 * RESTORE rebuilds the list from them, and VALIDATE puts the null calendar back in order.
 * Generator edits reach NotifyChange through the changed signal, which RestoreSubjects connects
 * and RestoreGenerators blocks while it rebuilds. IsInvisible picks between two sets of rules:
 * hours above 0 beside a free list of generators, or the standard hours beside a single 24-hour
 * week. CheckObject asserts whichever set applies.
 */
#include "domain/Calendar.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Exception.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "signals/ScopedBlock.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace hl::domain {

namespace {

// The stored form of a span set: right-open (begin, end) seconds of the day.
using StoredSpans = std::vector<std::pair<int, int>>;

// Generator kinds in the project file.
constexpr std::int32_t WorkWeekKind = 1;
constexpr std::int32_t ExceptionKind = 2;

// Keeps two cases apart that both hold no work time: no span set at all gives nullopt, an empty
// set gives an empty list. A span from 8:00 to 12:00 becomes (28800, 43200).
std::optional<StoredSpans> ToStored(const date::OptionalSpanSet& spans)
{
    if (!spans) {
        return std::nullopt;
    }
    StoredSpans stored;
    for (const auto& span : *spans) {
        stored.emplace_back(span.lower(), span.upper());
    }
    return stored;
}

// The field names of one generator share its index: the second one in the list has "name1",
// "begin1" and "type1".
std::string Indexed(const char* field, std::uint64_t index)
{
    return field + std::to_string(index);
}

} // namespace

// Parsed once, at the first call, so the id is also ready for code that asks during static
// initialisation.
const boost::uuids::uuid& Calendar::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("2b47317a-5c5d-5a59-ad56-bee4ea0d93b9");
    return id;
}

Calendar::Calendar(Object* parent)
    : Object(parent)
{
}

Calendar::Calendar(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

// The hours properties start at their standard values with this object as owner, so the other
// calendar's values are carried over one by one. SetValueDirect goes past SetHours, so neither its
// assertion nor NotifyChange runs for the copy.
Calendar::Calendar(const Calendar& other)
    : Object(other)
    , date::Calendar(other)
{
    m_hoursPerWorkDay.SetValueDirect(other.hoursPerWorkDay());
    m_hoursPerWorkWeek.SetValueDirect(other.hoursPerWorkWeek());
    m_hoursPerWorkMonth.SetValueDirect(other.hoursPerWorkMonth());
    m_hoursPerWorkYear.SetValueDirect(other.hoursPerWorkYear());
}

Calendar::~Calendar() = default;

bool Calendar::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Calendar::Clone() const
{
    return serialization::Create<Calendar>(*this);
}

// Also true without a project, so a calendar that cannot reach one falls under the strict rules:
// SetHours asserts, CalculateTimePeriods does nothing and CheckObject demands the 24-hour week.
bool Calendar::IsInvisible() const
{
    const Project* project = FindProject(this);
    return project == nullptr || project->nullCalendar() == nullptr || project->nullCalendar() == this;
}

bool Calendar::IsDefault() const
{
    const Project* project = FindProject(this);
    return project != nullptr && project->defaultCalendar() == this;
}

// The shared body of the four setters. The order of the checks matters: NaN is dropped first,
// without an error even on the null calendar, and a refused value leaves before NotifyChange, so
// no change is announced for it. NotifyChange comes before the write, while the property still has
// its old value.
template <class P>
void Calendar::SetHours(P& property, double hours)
{
    if (std::isnan(hours)) {
        return;
    }
    HL_ASSERT(!IsInvisible());
    if (!(hours > 0)) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE_OR_ZERO));
    }
    NotifyChange();
    property.SetValueDirect(hours);
}

void Calendar::SetHoursPerWorkDay(const double& hours)
{
    SetHours(m_hoursPerWorkDay, hours);
}

void Calendar::SetHoursPerWorkWeek(const double& hours)
{
    SetHours(m_hoursPerWorkWeek, hours);
}

void Calendar::SetHoursPerWorkMonth(const double& hours)
{
    SetHours(m_hoursPerWorkMonth, hours);
}

void Calendar::SetHoursPerWorkYear(const double& hours)
{
    SetHours(m_hoursPerWorkYear, hours);
}

// Writes past SetHours, whose assertion would stop it on the null calendar. Each value gets its
// own NotifyChange just before it is overwritten.
void Calendar::StoreStandardHours()
{
    NotifyChange();
    m_hoursPerWorkDay.SetValueDirect(date::HOURS_PER_DAY);
    NotifyChange();
    m_hoursPerWorkWeek.SetValueDirect(date::HOURS_PER_WEEK);
    NotifyChange();
    m_hoursPerWorkMonth.SetValueDirect(date::HOURS_PER_MONTH);
    NotifyChange();
    m_hoursPerWorkYear.SetValueDirect(date::HOURS_PER_YEAR);
}

// With 8:00 to 12:00 and 13:00 to 17:00 on five days, a day sums to 14400 + 14400 = 28800 seconds
// and the week to 144000. That gives 8 hours a day, 40 a week, 160 a month (4 weeks) and 2080 a
// year (52 weeks).
void Calendar::CalculateTimePeriods()
{
    // The null calendar always works around the clock with the standard
    // hours; the week's sums (672 and 8736 hours) would break that.
    if (IsInvisible()) {
        return;
    }
    // The first work week in list order decides; later ones and exceptions have no influence on
    // the hours.
    const date::WorkWeekGenerator* week = nullptr;
    for (const auto& generator : GetGenerators()) {
        week = dynamic_cast<const date::WorkWeekGenerator*>(generator.get());
        if (week != nullptr) {
            break;
        }
    }
    if (week == nullptr) {
        StoreStandardHours();
        return;
    }
    double weekSeconds = 0.0;
    int workDays = 0;
    for (int day = date::SUN; day <= date::SAT; ++day) {
        const date::OptionalSpanSet& spans = week->GetWorkTimeSpans(static_cast<date::WeekDay>(day));
        if (!spans) {
            continue;
        }
        double daySeconds = 0.0;
        for (const auto& span : *spans) {
            daySeconds += span.upper() - span.lower();
        }
        // A day whose set is empty counts no more than a day without a set, so days off do not
        // pull the daily average down.
        if (daySeconds > 0) {
            ++workDays;
            weekSeconds += daySeconds;
        }
    }
    const double hoursPerSecond = 1.0 / 3600.0;
    const double perDay = workDays > 0 ? weekSeconds / workDays : 0.0;
    NotifyChange();
    // The average over working days only: four days of 9 hours and one of 4 give 40 / 5 = 8. A
    // week without any work falls back to the standard hours here and below, since CheckObject
    // requires every length to be above 0.
    m_hoursPerWorkDay.SetValueDirect(workDays > 0 && perDay > 0 ? perDay * hoursPerSecond : date::HOURS_PER_DAY);
    NotifyChange();
    m_hoursPerWorkWeek.SetValueDirect(weekSeconds > 0 ? weekSeconds * hoursPerSecond : date::HOURS_PER_WEEK);
    NotifyChange();
    m_hoursPerWorkMonth.SetValueDirect(
        4 * weekSeconds * hoursPerSecond > 0 ? 4 * weekSeconds * hoursPerSecond : date::HOURS_PER_MONTH);
    NotifyChange();
    m_hoursPerWorkYear.SetValueDirect(
        52 * weekSeconds * hoursPerSecond > 0 ? 52 * weekSeconds * hoursPerSecond : date::HOURS_PER_YEAR);
}

void Calendar::RestoreSubjects()
{
    // Connects to what it reads as it is: nothing runs in between.
    const RollUpBatch::ReadHold hold;
    Object::RestoreSubjects();
    // From here on an edit that emits changed is passed on to NotifyChange.
    changed.Connect(*this, [this] { NotifyChange(); });
}

// The count comes first, then for each generator the common fields and a type that tells
// RestoreGenerators which further fields to expect. Field names and value types have to match the
// reading side exactly. A generator of neither kind throws, so it cannot drop out of the file
// unnoticed.
void Calendar::StoreGenerators(serialization::Memento& memento) const
{
    const auto& generators = GetGenerators();
    memento.Set("generators", static_cast<std::uint64_t>(generators.size()));
    for (std::uint64_t i = 0; i < generators.size(); ++i) {
        const date::Generator& generator = *generators[i];
        memento.Set(Indexed("name", i), generator.GetName());
        memento.Set(Indexed("begin", i), generator.GetBegin());
        memento.Set(Indexed("end", i), generator.GetEnd());
        if (const auto* week = dynamic_cast<const date::WorkWeekGenerator*>(&generator)) {
            memento.Set(Indexed("type", i), WorkWeekKind);
            std::array<std::optional<StoredSpans>, 7> days;
            for (int day = date::SUN; day <= date::SAT; ++day) {
                // The weekday number is the array index, so SUN to SAT have to lie within 0 to 6.
                days[day] = ToStored(week->GetWorkTimeSpans(static_cast<date::WeekDay>(day)));
            }
            memento.Set(Indexed("spans", i), days);
        } else if (const auto* exception = dynamic_cast<const date::ExceptionGenerator*>(&generator)) {
            memento.Set(Indexed("type", i), ExceptionKind);
            memento.Set(Indexed("workTimeSpans", i), ToStored(exception->GetWorkTimeSpans()));
            memento.Set(Indexed("repeat", i), static_cast<std::int32_t>(exception->GetRepeatType()));
            memento.Set(Indexed("step", i), static_cast<std::int32_t>(exception->GetStep()));
            memento.Set(Indexed("weeklyWeekDays", i), exception->GetWeekDays());
            memento.Set(Indexed("yearlyMonth", i), static_cast<std::uint8_t>(exception->GetMonth()));
            memento.Set(Indexed("day", i), static_cast<std::int32_t>(exception->GetDay()));
            memento.Set(Indexed("ordinal", i), static_cast<std::int32_t>(exception->GetOrdinal()));
            memento.Set(Indexed("weekDay", i), static_cast<std::uint8_t>(exception->GetWeekDay()));
        } else {
            HL_THROW_MESSAGE("unknown generator kind");
        }
    }
}

// Replaces the whole list: the present generators are cleared, then each stored one is built
// completely before it is inserted.
void Calendar::RestoreGenerators(serialization::Memento& memento)
{
    // Rebuilding the list is no edit: nobody hears of it.
    signals::ScopedBlock block(changed);
    ClearGenerators();
    // Read as a signed number, so a negative count runs the loop zero times and leaves the list
    // empty.
    const auto count = memento.Get<std::int64_t>("generators");
    for (std::int64_t n = 0; n < count; ++n) {
        const auto i = static_cast<std::uint64_t>(n);
        const auto name = memento.Get<std::string>(Indexed("name", i));
        const auto begin = memento.Get<date::Date>(Indexed("begin", i));
        const auto end = memento.Get<date::Date>(Indexed("end", i));
        const auto kind = memento.Get<std::int32_t>(Indexed("type", i));
        std::unique_ptr<date::Generator> generator;
        if (kind == WorkWeekKind) {
            auto week = std::make_unique<date::WorkWeekGenerator>();
            week->SetName(name);
            week->SetBegin(begin);
            week->SetEnd(end);
            const auto days = memento.Get<std::array<std::optional<StoredSpans>, 7>>(Indexed("spans", i));
            for (int day = date::SUN; day <= date::SAT; ++day) {
                const auto weekDay = static_cast<date::WeekDay>(day);
                // The counterpart of ToStored: a missing entry removes the day's work time, while
                // an empty list only clears the spans and adds none.
                if (!days[day]) {
                    week->RemoveWorkTime(weekDay);
                    continue;
                }
                week->ClearWorkTimeSpans(weekDay);
                for (const auto& [from, to] : *days[day]) {
                    week->AddWorkTimeSpan(weekDay, from, to);
                }
            }
            generator = std::move(week);
        } else if (kind == ExceptionKind) {
            auto exception = std::make_unique<date::ExceptionGenerator>();
            exception->SetName(name);
            exception->SetBegin(begin);
            exception->SetEnd(end);
            const auto spans = memento.Get<std::optional<StoredSpans>>(Indexed("workTimeSpans", i));
            if (spans) {
                exception->ClearWorkTimeSpans();
                for (const auto& [from, to] : *spans) {
                    exception->AddWorkTimeSpan(from, to);
                }
            } else {
                exception->RemoveWorkTime();
            }
            // All rule fields are read whatever the repeat type is, as the writer stores them all;
            // the switch then uses those its case needs. Case 3, for instance, takes step, ordinal
            // and weekDay and ignores day and month.
            const auto repeat = memento.Get<std::int32_t>(Indexed("repeat", i));
            const auto step = memento.Get<std::int32_t>(Indexed("step", i));
            const auto weekDays = memento.Get<date::ExceptionGenerator::WeekDays>(Indexed("weeklyWeekDays", i));
            const auto ordinal = memento.Get<std::int32_t>(Indexed("ordinal", i));
            const auto weekDay = static_cast<date::WeekDay>(memento.Get<std::uint8_t>(Indexed("weekDay", i)));
            const auto day = memento.Get<std::int32_t>(Indexed("day", i));
            const auto month = static_cast<date::Month>(memento.Get<std::uint8_t>(Indexed("yearlyMonth", i)));
            // These numbers are the repeat type's values as StoreGenerators casts them, so
            // renumbering that type would change the meaning of existing files.
            switch (repeat) {
            case 0: exception->SetDaily(step); break;
            case 1: exception->SetWeekly(step, weekDays); break;
            case 2: exception->SetMonthly(step, day); break;
            case 3: exception->SetMonthly(step, ordinal, weekDay); break;
            case 4: exception->SetYearly(month, day); break;
            case 5: exception->SetYearly(month, ordinal, weekDay); break;
            default: break; // the rule of a new exception: daily
            }
            generator = std::move(exception);
        } else {
            // An entry of another kind is left out, and the rest still load under their own
            // indexes.
            continue;
        }
        InsertGenerator(std::move(generator), -1);
    }
}

void Calendar::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    switch (memento.GetOperation()) {
    case serialization::Memento::STORE: StoreGenerators(memento); break;
    case serialization::Memento::RESTORE: RestoreGenerators(memento); break;
    case serialization::Memento::VALIDATE:
        if (IsInvisible()) {
            // The null calendar counts every hour: a file that changed its
            // week gets the 24-hour week back.
            const auto& generators = GetGenerators();
            // Two generators fail the test even if the first is a 24-hour week. The null test
            // stands first because the comparison dereferences week.
            const auto* week = generators.size() == 1
                ? dynamic_cast<const date::WorkWeekGenerator*>(generators.front().get())
                : nullptr;
            if (week == nullptr || !(*week == *date::WorkWeekGenerator::Make24HourWorkWeek())) {
                HL_LOG(warning) << "The null calendar " << serialization::FormatUuid(GetObjectId())
                                << " read from the file is no 24-hour week; it is made one again";
                NotifyChange();
                SetGenerator(date::WorkWeekGenerator::Make24HourWorkWeek());
                CalculateTimePeriods();
            }
            // Runs even when the week was right, as the hours may differ from the standard on
            // their own.
            StoreStandardHours();
        }
        break;
    case serialization::Memento::CLEAR: break;
    }
}

void Calendar::CheckObject() const
{
    Object::CheckObject();
    for (const auto& gen : GetGenerators()) {
        HL_ASSERT(gen->GetBegin().IsValid());
        HL_ASSERT(gen->GetEnd().IsValid());
        HL_ASSERT(gen->GetBegin() <= gen->GetEnd());
    }
    if (!IsInvisible()) {
        HL_ASSERT(hoursPerWorkDay() > 0);
        HL_ASSERT(hoursPerWorkWeek() > 0);
        HL_ASSERT(hoursPerWorkMonth() > 0);
        HL_ASSERT(hoursPerWorkYear() > 0);
    } else {
        HL_ASSERT(GetGenerators().size() == 1);
        const auto* gen = dynamic_cast<const date::WorkWeekGenerator*>(GetGenerators().front().get());
        HL_ASSERT(gen && *gen == *date::WorkWeekGenerator::Make24HourWorkWeek());
        // Exact comparison of doubles holds here because StoreStandardHours writes these same
        // constants, with no arithmetic in between.
        HL_ASSERT(hoursPerWorkDay() == date::HOURS_PER_DAY);
        HL_ASSERT(hoursPerWorkWeek() == date::HOURS_PER_WEEK);
        HL_ASSERT(hoursPerWorkMonth() == date::HOURS_PER_MONTH);
        HL_ASSERT(hoursPerWorkYear() == date::HOURS_PER_YEAR);
    }
}

} // namespace hl::domain
