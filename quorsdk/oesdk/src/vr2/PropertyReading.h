#pragma once

// Reading an edited property list back by position: a missing item reads
// like an item of another kind, as a boost::bad_any_cast.

#include "vr2/PropertyValues.h"

#include <boost/any.hpp>

#include <cstddef>
#include <string>

namespace jov::cloud::vr2 {

class VrRdmBase;

inline jov_property& ListEntry(jov_properties& list, std::size_t position)
{
    if (position >= list.items.size())
        throw boost::bad_any_cast();
    return list.items[position];
}

template <class T>
const T& ListValue(const jov_properties& list, std::size_t position)
{
    if (position >= list.items.size())
        throw boost::bad_any_cast();
    return boost::any_cast<const T&>(list.items[position].value);
}

template <class T>
T& MutableListValue(jov_properties& list, std::size_t position)
{
    return boost::any_cast<T&>(ListEntry(list, position).value);
}

// The chosen key of an option string item.
inline const std::u16string& ListChoiceKey(const jov_properties& list, std::size_t position)
{
    return ListValue<jov_option_string>(list, position).value;
}

// Whether a record choice offers any record besides the empty choice. A
// choice built without a site offers none, and its value says nothing about
// the stored id.
inline bool OffersRecords(const jov_option_string& choice)
{
    for (const OptionPair& option : choice.options)
        if (!option.first.empty())
            return true;
    return false;
}

// Item 0 into the record's name; the required-value message for "Name" when
// it is empty.
std::u16string SetNameProperty(VrRdmBase& record, const jov_properties& list);

} // namespace jov::cloud::vr2
