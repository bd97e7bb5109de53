#pragma once

// Property kinds of the domain beyond the framework's own.

#include "serialization/StaticProperty.h"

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
        return this->ToGeneric(this->CallGetter(serialization::CustomGet<Getter> {}));
    }
};

// A value that roll-ups of other objects change: a read through the property
// itself sees the roll-ups that open transactions gathered, as the typed
// getters and reads by name do.
template <class Base>
class RolledUpProperty : public Base {
public:
    using Base::Base;

    std::any GetValue() const override
    {
        this->GetOwner()->PrepareValueRead();
        return Base::GetValue();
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

// The framework's properties take an enumerator's number and a state object
// of the pointer's class through the generic interface themselves; these
// names only mark such properties where they are declared.
template <class Base>
using EnumNumberProperty = Base;
template <class Base>
using ObjectReferenceProperty = Base;

} // namespace hl::domain
