#pragma once

// Property kinds of the domain beyond the framework's own.

#include "domain/GenericValueForms.h"
#include "serialization/StaticProperty.h"
#include "utils/EnumNames.h"

#include <any>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace hl::domain {

// A stored value whose generic value is what the owner's getter computes
// from it (the effective value), while storing, restoring and the equality
// test of a set work on the stored value.
template <class T, serialization::PropertyName Name, auto Getter, class Set = serialization::DefaultSet,
    class Editable = serialization::DefaultEditable>
class GetterValueProperty
    : public serialization::StaticValueProperty<T, Name, serialization::CustomGet<Getter>, Set, Editable> {
    using Base = serialization::StaticValueProperty<T, Name, serialization::CustomGet<Getter>, Set, Editable>;

public:
    using Base::Base;

    std::any GetValue() const override
    {
        return serialization::detail::ToAny<T>(this->CallGetter(serialization::CustomGet<Getter> {}));
    }
};

// An enumeration of one byte, stored as a uint8 field.
template <class E, serialization::PropertyName Name, class Set = serialization::DefaultSet>
class ByteEnumProperty : public serialization::StaticValueProperty<E, Name, serialization::DefaultGet, Set> {
    static_assert(std::is_enum_v<E> && sizeof(E) == 1);
    using Base = serialization::StaticValueProperty<E, Name, serialization::DefaultGet, Set>;

public:
    using Base::Base;

    void Store(serialization::Memento& memento) override
    {
        memento.Set(Name.m_text, static_cast<std::uint8_t>(this->GetValueRef()));
    }
};

// A property of an enumeration that, through the generic interface, also
// takes the number of one of its enumerators (as editors and stored values
// hand enumerations over); any other number is refused.
template <class Base>
class EnumNumberProperty : public Base {
    using E = std::remove_cvref_t<decltype(std::declval<const Base&>().GetValueRef())>;
    static_assert(std::is_enum_v<E>);

public:
    using Base::Base;

    bool SetValue(const std::any& value) override
    {
        if (const auto form = FromEnumNumber<E>(value); form.given) {
            return form.value && this->SetValueImpl(*form.value);
        }
        return Base::SetValue(value);
    }
};

// A property of an object pointer that, through the generic interface, also
// takes the state object its getter hands out: null, or an object of the
// pointer's class; an object of another class is refused.
template <class Base>
class ObjectReferenceProperty : public Base {
    using T = std::remove_cvref_t<decltype(std::declval<const Base&>().GetValueRef())>;
    static_assert(std::is_pointer_v<T>);

public:
    using Base::Base;

    bool SetValue(const std::any& value) override
    {
        if (const auto form = FromStateObject<T>(value); form.given) {
            return form.value && this->SetValueImpl(*form.value);
        }
        return Base::SetValue(value);
    }
};

} // namespace hl::domain
