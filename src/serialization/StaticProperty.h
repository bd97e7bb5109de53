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

// The field id of the static properties of that name, made once for all of
// them: every store and restore of such a property names its field by it.
template <PropertyName Name>
const std::string& StaticFieldId()
{
    static const std::string id(Name.m_text);
    return id;
}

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

// What a static property answers from its value type alone. The slots that
// depend only on T live here rather than in the named classes below, so that
// every property of one type shares them: a class declaring properties pays
// for each distinct type once, not once per property name.
template <class T>
class TypedProperty : public Property {
public:
    using Property::Property;

    // Takes a T, an engaged std::optional<T>, or the form GetValue hands out:
    // an enumerator's number, a state object of the pointer's class (or
    // null). Anything else is refused.
    bool SetValue(const std::any& value) override;
    const std::type_info& GetType() const override;
    boost::uuids::uuid GetClassId() const override;
    bool IsEnum() const override;
    bool IsDynamic() const override;

    // The typed set; false for read-only kinds.
    virtual bool SetValueImpl(const T& value) = 0;

    // A value in the form GetValue hands out, and as a change-log line
    // prints it.
    static std::any ToGeneric(const T& value);
    static void Print(std::ostream& stream, const T& value);
    // The value as FinishChange prints it; the value must outlive the call.
    static ValuePrinter PrinterOf(const T& value) { return {&PrintOpaque, &value}; }

private:
    static void PrintOpaque(std::ostream& stream, const void* value);
};

// A typed property that keeps its value as a member; stored and restored
// under the property's name.
template <class T, class Ref>
class StoredProperty : public TypedProperty<T> {
public:
    StoredProperty(StateObject* owner, const T& initialValue);

    void Store(Memento& memento) override;
    bool Restore(Memento& memento, const std::string& fieldId) override;
    void Clear(Memento& memento) override;
    std::any GetValue() const override;

    Ref GetValueRef() const { return m_value; }

    // Stores the value without any notification: for the owner's custom
    // setter, after NotifyChange has let the change through.
    void SetValueDirect(const T& value) { m_value = value; }

protected:
    // A set that assigns the member: records the change unless the value is
    // already the given one.
    bool AssignValue(const T& value);
    // The steps after a custom setter stored a new value.
    void FinishStoredChange();

private:
    T m_value;
};

// A typed property without storage: mementos skip it.
template <class T>
class UnstoredProperty : public TypedProperty<T> {
public:
    using TypedProperty<T>::TypedProperty;

    void Store(Memento& memento) override;
    bool Restore(Memento& memento, const std::string& fieldId) override;
    void Clear(Memento& memento) override;
};

// The members above are defined out of their classes and so are not inline:
// a header may declare `extern template class TypedProperty<X>;` (and the
// same for StoredProperty and UnstoredProperty) for a value type that one
// source instantiates explicitly, and its includers then compile none of
// it. Types without such a declaration are instantiated where they are used.

