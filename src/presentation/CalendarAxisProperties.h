#pragma once

// The calendar and the three row kinds of a view's calendar axis, declared
// alike in every settings class that has such an axis: the axis reads them
// by these property names. The calendar reference never outlives its
// calendar.

#include "domain/Calendar.h"
#include "presentation/CalendarAxisInterval.h"
#include "serialization/StaticProperty.h"

namespace hl::presentation {

class CalendarAxisProperties {
public:
    explicit CalendarAxisProperties(serialization::StateObject* owner)
        : m_calendar {owner, nullptr}
        , m_top {owner, CalendarAxisInterval::Automatic}
        , m_mid {owner, CalendarAxisInterval::Automatic}
        , m_bottom {owner, CalendarAxisInterval::None}
    {
    }

    domain::Calendar* calendar() const { return m_calendar.GetValueRef(); }
    CalendarAxisInterval top() const { return m_top.GetValueRef(); }
    CalendarAxisInterval mid() const { return m_mid.GetValueRef(); }
    CalendarAxisInterval bottom() const { return m_bottom.GetValueRef(); }

    // For the owner's copy constructor.
    void CopyFrom(const CalendarAxisProperties& other)
    {
        m_calendar.SetValueDirect(other.calendar());
        m_top.SetValueDirect(other.top());
        m_mid.SetValueDirect(other.mid());
        m_bottom.SetValueDirect(other.bottom());
    }

    // From the owner's RestoreSubjects: a destroyed calendar is let go
    // through the property, inside the transaction that destroys it.
    void Follow(serialization::StateObject& owner)
    {
        if (domain::Calendar* followed = calendar()) {
            followed->GetDestroyedSignal().Connect(owner, [this] { m_calendar.SetValueImpl(nullptr); });
        }
    }

private:
    serialization::StaticValueProperty<domain::Calendar*, "calendar"> m_calendar;
    serialization::StaticValueProperty<CalendarAxisInterval, "calendarAxisTopInterval"> m_top;
    serialization::StaticValueProperty<CalendarAxisInterval, "calendarAxisMidInterval"> m_mid;
    serialization::StaticValueProperty<CalendarAxisInterval, "calendarAxisBottomInterval"> m_bottom;
};

} // namespace hl::presentation
