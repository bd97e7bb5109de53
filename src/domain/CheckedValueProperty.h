#pragma once

// Properties whose owner's setter decides whether anything changes: the
// setter records the change itself (NotifyChange) when it stores something,
// and may correct or ignore the value it is given. The change log line, the
// owner's reconnection and the changed signal follow only when the value as
// read afterwards differs from the value before, so a set that the setter
// turns into nothing leaves no trace.

#include "serialization/StaticProperty.h"

#include <any>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <ostream>

namespace hl::domain {

// Getter, when given, is the owner's const member that computes the value
// as read (the effective value) from the stored one; the set is compared
// with that value, and storing and restoring work on the stored one.
template <class T, serialization::PropertyName Name, auto Setter, class Editable = serialization::DefaultEditable,
    auto Getter = nullptr>
class CheckedValueProperty
    : public serialization::StaticValueProperty<T, Name, serialization::DefaultGet, serialization::CustomSet<Setter>,
          Editable> {
    using Base = serialization::StaticValueProperty<T, Name, serialization::DefaultGet,
        serialization::CustomSet<Setter>, Editable>;

public:
    using Base::Base;

    std::any GetValue() const override { return this->ToGeneric(Read()); }

    // The value as read through the property.
    T Read() const
    {
        if constexpr (std::is_same_v<decltype(Getter), std::nullptr_t>) {
            return this->GetValueRef();
        } else {
            return this->CallGetter(serialization::CustomGet<Getter> {});
        }
    }

    bool SetValueImpl(const T& value) override
    {
        const T before = Read();
        if (before == value) {
            return true;
        }
        const T storedBefore = this->GetValueRef();
        this->CallSetter(serialization::CustomSet<Setter> {}, value);
        if (this->GetValueRef() == storedBefore && Read() == before) {
            return true;
        }
        this->FinishChange({[](std::ostream& stream, const void* property) {
                                static_cast<const CheckedValueProperty*>(property)->PrintChangedValue(stream);
                            },
            this});
        return true;
    }

protected:
    virtual void PrintChangedValue(std::ostream& stream) const
    {
        this->Print(stream, this->GetValueRef());
    }
};

// The same for a value computed by the owner's getter and written through
// its setter, with nothing stored in the property.
template <class T, serialization::PropertyName Name, auto Getter, auto Setter,
    class Editable = serialization::DefaultEditable>
class CheckedProxyProperty : public serialization::StaticProxyProperty<T, Name, serialization::CustomGet<Getter>,
                                 serialization::CustomSet<Setter>, Editable> {
    using Base = serialization::StaticProxyProperty<T, Name, serialization::CustomGet<Getter>,
        serialization::CustomSet<Setter>, Editable>;

public:
    using Base::Base;

    bool SetValueImpl(const T& value) override
    {
        const T before = this->GetValueRef();
        if (before == value) {
            return true;
        }
        this->CallSetter(serialization::CustomSet<Setter> {}, value);
        const T after = this->GetValueRef();
        if (after == before) {
            return true;
        }
        this->FinishChange(this->PrinterOf(after));
        return true;
    }
};

} // namespace hl::domain
