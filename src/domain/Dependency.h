#pragma once

// A link between two tasks: which end of the predecessor constrains which end
// of the successor, with a delay that is a minimum or a maximum lag, counted
// on a calendar. A dependency is a child of its predecessor and is listed at
// both tasks. Hard dependencies are enforced by scheduling: creating one, or
// making one hard, refuses loops and asks the project for a timing update.

#include "date/TimeDuration.h"
#include "domain/Calendar.h"
#include "domain/CheckedValueProperty.h"
#include "domain/Object.h"
#include "domain/Task.h"
#include "utils/EnumNames.h"

#include <array>

namespace hl::domain {

// Which end of the predecessor joins which end of the successor.
enum class DependencyType : int {
    FinishFinish = 0,
    StartFinish = 1,
    FinishStart = 2,
    StartStart = 3,
};

constexpr auto EnumNames(DependencyType)
{
    using enum DependencyType;
    return std::to_array<utils::EnumName<DependencyType>>({
        {FinishFinish, "FinishFinish"},
        {StartFinish, "StartFinish"},
        {FinishStart, "FinishStart"},
        {StartStart, "StartStart"},
    });
}

class Dependency : public Object {
public:
    static const boost::uuids::uuid& ClassId();

    // Under the predecessor. The same task at both ends, or a hard link that
    // closes a loop, throws CIRCULAR_DEPENDENCY; a hard link without min
    // becomes a soft one.
    Dependency(Task& predecessor, Task& successor, DependencyType type, const date::TimeDuration& delay, bool min,
        bool hard);
    Dependency(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Under the same predecessor, listed at both tasks; no loop check.
    Dependency(const Dependency& other);
    // Both tasks forget the dependency.
    ~Dependency() override;

    const char* GetClassName() const override { return "hl::domain::Dependency"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;
    // Watches the destruction of the calendar the delay is counted on.
    void RestoreSubjects() override;
    Object* Clone() const override;
    bool IsCloneable() const override { return false; }

    // The stored calendar while customCalendar is set, else the one the
    // project's dependencyCalendar names.
    const Calendar* GetCalendar() const;
    Task* GetPredecessor() const;
    Task* successor() const { return m_successor.GetValueRef(); }
    const date::TimeDuration& delay() const { return m_delay.GetValueRef(); }
    bool min() const { return m_min.GetValueRef(); }
    bool hard() const { return m_hard.GetValueRef(); }
    DependencyType type() const { return m_type.GetValueRef(); }
    bool customCalendar() const { return m_customCalendar.GetValueRef(); }
    // Both tasks are critical.
    bool IsCritical() const;

    // The setters behind the properties; set them by name.
    // None means the project's null calendar.
    void SetCalendar(const Calendar* const& calendar);
    // An invalid delay means zero.
    void SetDelay(const date::TimeDuration& delay);
    // False also makes the dependency soft.
    void SetMin(const bool& min);
    // True is ignored while min is false; CIRCULAR_DEPENDENCY when the link
    // would close a loop.
    void SetHard(const bool& hard);
    void SetType(const DependencyType& type);
    void SetCustomCalendar(const bool& custom);
    bool IsCalendarEditable() const { return customCalendar(); }
    bool IsHardEditable() const { return min(); }

    // CIRCULAR_DEPENDENCY when the project's task graph cannot take this link.
    void CheckForLoops() const;

    // Moves the dependency to other tasks (none keeps that end): the
    // dependency now linking them, with the same settings (a hard one that
    // would close a loop turns soft), or none when both ends are one task.
    // This dependency is destroyed unless the ends stay as they are.
    Dependency* Reconnect(Task* predecessor, Task* successor);

private:
    const Calendar* GetCalendarValue() const { return GetCalendar(); }
    void RequestTimingUpdate() const;
    void RequestTimingUpdateIfHard() const;
    // Whether the link is an edge of the task graph, and telling the loop
    // check's kept order when that changed.
    bool IsHardEdge() const;
    void NoteEdgeChange(bool wasEdge) const;

    CheckedValueProperty<const Calendar*, "calendar", &Dependency::SetCalendar,
        serialization::CustomEditable<&Dependency::IsCalendarEditable>, &Dependency::GetCalendarValue>
        m_calendar {this, nullptr};
    serialization::StaticReadProxyProperty<Task*, "predecessor", serialization::CustomGet<&Dependency::GetPredecessor>>
        m_predecessor {this};
    serialization::StaticReadValueProperty<Task*, "successor"> m_successor {this, nullptr};
    CheckedValueProperty<date::TimeDuration, "delay", &Dependency::SetDelay> m_delay {
        this, date::TimeDuration::FromSeconds(0)};
    CheckedValueProperty<bool, "min", &Dependency::SetMin> m_min {this, false};
    CheckedValueProperty<bool, "hard", &Dependency::SetHard, serialization::CustomEditable<&Dependency::IsHardEditable>>
        m_hard {this, false};
    CheckedValueProperty<DependencyType, "type", &Dependency::SetType> m_type {this, DependencyType::StartFinish};
    serialization::StaticReadProxyProperty<bool, "critical", serialization::CustomGet<&Dependency::IsCritical>>
        m_critical {this};
    CheckedValueProperty<bool, "customCalendar", &Dependency::SetCustomCalendar> m_customCalendar {this, false};
};

// The calendar the project's dependencyCalendar setting names for a link
// between the two tasks.
const Calendar* GetDependencyCalendar(const Task& predecessor, const Task& successor);

} // namespace hl::domain
