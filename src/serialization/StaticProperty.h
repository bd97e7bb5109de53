#pragma once

// Static properties: typed members of a state object, named at compile time,
// that register with their owner when constructed and live exactly as long
// as it does.
//
//   StaticValueProperty<double, "width"> m_width{this, 1.0};
//   StaticValueProperty<int, "count", DefaultGet, CustomSet<&Box::SetCount>> m_count{this, 0};
//   StaticReadProxyProperty<double, "area", CustomGet<&Box::GetArea>> m_area{this};
//
// A custom setter checks the value, may throw, and stores it; for a value
// property it stores it with SetValueDirect. The class of a pointee must be
// complete where a pointer property is declared.

#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectPrinter.h"
#include "serialization/Property.h"
#include "serialization/StateObject.h"
#include "utils/EnumNames.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace hl::serialization {

// A property name as a template argument: StaticValueProperty<int, "count">.
template <std::size_t N>
struct PropertyName {
    constexpr PropertyName(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            m_text[i] = text[i];
        }
    }

    constexpr bool IsValidFieldId() const
    {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (m_text[i] == '[' || m_text[i] == ']') {
                return false;
            }
        }
        return true;
    }

    // The project file writes ':' in a field's element name as '_', so a
    // stored value under such a name would come back under another one.
    constexpr bool IsStorableName() const
    {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (m_text[i] == ':') {
                return false;
            }
        }
        return IsValidFieldId();
    }

    // Public: a template argument must be a structural type.
    char m_text[N];
};

// Get policies: read the stored member, or call the owner's const getter.
struct DefaultGet {
};
template <auto Getter>
struct CustomGet {
};

// Set policies: assign the stored member, call the owner's setter, or refuse
// every value (read-only).
struct DefaultSet {
};
template <auto Setter>
struct CustomSet {
};
struct EmptySet {
};

// Editable policies: editable unless read-only, or ask the owner.
struct DefaultEditable {
};
template <auto IsEditable>
struct CustomEditable {
};

namespace detail {

template <class M>
struct MemberOwner;
template <class C, class R>
struct MemberOwner<R (C::*)() const> {
    using Type = C;
};
template <class C, class R>
struct MemberOwner<R (C::*)() const noexcept> {
    using Type = C;
};
template <class C, class R, class A>
struct MemberOwner<R (C::*)(A)> {
    using Type = C;
};
template <class C, class R, class A>
struct MemberOwner<R (C::*)(A) noexcept> {
    using Type = C;
};

template <class T>
constexpr bool IsObjectPointer()
{
    if constexpr (std::is_pointer_v<T>) {
        return std::is_base_of_v<StateObject, std::remove_cv_t<std::remove_pointer_t<T>>>;
    } else {
        return false;
    }
}

// An enumeration that declares its name table (utils/EnumNames.h).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames(E {}); };

// Object pointers are handed out as StateObject*, whatever the declared
// type; enumerations as the 32-bit number of their value, the form editors
// and stored files use.
template <class T>
std::any ToAny(const T& value)
{
    if constexpr (IsObjectPointer<T>()) {
        return std::any(static_cast<StateObject*>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(value)));
    } else if constexpr (std::is_enum_v<T>) {
        return std::any(static_cast<std::int32_t>(value));
    } else {
        return std::any(value);
    }
}

// What a generic value names in one of the forms ToAny hands out beyond a
// T: an enumerator's number (an enumeration without a name table takes
// none), or a state object of the pointer's class, or null.
template <class T>
struct GenericForm {
    bool given = false;    // the value came in such a form
    bool accepted = false; // and names a value of T
    T value {};
};

template <class T>
GenericForm<T> FromGenericForm(const std::any& value)
{
    if constexpr (std::is_enum_v<T>) {
        if (const auto* number = std::any_cast<std::int32_t>(&value)) {
            if constexpr (NamedEnum<T>) {
                const auto converted = static_cast<T>(*number);
                if (!utils::GetEnumName(converted).empty()) {
                    return {true, true, converted};
                }
            }
            return {true, false};
        }
    } else if constexpr (IsObjectPointer<T>()) {
        if (const auto* object = std::any_cast<StateObject*>(&value)) {
            if (*object == nullptr) {
                return {true, true, nullptr};
            }
            // A reference read back through the generic interface comes as
            // its base; it is taken when the object is of the property's class.
            if (const T typed = dynamic_cast<T>(*object)) {
                return {true, true, typed};
            }
            return {true, false};
        }
    }
    return {};
}

// Enumerations print their enumerator's name, a value without one its number.
template <class T>
void PrintValue(std::ostream& stream, const T& value)
{
    if constexpr (NamedEnum<T>) {
        const std::string_view name = utils::GetEnumName(value);
        if (name.empty()) {
            stream << static_cast<std::int64_t>(value);
        } else {
            stream << name;
        }
    } else if constexpr (std::is_enum_v<T>) {
        stream << static_cast<std::int64_t>(value);
    } else {
        ObjectPrinter printer(stream);
        printer.PrintValue(value, 0, "", 0);
    }
}

} // namespace detail

// The slots every static property answers from its parameters.
template <class T, PropertyName Name, class Get, class Set, class Editable>
class StaticProperty : public Property {
    static_assert(Name.IsStorableName(), "a property name must not contain '[', ']' or ':'");

public:
    explicit StaticProperty(StateObject* owner)
        : Property(owner)
    {
        owner->AddStaticProperty(*this, Name.m_text);
    }

    const char* GetName() const override { return Name.m_text; }

