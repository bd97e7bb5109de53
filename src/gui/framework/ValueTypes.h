#pragma once

// The value types that grids, the property editor, panels and filters carry
// in a QVariant beside Qt's own: each holds a value together with what a
// cell or an editor needs to show and edit it.

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <QMetaType>
#include <QString>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace hl::domain {
class Calendar;
class Object;
class Project;
} // namespace hl::domain

namespace hl::gui {

using OptionMap = std::map<int, QString>;

// The cell of a grid's tree column.
struct HierarchyItem {
    QString text;
    int level = 0;
    bool hasChildren = false;
    bool expanded = false;

    friend bool operator==(const HierarchyItem&, const HierarchyItem&) = default;
};
bool operator<(const HierarchyItem& a, const HierarchyItem& b);

// A choice of several objects of one class: running id to name for every
// selectable object, and running id to shown text for the chosen ones.
struct MultiOptionItem {
    boost::uuids::uuid classId {};
    OptionMap options;
    OptionMap selected;

    friend bool operator==(const MultiOptionItem&, const MultiOptionItem&) = default;
};
bool operator<(const MultiOptionItem& a, const MultiOptionItem& b);

// A number with its presentation.
struct NumberItem {
    enum Type : std::int32_t {
        Number = 0,
        UnsignedNumber = 1,
        Percentage = 2,
        UnsignedPercentage = 3,
        Integer = 4,
        UnsignedInteger = 5,
        Quantity = 6,
        UnsignedQuantity = 7,
    };

    std::optional<double> value;
    Type type = Number;
    // -1: the project's decimal places; -128: the shortest exact text.
    int decimals = -1;
    // Clearing the cell stores no value instead of 0.
    bool nullable = false;
    QString unit;

    bool IsValid() const { return value.has_value(); }

    friend bool operator==(const NumberItem&, const NumberItem&) = default;
};
bool operator<(const NumberItem& a, const NumberItem& b);

// A reference to one domain object, or to none.
struct ObjectItem {
    enum Flag : int {
        AllowNone = 1,
        AllowNew = 2,
    };

    boost::uuids::uuid classId {};
    boost::uuids::uuid objectId {};
    int flags = AllowNone | AllowNew;
    // Shown when no object is referenced; empty means the standard text.
    QString noneText;
    // Limits the objects an editor offers; empty offers all of the class.
    std::function<bool(const domain::Object&)> filter;

    // The filter takes no part in equality.
    friend bool operator==(const ObjectItem& a, const ObjectItem& b)
    {
        return a.classId == b.classId && a.objectId == b.objectId && a.flags == b.flags && a.noneText == b.noneText;
    }
};
// By the names of the referenced objects of the open project.
bool operator<(const ObjectItem& a, const ObjectItem& b);
// The same order with the objects looked up in the given project (null: the
// open one); a missing object counts as an empty name.
bool IsObjectItemBefore(const ObjectItem& a, const ObjectItem& b, const domain::Project* project);
// The positions of the items in that order, equal names in their given
// order. Each object is looked up once, so a column of cells sorts in
// n log n comparisons of ready sort keys rather than of looked-up names.
std::vector<std::size_t> MakeObjectItemOrder(const std::vector<ObjectItem>& items, const domain::Project* project);

// One value of an enumeration, or a free text with suggestions.
struct OptionItem {
    enum Mode : std::int32_t {
        Value = 0,
        Text = 1,
    };

    int value = 0;
    OptionMap options;
    Mode mode = Value;
    QString text;

    // The option text of the value, or the free text; empty when the value
    // has no option.
    QString GetDisplayText() const;

    friend bool operator==(const OptionItem&, const OptionItem&) = default;
};
bool operator<(const OptionItem& a, const OptionItem& b);

// A short text from a symbol table.
struct SymbolItem {
    QString symbol;

    friend bool operator==(const SymbolItem&, const SymbolItem&) = default;
};
bool operator<(const SymbolItem& a, const SymbolItem& b);

// A time of day as the time since midnight.
struct TimeItem {
    date::TimeDuration time;

    friend bool operator==(const TimeItem& a, const TimeItem& b) { return a.time == b.time; }
    friend bool operator<(const TimeItem& a, const TimeItem& b) { return a.time < b.time; }
};

// A point in time of a plan, picked in whole days of a work calendar.
struct WorkDateItem {
    enum Type : std::int32_t {
        None = 0,
        // A picked day begins with its first working moment.
        Start = 1,
        // A picked day ends with its last working moment.
        Finish = 2,
    };

    date::Date date;
    // Not owned; may be null.
    const domain::Calendar* calendar = nullptr;
    Type type = None;
    // Shown in the local time zone (creation and modification times). Next
    // to the type, which leaves room for it: every date cell of a grid holds
    // an item.
    bool localTime = false;
    // Qt's date-time format; empty for the locale's short format.
    QString format;
    // The day a calendar popup opens on while date is not valid.
    date::Date defaultDate;

    // Equal dates of different calendars differ.
    friend bool operator==(const WorkDateItem& a, const WorkDateItem& b)
    {
        return a.calendar == b.calendar && a.date == b.date;
    }
    friend bool operator<(const WorkDateItem& a, const WorkDateItem& b) { return a.date < b.date; }
};

// A duration counted in working time of a calendar.
struct WorkTimeDurationItem {
    date::TimeDuration duration;
    // Not owned; may be null. Takes no part in equality.
    const domain::Calendar* calendar = nullptr;

    friend bool operator==(const WorkTimeDurationItem& a, const WorkTimeDurationItem& b)
    {
        return a.duration == b.duration;
    }
    friend bool operator<(const WorkTimeDurationItem& a, const WorkTimeDurationItem& b)
    {
        return a.duration < b.duration;
    }
};

// Registers the value types above and the five library types that property
// values use directly with Qt's meta-type system: comparisons, the text
// converter and empty stream operators. Later calls return at once.
void RegisterCustomTypes();

// Whether values of the meta-type are shown right-aligned.
bool IsRightAligned(int metaTypeId);

} // namespace hl::gui

Q_DECLARE_METATYPE(hl::gui::OptionItem)
Q_DECLARE_METATYPE(hl::gui::ObjectItem)
Q_DECLARE_METATYPE(hl::date::Date)
Q_DECLARE_METATYPE(hl::date::TimeDuration)
Q_DECLARE_METATYPE(hl::gui::TimeItem)
Q_DECLARE_METATYPE(hl::gui::WorkDateItem)
Q_DECLARE_METATYPE(hl::gui::WorkTimeDurationItem)
Q_DECLARE_METATYPE(hl::gui::HierarchyItem)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(boost::posix_time::ptime)
Q_DECLARE_METATYPE(boost::posix_time::time_duration)
Q_DECLARE_METATYPE(hl::gui::NumberItem)
Q_DECLARE_METATYPE(hl::gui::SymbolItem)
Q_DECLARE_METATYPE(hl::gui::MultiOptionItem)
