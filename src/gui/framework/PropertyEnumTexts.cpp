// The texts of the values of the enumerations that properties hold: the
// first registering step of the property registry.

#include "gui/framework/Accessors.h"
#include "gui/framework/PropertyManager.h"

#include "date/Interval.h"
#include "date/WeekDay.h"
#include "domain/Dependency.h"
#include "domain/DependencyCalendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "domain/TaskHaulConstraint.h"
#include "domain/TaskStatus.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/Line.h"
#include "presentation/Report.h"
#include "presentation/ViewSettings.h"

#include <QCoreApplication>

namespace hl::gui {

namespace {

// Gives the text in the language installed at the moment of the call; where no translation is
// found, translate returns the English source text itself. The argument is a variable here, so
// Qt's extraction tool cannot collect the texts from this call; the QT_TRANSLATE_NOOP marks in the
// tables below do that.
QString TranslateEnumText(const char* text)
{
    // The context must stay letter for letter the one in the QT_TRANSLATE_NOOP marks. With another
    // context each lookup would miss and the English text would appear without an error.
    return QCoreApplication::translate("hl::gui::PropertyManager", text);
}

// Value and source text pairs, translated.
OptionMap MakeEnumTexts(std::initializer_list<std::pair<int, const char*>> entries)
{
    OptionMap texts;
    for (const auto& [value, text] : entries) {
        // Assigning by key means that a number listed twice keeps the later text, without a
        // warning.
        texts[value] = TranslateEnumText(text);
    }
    return texts;
}

} // namespace

// Fills the table of value texts, one map per enumeration type. The numbers are written out by
// hand and must equal the enumerators' values: the compiler does not check this, so renumbering an
// enumeration leaves wrong labels with no error. A value missing here simply has no text, and
// FindEnumValueText then gives a null string. The texts are translated once, while the registry is
// built, and do not follow a later change of language.
void PropertyManager::AddOptionTexts()
{
    // The map is stored under the exact enumeration type, and setting the same type again replaces
    // the whole map instead of adding to it.
    SetOptionTexts<domain::Task::Order>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Low station to high station")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "High station to low station")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Non-linear")},
    }));
    // "No constraint" is 0 here but -1 in Task::ConstraintType below: the same text stands for
    // different numbers, so entries cannot be copied between tables unchecked.
    SetOptionTexts<domain::TaskHaulConstraint>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "No constraint")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Prevent hauls")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Prefer internal hauls")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Only internal hauls")},
    }));
    SetOptionTexts<domain::DependencyType>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finish-Finish")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start-Finish")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finish-Start")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start-Start")},
    }));
    // "None" occurs in three of these tables with the same context and source text, so they share
    // one translation. A language that needs different words would need a disambiguation text in
    // both the mark and the translate call.
    SetOptionTexts<domain::MassUsage>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "None")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Cut")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Fill")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Facility")},
    }));
    // The locale's own day names; WEEKDAY_MAX has none.
    OptionMap weekDays;
    // The loop relies on SUN to SAT being consecutive values in this order. It counts in an int,
    // which is also the key type, because an enumeration has no built-in ++.
    for (int day = date::SUN; day <= date::SAT; ++day) {
        weekDays[day] = GetWeekDayName(static_cast<std::uint8_t>(day));
    }
    // The map is handed over without copying its texts; weekDays must not be read after this.
    SetOptionTexts<date::WeekDay>(std::move(weekDays));
    SetOptionTexts<presentation::Line::HeadType>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Flat")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Square")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Round")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Arrow")},
    }));
    // These numbers differ from those of date::Interval below although many texts agree: "Day" is
    // 5 here and 3 there, "Year" 19 here and 8 there. A number of one enumeration must never be
    // looked up in the other's map.
    SetOptionTexts<presentation::CalendarAxisInterval>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "None")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Automatic")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hour")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Weekday (narrow)")},
        {4, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Weekday")},
        {5, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Day")},
        {6, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Day (with month and year)")},
        {7, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Week")},
        {8, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Week (with month)")},
        {9, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Week (with month and year)")},
        {10, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Week number")},
        {11, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Week number (with year)")},
        {12, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Month (narrow)")},
        {13, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Month")},
        {14, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Month (with year)")},
        {15, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Quarter")},
        {16, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Quarter (with year)")},
        {17, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Half-year")},
        {18, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Half-year (with year)")},
        {19, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Year")},
        {20, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Decade")},
    }));
    // The values are alternatives, not bits to combine: both together is 2, while 0 | 1 would give
    // 1, which reads "Actuals".
    SetOptionTexts<presentation::ViewSettings::DisplayMode>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Plan")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Actuals")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Plan and actuals")},
    }));
    // For example, the value 3 of a property of this type reads "Minimum", unless the property
    // registers its own text for 3; the value 6 has no text.
    SetOptionTexts<presentation::Report::Function>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "None")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Sum")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Average")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Minimum")},
        {4, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Maximum")},
        {5, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Count")},
    }));
    SetOptionTexts<presentation::Report::SortOrder>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Ascending")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Descending")},
    }));
    // The same two direction texts as for Task::Order, but one number higher: "Low station to high
    // station" is 1 here and 0 there, because 0 is "Two-way" here.
    SetOptionTexts<domain::Location::Direction>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Two-way")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Low station to high station")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "High station to low station")},
    }));
    SetOptionTexts<date::Interval>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Second")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Minute")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Hour")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Day")},
        {4, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Week")},
        {5, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Month")},
        {6, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Quarter")},
        {7, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Half-year")},
        {8, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Year")},
        {9, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Decade")},
    }));
    // The key -1 is an ordinary entry, so keys have to stay signed and -1 cannot serve as a "not
    // found" mark. FindEnumValueText therefore depends on a separate flag to tell whether a value
    // is a number.
    SetOptionTexts<domain::Task::ConstraintType>(MakeEnumTexts({
        {-1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "No constraint")},
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "As soon as possible")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "As late as possible")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Must start on")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Must finish on")},
        {4, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start no earlier than")},
        {5, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Start no later than")},
        {6, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finish no earlier than")},
        {7, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finish no later than")},
    }));
    // As above, -1 is a real value with a text of its own, not the lack of one.
    SetOptionTexts<domain::TaskStatus>(MakeEnumTexts({
        {-1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Unknown")},
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Not started")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "In progress")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Finished")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Downtime")},
    }));
    // A property that needs other words for one of these values can override them in its own
    // record's optionTexts; GetEnumValueTexts lays those over this map, so the table need not
    // change for one property.
    SetOptionTexts<domain::DependencyCalendar>(MakeEnumTexts({
        {0, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Predecessor")},
        {1, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Successor")},
        {2, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "24 hours")},
        {3, QT_TRANSLATE_NOOP("hl::gui::PropertyManager", "Project default")},
    }));
}

} // namespace hl::gui
