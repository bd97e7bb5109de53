#pragma once

// What the property registry keeps per property name: the display name and
// category a user reads, the place in the display order, and the functions
// that show collection values as texts or option choices and read them back.

#include "date/Date.h"
#include "gui/framework/ValueTypes.h"

#include <QString>
#include <QStringList>

#include <any>
#include <cstdint>
#include <functional>

namespace hl::serialization {
class StateObject;
} // namespace hl::serialization

namespace hl::gui {

// The groups of the property editor, shown in value order. INVALID stands
// for no category, MAX for the number of real ones. PropertyManager::Category
// names it with its enumerators.
enum class PropertyCategory : std::int32_t {
    INVALID = -1,
    GENERAL = 0,
    LOCATION = 1,
    QUANTITY = 2,
    SCHEDULE = 3,
    RESOURCES = 4,
    ACTUALS = 5,
    BASELINE = 6,
    FLOAT = 7,
    ATTRIBUTES = 8,
    CUSTOM = 9,
    PRESENTATION = 10,
    FONT = 11,
    MASS_HAUL_VIEW = 12,
    GANTT_VIEW = 13,
    TIME_LOCATION_VIEW = 14,
    MASS_CURVE_VIEW = 15,
    MAP_VIEW = 16,
    HAUL_CALCULATION = 17,
    ADVANCED = 18,
    MAX = 19,
};

struct PropertyData {
    // Whether a date is one end of a range whose other end partnerDate gives.
    enum DateRole : std::int32_t {
        NONE = 0,
        RANGE_START = 1,
        RANGE_FINISH = 2,
    };

    // How the value is shown and edited.
    enum DisplayKind : std::int32_t {
        DEFAULT = 0,
        PERCENTAGE = 1,
        EXACT = 2,
        FONT_FAMILY = 3,
        DATE_TIME = 4,
        SYMBOL = 5,
    };

    using ToStringList = std::function<QStringList(const serialization::StateObject* owner, const std::any& value)>;
    using FromStringList = std::function<void(serialization::StateObject& owner, const QStringList& texts)>;
    using PartnerDate = std::function<date::Date(const serialization::StateObject& owner)>;
    using MakeOptionTexts = std::function<OptionMap(const serialization::StateObject* owner, const std::any& value)>;
    using ToMultiOption =
        std::function<MultiOptionItem(const serialization::StateObject* owner, const std::any& value)>;
    using FromMultiOption = std::function<void(serialization::StateObject& owner, const MultiOptionItem& item)>;

    QString displayName;
    PropertyCategory category = PropertyCategory::INVALID;
    // A converter to texts or options without its inverse makes the
    // property read-only in the editor.
    ToStringList toStringList;
    FromStringList fromStringList;
    // Texts of single values, laid over those of the value's enumeration.
    OptionMap optionTexts;
    DateRole dateRole = NONE;
    DisplayKind displayKind = DEFAULT;
    PartnerDate partnerDate;
    // Option texts that depend on the open project or the unit table.
    MakeOptionTexts makeOptionTexts;
    ToMultiOption toMultiOption;
    FromMultiOption fromMultiOption;
    // The number of properties registered before this one.
    std::int32_t order = -1;
};

} // namespace hl::gui
