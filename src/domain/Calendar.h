#pragma once

// A work calendar of the plan: a domain object that is also a work calendar
// of the time model. It stores its generator list in the project file, keeps
// the lengths in hours of a work day, week, month and year, and reports every
// edit of its generators to the undo history.

#include "date/Calendar.h"
#include "domain/Object.h"

namespace hl::domain {

class Calendar : public Object, public date::Calendar {
public:
    static const boost::uuids::uuid& ClassId();

    // Works around the clock, with the standard hours.
    explicit Calendar(Object* parent);
    Calendar(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Clones the generators; the hours as stored.
    Calendar(const Calendar& other);
    ~Calendar() override;

    const char* GetClassName() const override { return "hl::domain::Calendar"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    // Reconnects the calendar to its own generator edits.
    void RestoreSubjects() override;

    Object* Clone() const override;
    // The project's null calendar, or any calendar of a project without one.
    bool IsInvisible() const override;
    // The project's default calendar.
    bool IsDefault() const override;

    double hoursPerWorkDay() const { return m_hoursPerWorkDay.GetValueRef(); }
    double hoursPerWorkWeek() const { return m_hoursPerWorkWeek.GetValueRef(); }
    double hoursPerWorkMonth() const { return m_hoursPerWorkMonth.GetValueRef(); }
    double hoursPerWorkYear() const { return m_hoursPerWorkYear.GetValueRef(); }

    // The setters behind the four hours properties: set them by name. The
    // null calendar refuses any other value ("!IsInvisible()"), a value not
    // above 0 throws NEGATIVE_OR_ZERO.
    void SetHoursPerWorkDay(const double& hours);
    void SetHoursPerWorkWeek(const double& hours);
    void SetHoursPerWorkMonth(const double& hours);
    void SetHoursPerWorkYear(const double& hours);

    // Derives the four hours from the first work-week generator. The null
    // calendar keeps its standard hours, which its invariants require.
    void CalculateTimePeriods();

private:
    template <class P>
    void SetHours(P& property, double hours);
    void StoreGenerators(serialization::Memento& memento) const;
    void RestoreGenerators(serialization::Memento& memento);
    void StoreStandardHours();

    serialization::StaticValueProperty<double, "hoursPerWorkDay", serialization::DefaultGet,
        serialization::CustomSet<&Calendar::SetHoursPerWorkDay>>
        m_hoursPerWorkDay {this, date::HOURS_PER_DAY};
    serialization::StaticValueProperty<double, "hoursPerWorkWeek", serialization::DefaultGet,
        serialization::CustomSet<&Calendar::SetHoursPerWorkWeek>>
        m_hoursPerWorkWeek {this, date::HOURS_PER_WEEK};
    serialization::StaticValueProperty<double, "hoursPerWorkMonth", serialization::DefaultGet,
        serialization::CustomSet<&Calendar::SetHoursPerWorkMonth>>
        m_hoursPerWorkMonth {this, date::HOURS_PER_MONTH};
    serialization::StaticValueProperty<double, "hoursPerWorkYear", serialization::DefaultGet,
        serialization::CustomSet<&Calendar::SetHoursPerWorkYear>>
        m_hoursPerWorkYear {this, date::HOURS_PER_YEAR};
};

} // namespace hl::domain