    // Takes a T, an engaged std::optional<T>, or the form GetValue hands out:
    // an enumerator's number, a state object of the pointer's class (or
    // null). Anything else is refused.
    bool SetValue(const std::any& value) override
    {
        if (const auto form = detail::FromGenericForm<T>(value); form.given) {
            return form.accepted && SetValueImpl(form.value);
        }
        if (const auto* optional = std::any_cast<std::optional<T>>(&value)) {
            return optional->has_value() && SetValueImpl(**optional);
        }
        if (const T* typed = std::any_cast<T>(&value)) {
            return SetValueImpl(T(*typed));
        }
        return false;
    }

    const std::type_info& GetType() const override { return typeid(T); }

    boost::uuids::uuid GetClassId() const override
    {
        if constexpr (detail::IsObjectPointer<T>()) {
            return ObjectFactory::GetInstance().template GetClassIdOf<std::remove_pointer_t<T>>();
        } else {
            return {};
        }
    }

    bool IsEnum() const override { return std::is_enum_v<T>; }

    bool IsEditable() const override
    {
        if constexpr (IsReadOnlyKind) {
            return false;
        } else if constexpr (std::is_same_v<Editable, DefaultEditable>) {
            return true;
        } else {
            return IsEditableByOwner(Editable {});
        }
    }

    bool IsReadOnly() const override { return IsReadOnlyKind; }
    bool IsDynamic() const override { return false; }

    // The typed set; false for read-only kinds.
    virtual bool SetValueImpl(const T& value) = 0;

protected:
    static constexpr bool IsReadOnlyKind = std::is_same_v<Set, EmptySet>;

    template <auto Setter>
    void CallSetter(CustomSet<Setter>, const T& value) const
    {
        using Owner = typename detail::MemberOwner<decltype(Setter)>::Type;
        (static_cast<Owner*>(GetOwner())->*Setter)(value);
    }

    template <auto Getter>
    decltype(auto) CallGetter(CustomGet<Getter>) const
    {
        using Owner = typename detail::MemberOwner<decltype(Getter)>::Type;
        return (static_cast<const Owner*>(GetOwner())->*Getter)();
    }

private:
    template <auto Function>
    bool IsEditableByOwner(CustomEditable<Function>) const
    {
        using Owner = typename detail::MemberOwner<decltype(Function)>::Type;
        return (static_cast<const Owner*>(GetOwner())->*Function)();
    }
};

// A property that keeps its value as a member.
template <class T, PropertyName Name, class Get = DefaultGet, class Set = DefaultSet,
    class Editable = DefaultEditable, class Ref = const T&>
class StaticValueProperty : public StaticProperty<T, Name, Get, Set, Editable> {
    using Base = StaticProperty<T, Name, Get, Set, Editable>;

public:
    explicit StaticValueProperty(StateObject* owner, const T& initialValue = T {})
        : Base(owner)
        , m_value(initialValue)
    {
    }

    void Store(Memento& memento) override { memento.Set(Name.m_text, m_value); }

    bool Restore(Memento& memento, const std::string& fieldId) override
    {
        return memento.Get(fieldId.empty() ? std::string(Name.m_text) : fieldId, m_value);
    }

    void Clear(Memento&) override { m_value = T {}; }

    std::any GetValue() const override { return detail::ToAny(m_value); }

    bool SetValueImpl(const T& value) override
    {
        if constexpr (Base::IsReadOnlyKind) {
            return false;
        } else {
            if (m_value == value) {
                return true;
            }
            this->NotifyOwnerChange();
            if constexpr (std::is_same_v<Set, DefaultSet>) {
                m_value = value;
            } else {
                this->CallSetter(Set {}, value);
            }
            this->FinishChange([this](std::ostream& stream) { detail::PrintValue(stream, m_value); });
            return true;
        }
    }

    Ref GetValueRef() const { return m_value; }

    // Stores the value without any notification: for the owner's custom
    // setter, after NotifyChange has let the change through.
    void SetValueDirect(const T& value) { m_value = value; }

private:
    T m_value;
};

// A value property that only its owner changes (directly, with SetValueDirect).
template <class T, PropertyName Name, class Get = DefaultGet, class Ref = const T&>
class StaticReadValueProperty : public StaticValueProperty<T, Name, Get, EmptySet, DefaultEditable, Ref> {
public:
    using StaticValueProperty<T, Name, Get, EmptySet, DefaultEditable, Ref>::StaticValueProperty;
};

// A property without storage: reads through the owner's getter and writes
// through its setter. Mementos skip it.
template <class T, PropertyName Name, class Get, class Set = EmptySet, class Editable = DefaultEditable>
class StaticProxyProperty : public StaticProperty<T, Name, Get, Set, Editable> {
    using Base = StaticProperty<T, Name, Get, Set, Editable>;

public:
    explicit StaticProxyProperty(StateObject* owner)
        : Base(owner)
    {
    }

    void Store(Memento&) override {}
    bool Restore(Memento&, const std::string&) override { return false; }
    void Clear(Memento&) override {}

    std::any GetValue() const override { return detail::ToAny<T>(GetValueRef()); }

    bool SetValueImpl(const T& value) override
    {
        if constexpr (Base::IsReadOnlyKind) {
            return false;
        } else {
            if (GetValueRef() == value) {
                return true;
            }
            this->NotifyOwnerChange();
            this->CallSetter(Set {}, value);
            this->FinishChange([this](std::ostream& stream) { detail::PrintValue<T>(stream, GetValueRef()); });
            return true;
        }
    }

    T GetValueRef() const { return this->CallGetter(Get {}); }
};

template <class T, PropertyName Name, class Get>
class StaticReadProxyProperty : public StaticProxyProperty<T, Name, Get, EmptySet, DefaultEditable> {
public:
    using StaticProxyProperty<T, Name, Get, EmptySet, DefaultEditable>::StaticProxyProperty;
};

} // namespace hl::serialization