template <class T>
bool TypedProperty<T>::SetValue(const std::any& value)
{
    if (const auto form = FromGenericForm<T>(value); form.given) {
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

template <class T>
const std::type_info& TypedProperty<T>::GetType() const
{
    return typeid(T);
}

template <class T>
boost::uuids::uuid TypedProperty<T>::GetClassId() const
{
    if constexpr (IsObjectPointer<T>()) {
        return ObjectFactory::GetInstance().template GetClassIdOf<std::remove_pointer_t<T>>();
    } else {
        return {};
    }
}

template <class T>
bool TypedProperty<T>::IsEnum() const
{
    return std::is_enum_v<T>;
}

template <class T>
bool TypedProperty<T>::IsDynamic() const
{
    return false;
}

template <class T>
std::any TypedProperty<T>::ToGeneric(const T& value)
{
    return ToAny(value);
}

template <class T>
void TypedProperty<T>::Print(std::ostream& stream, const T& value)
{
    PrintValue(stream, value);
}

template <class T>
void TypedProperty<T>::PrintOpaque(std::ostream& stream, const void* value)
{
    PrintValue(stream, *static_cast<const T*>(value));
}

template <class T, class Ref>
StoredProperty<T, Ref>::StoredProperty(StateObject* owner, const T& initialValue)
    : TypedProperty<T>(owner)
    , m_value(initialValue)
{
}

template <class T, class Ref>
void StoredProperty<T, Ref>::Store(Memento& memento)
{
    memento.Set(this->GetFieldId(), m_value);
}

template <class T, class Ref>
bool StoredProperty<T, Ref>::Restore(Memento& memento, const std::string& fieldId)
{
    return memento.Get(fieldId.empty() ? this->GetFieldId() : fieldId, m_value);
}

template <class T, class Ref>
void StoredProperty<T, Ref>::Clear(Memento&)
{
    m_value = T {};
}

template <class T, class Ref>
std::any StoredProperty<T, Ref>::GetValue() const
{
    return ToAny(m_value);
}

template <class T, class Ref>
bool StoredProperty<T, Ref>::AssignValue(const T& value)
{
    if (m_value == value) {
        return true;
    }
    this->NotifyOwnerChange();
    m_value = value;
    FinishStoredChange();
    return true;
}

template <class T, class Ref>
void StoredProperty<T, Ref>::FinishStoredChange()
{
    this->FinishChange(this->PrinterOf(m_value));
}

template <class T>
void UnstoredProperty<T>::Store(Memento&)
{
}

template <class T>
bool UnstoredProperty<T>::Restore(Memento&, const std::string&)
{
    return false;
}

template <class T>
void UnstoredProperty<T>::Clear(Memento&)
{
}

} // namespace detail

// The slots every static property answers from its name and policies; the
// rest comes from Storage, which depends on the value type only.
template <class T, PropertyName Name, class Get, class Set, class Editable,
    class Storage = detail::TypedProperty<T>>
class StaticProperty : public Storage {
    static_assert(Name.IsStorableName(), "a property name must not contain '[', ']' or ':'");
    static constexpr std::size_t NameLength = std::char_traits<char>::length(Name.m_text);

public:
    template <class... StorageArgs>
    explicit StaticProperty(StateObject* owner, const StorageArgs&... storageArgs)
        : Storage(owner, storageArgs...)
    {
        // The name was checked above; every object made at an open lists
        // all its properties.
        owner->AddCheckedStaticProperty(*this, std::string_view(Name.m_text, NameLength));
    }

    const char* GetName() const override { return Name.m_text; }
    const std::string& GetFieldId() const override { return StaticFieldId<Name>(); }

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

protected:
    static constexpr bool IsReadOnlyKind = std::is_same_v<Set, EmptySet>;

    template <auto Setter>
    void CallSetter(CustomSet<Setter>, const T& value) const
    {
        using Owner = typename detail::MemberOwner<decltype(Setter)>::Type;
        (static_cast<Owner*>(this->GetOwner())->*Setter)(value);
    }

    template <auto Getter>
    decltype(auto) CallGetter(CustomGet<Getter>) const
    {
        using Owner = typename detail::MemberOwner<decltype(Getter)>::Type;
        return (static_cast<const Owner*>(this->GetOwner())->*Getter)();
    }

private:
    template <auto Function>
    bool IsEditableByOwner(CustomEditable<Function>) const
    {
        using Owner = typename detail::MemberOwner<decltype(Function)>::Type;
        return (static_cast<const Owner*>(this->GetOwner())->*Function)();
    }
};

// A property that keeps its value as a member.
template <class T, PropertyName Name, class Get = DefaultGet, class Set = DefaultSet,
    class Editable = DefaultEditable, class Ref = const T&>
class StaticValueProperty : public StaticProperty<T, Name, Get, Set, Editable, detail::StoredProperty<T, Ref>> {
    using Base = StaticProperty<T, Name, Get, Set, Editable, detail::StoredProperty<T, Ref>>;

public:
    explicit StaticValueProperty(StateObject* owner, const T& initialValue = T {})
        : Base(owner, initialValue)
    {
    }

    bool SetValueImpl(const T& value) override
    {
        if constexpr (Base::IsReadOnlyKind) {
            return false;
        } else if constexpr (std::is_same_v<Set, DefaultSet>) {
            return this->AssignValue(value);
        } else {
            if (this->GetValueRef() == value) {
                return true;
            }
            this->NotifyOwnerChange();
            this->CallSetter(Set {}, value);
            this->FinishStoredChange();
            return true;
        }
    }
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
class StaticProxyProperty : public StaticProperty<T, Name, Get, Set, Editable, detail::UnstoredProperty<T>> {
    using Base = StaticProperty<T, Name, Get, Set, Editable, detail::UnstoredProperty<T>>;

public:
    explicit StaticProxyProperty(StateObject* owner)
        : Base(owner)
    {
    }

    std::any GetValue() const override { return this->ToGeneric(GetValueRef()); }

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
            // Read back only when the change is logged.
            this->FinishChange({[](std::ostream& stream, const void* property) {
                                    Base::Print(stream, static_cast<const StaticProxyProperty*>(property)->GetValueRef());
                                },
                this});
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

// The shared code of the static properties of one value type, instantiated
// once: a header says `HL_PROPERTY_TYPE(extern, T);` (or
// `HL_TYPED_PROPERTY(extern, T);` when no property keeps T as a member, as
// for proxies), and one source says the same without `extern`. Includers
// then compile none of it; a type without such a declaration is compiled
// where it is used.
#define HL_TYPED_PROPERTY(prefix, ...) prefix template class hl::serialization::detail::TypedProperty<__VA_ARGS__>
#define HL_PROPERTY_TYPE(prefix, ...)                                                                               \
    HL_TYPED_PROPERTY(prefix, __VA_ARGS__);                                                                        \
    prefix template class hl::serialization::detail::StoredProperty<__VA_ARGS__, __VA_ARGS__ const&>

HL_PROPERTY_TYPE(extern, bool);
HL_PROPERTY_TYPE(extern, int);
HL_PROPERTY_TYPE(extern, double);
HL_PROPERTY_TYPE(extern, std::string);
