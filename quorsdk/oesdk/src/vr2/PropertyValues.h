#pragma once

// The typed values through which a site record shows itself to a generic
// property editor: ranged scalars, choices among keyed options, named
// properties and lists of them. All are plain values, copied deeply and
// compared by content.

#include "vr2/OptionList.h"

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

template <class T>
struct jov_scalar_value
{
    T value{};
    T minimum{};   // minimum and maximum both 0: no range
    T maximum{};

    jov_scalar_value() = default;
    jov_scalar_value(T v, T low, T high) : value(v), minimum(low), maximum(high) {}

    friend bool operator==(const jov_scalar_value&, const jov_scalar_value&) = default;
};

struct jov_option_string
{
    std::u16string value;
    OptionList options;

    jov_option_string() = default;
    // A value that is not among the keys of a non-empty option list becomes
    // the first option's key.
    jov_option_string(std::u16string value, OptionList options);

    // Position of the first option whose key is exactly `key` (the own value
    // when `key` is empty); -1 when there is none.
    std::int32_t IndexOf(std::u16string_view key) const;

    friend bool operator==(const jov_option_string&, const jov_option_string&) = default;
};

// How an editor presents a property's value.
enum PropertyKind : std::int32_t { KindPlain = 0, KindSwitch = 1, KindColour = 2, KindTimeOfDay = 3, KindDate = 4 };

struct jov_property
{
    boost::any key;     // display name, a choice, a pair of choices, or empty for a row
    boost::any value;
    std::int32_t kind = KindPlain;
    bool readOnly = false;
    bool visible = true;

    jov_property() = default;
    jov_property(boost::any key, boost::any value, std::int32_t kind, bool readOnly, bool visible)
        : key(std::move(key)), value(std::move(value)), kind(kind), readOnly(readOnly), visible(visible)
    {
    }
};

bool operator==(const jov_property& a, const jov_property& b);

struct jov_properties
{
    using TemplateMap = std::map<std::u16string, boost::any>;

    std::vector<jov_property> items;
    TemplateMap templates;   // under the empty key: the template of a new row or the choice of all records
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
    bool extraFlag1 = false;
    bool extraFlag2 = false;
    bool isRowList = false;  // carried with the list, not compared

    jov_properties() = default;
    jov_properties(TemplateMap templates, std::int32_t extra1, std::int32_t extra2, bool extraFlag1, bool extraFlag2)
        : templates(std::move(templates)), extra1(extra1), extra2(extra2), extraFlag1(extraFlag1),
          extraFlag2(extraFlag2)
    {
    }
};

bool operator==(const jov_properties& a, const jov_properties& b);

// Equality of two held values: same kind and equal content. Double scalars
// are equal unless one is less or greater than the other, so NaN equals any
// value; kinds that no property holds compare unequal.
bool PropertyValueEquals(const boost::any& a, const boost::any& b);

// The value of every item in order, read as one kind. An item holding another
// kind throws boost::bad_any_cast; the values before it have been appended.
void GetStringValues(const jov_properties& list, std::vector<std::u16string>& out);
void GetOptionValues(const jov_properties& list, std::vector<jov_option_string>& out);
void GetListValues(const jov_properties& list, std::vector<jov_properties>& out);

// A named property as record lists build them.
inline jov_property NamedProperty(std::u16string name, boost::any value, std::int32_t kind = KindPlain,
                                  bool readOnly = false)
{
    return jov_property(boost::any(std::move(name)), std::move(value), kind, readOnly, true);
}

// A nested group (fresh list with no templates) as the value of a named property.
inline jov_property GroupProperty(std::u16string name, jov_properties group)
{
    return NamedProperty(std::move(name), boost::any(std::move(group)));
}

} // namespace jov::cloud::vr2
