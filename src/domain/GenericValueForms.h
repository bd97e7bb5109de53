#pragma once

// The forms beside T itself in which the generic property interface hands
// values over: an enumeration as the int of one of its enumerators, an object
// pointer as the state object a getter hands out (or null). Property kinds
// that take these forms read them here.

#include "serialization/StateObject.h"
#include "utils/EnumNames.h"

#include <any>
#include <optional>
#include <type_traits>

namespace hl::domain {

template <class T>
struct GenericValueForm {
    bool given = false;       // the value came in this form
    std::optional<T> value;   // what it names; empty when the form is refused
};

// An int naming one of E's enumerators; any other number is refused.
template <class E>
GenericValueForm<E> FromEnumNumber(const std::any& value)
{
    static_assert(std::is_enum_v<E>);
    const int* number = std::any_cast<int>(&value);
    if (number == nullptr) {
        return {};
    }
    const E converted = static_cast<E>(*number);
    if (utils::GetEnumName(converted).empty()) {
        return {true, std::nullopt};
    }
    return {true, converted};
}

// A state object of the pointer's class, or null; an object of another
// class is refused.
template <class T>
GenericValueForm<T> FromStateObject(const std::any& value)
{
    static_assert(std::is_pointer_v<T>);
    const auto* object = std::any_cast<serialization::StateObject*>(&value);
    if (object == nullptr) {
        return {};
    }
    if (*object == nullptr) {
        return {true, T(nullptr)};
    }
    const T typed = dynamic_cast<T>(*object);
    if (typed == nullptr) {
        return {true, std::nullopt};
    }
    return {true, typed};
}

} // namespace hl::domain
