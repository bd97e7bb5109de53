#pragma once

// The field-level reader and writer that a snapshot hands to one object's
// ManageState. A memento is bound to one stored object and one operation:
// store the object's state, restore it, validate it after a restore, or
// clear the object before it is destroyed.
//
// Reading is lenient: any stored number converts to the requested numeric
// type within range, and most targets also accept the value's text form.
// Writing is strict: each value type always gives the same field type.
//
// A composite value under id X is a container field X (size = element
// count, no bytes) plus one field per element, X[0], X[1], ...; composite
// elements nest the same way (X[2][0]). Types this header does not know can
// be made storable by declaring, in their own namespace or in this one,
//   void StoreCustomField(Memento&, const std::string& id, const T& value);
//   bool RestoreCustomField(const Memento&, const std::string& id, T& value);
// (MementoIntervals.h does so for the interval containers).

#include "serialization/Color.h"
#include "serialization/SnapshotField.h"
#include "serialization/UuidSort.h"
#include "utils/Exception.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <algorithm>
#include <any>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace hl::date {
class Date;
class TimeDuration;
} // namespace hl::date

namespace hl::geometry {
struct Point;
} // namespace hl::geometry

namespace hl::serialization {

class Memento;
class ObjectManager;
class Snapshot;
class SnapshotObject;
class StateObject;
class StoredFieldComparison;

// X[i]: the id of element i of the container field X.
std::string MakeIndexedFieldId(const std::string& id, std::uint64_t index);
// The same into a string kept over a walk of many elements, whose buffer
// each element's id then reuses.
void AssignIndexedFieldId(std::string& target, const std::string& id, std::uint64_t index);

// Same content type and equal content. Empty anys are equal to each other.
// Content types outside the stored scalar types and std::vector<std::any>
// fail "false".
bool AreEqual(const std::any& a, const std::any& b);

// Strict order by object id (the uuid's byte order), null first.
bool LessByObjectId(const StateObject* p, const StateObject* q);

namespace detail {

// The fixed-width type a number is stored as.
template <class T>
struct StoredNumber {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, long double>, "not a storable number");
    using type = std::conditional_t<std::is_same_v<T, bool>, bool,
        std::conditional_t<std::is_floating_point_v<T>, T,
            std::conditional_t<std::is_signed_v<T>,
                std::conditional_t<sizeof(T) == 1, std::int8_t,
                    std::conditional_t<sizeof(T) == 2, std::int16_t,
                        std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>>>,
                std::conditional_t<sizeof(T) == 1, std::uint8_t,
                    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                        std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>>>>;
};

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, long double>;

template <class T>
concept Enumeration = std::is_enum_v<T>;

// A pointer to a state object or to a subclass, const or not.
template <class P>
concept StateObjectPointer = std::is_pointer_v<P>
    && std::derived_from<std::remove_cv_t<std::remove_pointer_t<P>>, StateObject>;

template <class T>
struct IsPair : std::false_type {
};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {
};

template <class T>
struct IsUnorderedSet : std::false_type {
};
template <class T, class H, class E, class A>
struct IsUnorderedSet<std::unordered_set<T, H, E, A>> : std::true_type {
};

template <class T>
struct IsTuple : std::false_type {
};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {
};

// The order unordered containers are stored in: objects and uuids by id,
// texts byte-wise, pairs and tuples element by element, the rest by <.
template <class T>
bool KeyLess(const T& a, const T& b)
{
    if constexpr (StateObjectPointer<T>) {
        return LessByObjectId(a, b);
    } else if constexpr (IsPair<T>::value) {
        if (KeyLess(a.first, b.first)) {
            return true;
        }
        if (KeyLess(b.first, a.first)) {
            return false;
        }
        return KeyLess(a.second, b.second);
    } else if constexpr (IsTuple<T>::value) {
        return std::apply(
            [&b](const auto&... left) {
                return std::apply(
                    [&](const auto&... right) {
                        int result = 0; // -1 less, 1 greater, 0 undecided
                        ((result == 0 ? (result = KeyLess(left, right) ? -1 : (KeyLess(right, left) ? 1 : 0)) : 0),
                            ...);
                        return result < 0;
                    },
                    b);
            },
            a);
    } else {
        return a < b;
    }
}

// Makes the variant hold a value-initialised alternative of that index;
// an index not below the number of alternatives raises InvalidFieldFormat.
template <std::size_t N, class V>
void MakeVariant(std::size_t which, V& variant);

// The first alternative whose type is exactly the any's content type.
template <class V, std::size_t N = 0>
bool AnyToVariant(const std::any& value, V& variant)
{
    if constexpr (N == std::variant_size_v<V>) {
        return false;
    } else {
        using Alternative = std::variant_alternative_t<N, V>;
        if (const auto* content = std::any_cast<Alternative>(&value)) {
            variant.template emplace<N>(*content);
            return true;
        }
        return AnyToVariant<V, N + 1>(value, variant);
    }
}

[[noreturn]] void ThrowInvalidFieldFormat(const char* function);
// Logs what was found where a reference to another class was expected, then
// raises InvalidFieldFormat.
[[noreturn]] void ThrowWrongReferenceClass(
    const std::string& id, const StateObject& object, const std::type_info& expected);

} // namespace detail

class Memento {
public:
    // The numbers of the operations are fixed.
    enum Operation : std::int32_t {
        RESTORE = 0,
        STORE = 1,
        CLEAR = 2,
        VALIDATE = 3,
    };

    // Only snapshots make mementos.
    class AccessToken {
        AccessToken() = default;
        friend class Snapshot;
        friend struct MementoTestAccess; // unit tests of the field layouts
    };

    // The snapshot, the stored object and the object manager must outlive the
    // memento. The object manager resolves references; it may be null.
    Memento(AccessToken, Snapshot& snapshot, SnapshotObject& object, Operation operation,
        ObjectManager* objectManager);
    Memento(const Memento&) = delete;
    Memento& operator=(const Memento&) = delete;

    // STORE against a stored state of the object: fields equal to that
    // state's are only compared until one differs (StoredFieldComparison),
    // which must outlive the memento. The stored object then lacks the
    // fields matched, and nothing may read it before the store ends.
    void CompareWith(AccessToken, StoredFieldComparison& comparison) noexcept { m_comparison = &comparison; }
    // STORE of an object whose state before is stored with shared fields
    // (which must outlive the memento): a container of object references
    // is stored by its difference to the one stored there, each element
    // that stands where it stood taking the earlier field's id and bytes.
    void StoreAgainst(AccessToken, const SnapshotObject& previous) noexcept { m_previous = &previous; }

    // RESTORE over live objects whose state is stored as well: only the
    // properties named (by field id, elements under their container's id)
    // differ from the live values; the rest need not be read. The names must
    // outlive the memento.
    void RestoreOnly(AccessToken, const std::vector<std::string_view>& fieldIds) noexcept { m_restoreOnly = &fieldIds; }
    // RESTORE of a live object whose state as it is is stored too (live,
    // which must outlive the memento), in a restore that reaches every
    // object it changes by itself: a container of object references is
    // changed only where it differs from what the stored state names.
    void RestoreAgainst(AccessToken, const SnapshotObject& live) noexcept { m_live = &live; }
    // Whether the property stored under the id can keep its live value.
    bool IsUnchanged(const std::string& fieldId) const noexcept
    {
        return m_restoreOnly != nullptr
            && std::find(m_restoreOnly->begin(), m_restoreOnly->end(), std::string_view(fieldId)) == m_restoreOnly->end();
    }

    Operation GetOperation() const noexcept { return m_operation; }
    bool IsStoring() const noexcept { return m_operation == STORE; }
    // The class version that wrote the stored object.
    int GetVersion() const;
    const SnapshotObject& GetSnapshotObject() const noexcept { return m_object; }
    // The stored state the operation stores into or restores from.
    const Snapshot& GetSnapshot() const noexcept { return m_snapshot; }
    // RESTORE: the ids of the reference fields read so far that name an
    // object neither live nor stored (container elements as X[i]).
    const std::vector<std::string>& GetDanglingReferences() const noexcept { return m_danglingReferences; }

    // --- Typed access ----------------------------------------------------

    // RESTORE or VALIDATE only. False when the field is absent (the value is
    // then untouched).
    template <class T>
    bool Get(const std::string& id, T& value) const
    {
        CheckReading();
        return RestoreField(id, value);
    }

    // RESTORE or VALIDATE only; the field must exist (else "false").
    template <class T>
    T Get(const std::string& id) const
    {
        CheckReading();
        T value{};
        if (!RestoreField(id, value)) {
            FailMissing();
        }
        return value;
    }

    // STORE only.
    template <class T>
    void Set(const std::string& id, const T& value)
    {
        CheckStoring();
        StoreField(id, value);
    }

    // --- Scalar fields ---------------------------------------------------

    // Numbers (bool included) and enumerations (through int), from any
    // stored number or from a "string" field with the number's text, under
    // range checks. Anything else raises InvalidFieldFormat.
    template <class T>
        requires detail::Number<T> || detail::Enumeration<T>
    bool RestoreNumberField(const std::string& id, T& value) const
    {
        if constexpr (detail::Enumeration<T>) {
            int stored = 0;
            if (!RestoreStoredNumber(id, stored)) {
                return false;
            }
            value = static_cast<T>(stored);
        } else {
            typename detail::StoredNumber<T>::type stored{};
            if (!RestoreStoredNumber(id, stored)) {
                return false;
            }
            value = static_cast<T>(stored);
        }
        return true;
    }

    template <class T>
        requires detail::Number<T> || detail::Enumeration<T>
    bool RestoreField(const std::string& id, T& value) const
    {
        return RestoreNumberField(id, value);
    }

    bool RestoreField(const std::string& id, std::string& value) const;
    bool RestoreField(const std::string& id, std::vector<std::uint8_t>& value) const;
    bool RestoreField(const std::string& id, boost::uuids::uuid& value) const;
    bool RestoreField(const std::string& id, Color& value) const;
    bool RestoreField(const std::string& id, boost::posix_time::ptime& value) const;
    bool RestoreField(const std::string& id, boost::posix_time::time_duration& value) const;
    bool RestoreField(const std::string& id, std::any& value) const;
    // Through Get: a year before 2000 gives Date::Min, after 2099 Date::Max.
    bool RestoreField(const std::string& id, date::Date& value) const;
    bool RestoreField(const std::string& id, date::TimeDuration& value) const;
    bool RestoreField(const std::string& id, geometry::Point& value) const;

    // A reference to another object (MementoReference.cpp). RESTORE makes
    // the object live from this snapshot when needed and queues it for
    // restoring; VALIDATE only looks it up. The nil uuid gives null and true;
    // an id that cannot be resolved gives null and false.
    bool RestoreField(const std::string& id, StateObject*& value) const;

    // A reference to an object of a subclass. A stored reference to an object
    // of another class raises InvalidFieldFormat; it is never handed out as T.
    template <detail::StateObjectPointer P>
        requires(!std::is_same_v<P, StateObject*>)
    bool RestoreField(const std::string& id, P& value) const
    {
        using Target = std::remove_pointer_t<P>;
        StateObject* object = const_cast<StateObject*>(static_cast<const StateObject*>(value));
        const bool found = RestoreField(id, object);
        if (object == nullptr) {
            value = nullptr;
            return found;
        }
        auto* typed = dynamic_cast<Target*>(object);
        if (typed == nullptr) {
            detail::ThrowWrongReferenceClass(id, *object, typeid(Target));
        }
        value = typed;
        return found;
    }

    // --- Composite fields ------------------------------------------------

    template <class T, class A>
    bool RestoreField(const std::string& id, std::vector<T, A>& value) const
    {
        if constexpr (detail::StateObjectPointer<T>) {
            if (const auto found = RestoreReferenceDifference(id, value)) {
                return *found;
            }
        }
        return RestoreSequence(id, value, [&value](T&& element) { value.push_back(std::move(element)); });
    }

    template <class T, class A>
    bool RestoreField(const std::string& id, std::list<T, A>& value) const
    {
        if constexpr (detail::StateObjectPointer<T>) {
            if (const auto found = RestoreReferenceDifference(id, value)) {
                return *found;
            }
        }
        return RestoreSequence(id, value, [&value](T&& element) { value.push_back(std::move(element)); });
    }

    template <class T, class C, class A>
    bool RestoreField(const std::string& id, std::set<T, C, A>& value) const
    {
        return RestoreSequence(id, value, [&value](T&& element) { value.insert(std::move(element)); });
    }

    template <class T, class H, class E, class A>
    bool RestoreField(const std::string& id, std::unordered_set<T, H, E, A>& value) const
    {
        if constexpr (detail::StateObjectPointer<T>) {
            if (const auto found = RestoreReferenceDifference(id, value)) {
                return *found;
            }
        }
        return RestoreSequence(id, value, [&value](T&& element) { value.insert(std::move(element)); });
    }

    // The first stored entry of a key wins.
    template <class K, class V, class C, class A>
    bool RestoreField(const std::string& id, std::map<K, V, C, A>& value) const
    {
        return RestoreEntries<K, V>(id, value, [&value](std::pair<K, V>&& entry) { value.emplace(std::move(entry)); });
    }

    // Entries of equal keys keep their stored order.
    template <class K, class V, class C, class A>
    bool RestoreField(const std::string& id, std::multimap<K, V, C, A>& value) const
    {
        return RestoreEntries<K, V>(id, value, [&value](std::pair<K, V>&& entry) { value.insert(std::move(entry)); });
    }

    template <class K, class V, class H, class E, class A>
    bool RestoreField(const std::string& id, std::unordered_map<K, V, H, E, A>& value) const
    {
        return RestoreEntries<K, V>(id, value, [&value](std::pair<K, V>&& entry) { value.emplace(std::move(entry)); });
    }

    // Pairs and tuples: more stored elements than the value has raise
    // InvalidFieldFormat; a missing element keeps its value.
    template <class A, class B>
    bool RestoreField(const std::string& id, std::pair<A, B>& value) const
    {
        return RestoreTuple(id, std::tie(value.first, value.second));
    }

    template <class... T>
    bool RestoreField(const std::string& id, std::tuple<T...>& value) const
    {
        return std::apply([&](auto&... elements) { return RestoreTuple(id, std::tie(elements...)); }, value);
    }

    // Several values under one field id: RestoreField(id, std::tie(a, b)).
    template <class... T>
    bool RestoreField(const std::string& id, std::tuple<T&...>&& value) const
    {
        return RestoreTuple(id, value);
    }

    // Slots at and above the stored count are untouched.
    template <class T, std::size_t N>
    bool RestoreField(const std::string& id, std::array<T, N>& value) const
    {
        const auto count = GetContainerSize(id);
        if (!count) {
            return false;
        }
        const std::size_t slots = static_cast<std::size_t>(std::min<std::uint64_t>(*count, N));
        for (std::size_t i = 0; i < slots; ++i) {
            T slot{};
            if (RestoreField(MakeIndexedFieldId(id, i), slot)) {
                value[i] = std::move(slot);
            }
        }
        return true;
    }

    // A null field resets the optional.
    template <class T>
    bool RestoreField(const std::string& id, std::optional<T>& value) const
    {
        const auto presence = GetPresence(id);
        if (presence == Presence::Absent) {
            return false;
        }
        if (presence == Presence::Null) {
            value.reset();
            return true;
        }
        T content{};
        if (!RestoreField(id, content)) {
            return false;
        }
        value = std::move(content);
        return true;
    }

    // Container of 2: the alternative index, then the value; an empty value
    // may come without the value. A plain scalar field is accepted where its
    // type is exactly one of the alternatives.
    template <class... T>
    bool RestoreField(const std::string& id, std::variant<T...>& value) const
    {
        using Variant = std::variant<T...>;
        const auto count = GetContainerSize(id);
        if (!count) {
            return false;
        }
        try {
            if (*count != 2 && *count != 1) {
                detail::ThrowInvalidFieldFormat(__func__);
            }
            int which = 0;
            if (!RestoreNumberField(MakeIndexedFieldId(id, 0), which) || which < 0) {
                detail::ThrowInvalidFieldFormat(__func__);
            }
            Variant variant;
            detail::MakeVariant<0>(static_cast<std::size_t>(which), variant);
            HL_ASSERT(variant.index() == static_cast<std::size_t>(which));
            const bool found = std::visit(
                [this, &id, &count](auto& alternative) {
                    const std::string contentId = MakeIndexedFieldId(id, 1);
                    if constexpr (std::is_same_v<std::decay_t<decltype(alternative)>, std::monostate>) {
                        // Some writers leave the content of an empty value out.
                        if (*count == 1 || GetPresence(contentId) == Presence::Absent) {
                            return true;
                        }
                    }
                    return *count == 2 && RestoreField(contentId, alternative);
                },
                variant);
            if (!found) {
                detail::ThrowInvalidFieldFormat(__func__);
            }
            value = std::move(variant);
        } catch (const std::exception& error) {
            if (!IsInvalidFieldFormat(error)) {
                throw;
            }
            std::any plain;
            Variant converted;
            if (!RestoreField(id, plain) || !detail::AnyToVariant(plain, converted)) {
                throw;
            }
            value = std::move(converted);
        }
        return true;
    }

    // Stored as a "bool" false; restoring only checks that the field reads as a bool.
    bool RestoreField(const std::string& id, std::monostate& value) const;

    // Anything else: a RestoreCustomField found by argument-dependent lookup.
    template <class T>
    bool RestoreField(const std::string& id, T& value) const
    {
        return RestoreCustomField(*this, id, value);
    }

    // Empty when the field is absent; a container's element count; any other
    // field read as an unsigned number, or 0 when it is none.
    std::optional<std::uint64_t> GetContainerSize(const std::string& id) const;

    // --- Storing -----------------------------------------------------------

    // A null field.
    void StoreField(const std::string& id);

    template <class T>
        requires detail::Number<T> || detail::Enumeration<T>
    void StoreField(const std::string& id, const T& value)
    {
        if constexpr (detail::Enumeration<T>) {
            StoreStoredNumber(id, static_cast<std::int32_t>(value));
        } else {
            StoreStoredNumber(id, static_cast<typename detail::StoredNumber<T>::type>(value));
        }
    }

    void StoreField(const std::string& id, const std::string& value);
    void StoreField(const std::string& id, const std::vector<std::uint8_t>& value);
    void StoreField(const std::string& id, const boost::uuids::uuid& value);
    void StoreField(const std::string& id, const Color& value);
    void StoreField(const std::string& id, const boost::posix_time::ptime& value);
    void StoreField(const std::string& id, const boost::posix_time::time_duration& value);
    // By content; a content type outside the stored scalar types and
    // std::vector<std::any> fails "false".
    void StoreField(const std::string& id, const std::any& value);
    // Through Set, so STORE only.
    void StoreField(const std::string& id, const date::Date& value);
    void StoreField(const std::string& id, const date::TimeDuration& value);
    void StoreField(const std::string& id, const geometry::Point& value);
    void StoreField(const std::string& id, const std::monostate& value);

    // The object id as a "uuid" field, the nil uuid for null.
    template <detail::StateObjectPointer P>
    void StoreField(const std::string& id, const P& value)
    {
        StoreReference(id, static_cast<const StateObject*>(value));
    }

    template <class T, class A>
    void StoreField(const std::string& id, const std::vector<T, A>& value)
    {
        StoreSequence(id, value);
    }

    template <class T, class A>
    void StoreField(const std::string& id, const std::list<T, A>& value)
    {
        StoreSequence(id, value);
    }

    template <class T, class C, class A>
    void StoreField(const std::string& id, const std::set<T, C, A>& value)
    {
        StoreSequence(id, value);
    }

    template <class K, class V, class C, class A>
    void StoreField(const std::string& id, const std::map<K, V, C, A>& value)
    {
        StoreSequence(id, value);
    }

    template <class K, class V, class C, class A>
    void StoreField(const std::string& id, const std::multimap<K, V, C, A>& value)
    {
        StoreSequence(id, value);
    }

    // Sorted by key first, so the stored order never depends on hashing.
    template <class T, class H, class E, class A>
    void StoreField(const std::string& id, const std::unordered_set<T, H, E, A>& value)
    {
        StoreSorted(id, value, [](const T& element) -> const T& { return element; });
    }

    template <class K, class V, class H, class E, class A>
    void StoreField(const std::string& id, const std::unordered_map<K, V, H, E, A>& value)
    {
        StoreSorted(id, value, [](const std::pair<const K, V>& entry) -> const K& { return entry.first; });
    }

    template <class A, class B>
    void StoreField(const std::string& id, const std::pair<A, B>& value)
    {
        StoreContainer(id, 2);
        StoreField(MakeIndexedFieldId(id, 0), value.first);
        StoreField(MakeIndexedFieldId(id, 1), value.second);
    }

    template <class... T>
    void StoreField(const std::string& id, const std::tuple<T...>& value)
    {
        StoreContainer(id, sizeof...(T));
        std::size_t index = 0;
        std::apply([&](const auto&... elements) { (StoreField(MakeIndexedFieldId(id, index++), elements), ...); },
            value);
    }

    template <class T, std::size_t N>
    void StoreField(const std::string& id, const std::array<T, N>& value)
    {
        StoreSequence(id, value);
    }

    template <class T>
    void StoreField(const std::string& id, const std::optional<T>& value)
    {
        if (value) {
            StoreField(id, *value);
        } else {
            StoreField(id);
        }
    }

    template <class... T>
    void StoreField(const std::string& id, const std::variant<T...>& value)
    {
        StoreContainer(id, 2);
        StoreField(MakeIndexedFieldId(id, 0), static_cast<std::uint64_t>(value.index()));
        std::visit([this, &id](const auto& alternative) { StoreField(MakeIndexedFieldId(id, 1), alternative); },
            value);
    }

    // Texts given as literals or views are stored as std::string; anything
    // else through a StoreCustomField found by argument-dependent lookup.
    template <class T>
    void StoreField(const std::string& id, const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            StoreField(id, std::string(std::string_view(value)));
        } else {
            StoreCustomField(*this, id, value);
        }
    }

    // Adds the field with a copy of size bytes at data (none when data is
    // null or size is 0).
    void SetField(const std::string& id, SnapshotField::Type type, const void* data, std::uint64_t size);

    // A container field of that element count; its elements follow as X[i].
    void StoreContainer(const std::string& id, std::uint64_t count);

private:
    enum class Presence { Absent, Null, Present };

    void CheckReading() const;
    void CheckStoring() const;
    [[noreturn]] static void FailMissing();
    static bool IsInvalidFieldFormat(const std::exception& error);
    Presence GetPresence(const std::string& id) const;

    // The element indices a sequence restore visits: 0 to count - 1 for a
    // container, and for a count taken from any other field, or a container
    // claiming more elements than the object holds fields, only the indices
    // below the count of element fields that exist.
    std::optional<std::vector<std::uint64_t>> GetElementIndices(const std::string& id) const;
    // The sorted indices i of the fields "<id>[i]" that exist.
    const std::vector<std::uint64_t>& GetExistingElementIndices(const std::string& id) const;

    bool RestoreStoredNumber(const std::string& id, bool& value) const;
    bool RestoreStoredNumber(const std::string& id, std::int8_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::uint8_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::int16_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::uint16_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::int32_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::uint32_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::int64_t& value) const;
    bool RestoreStoredNumber(const std::string& id, std::uint64_t& value) const;
    bool RestoreStoredNumber(const std::string& id, float& value) const;
    bool RestoreStoredNumber(const std::string& id, double& value) const;

    void StoreStoredNumber(const std::string& id, bool value);
    void StoreStoredNumber(const std::string& id, std::int8_t value);
    void StoreStoredNumber(const std::string& id, std::uint8_t value);
    void StoreStoredNumber(const std::string& id, std::int16_t value);
    void StoreStoredNumber(const std::string& id, std::uint16_t value);
    void StoreStoredNumber(const std::string& id, std::int32_t value);
    void StoreStoredNumber(const std::string& id, std::uint32_t value);
    void StoreStoredNumber(const std::string& id, std::int64_t value);
    void StoreStoredNumber(const std::string& id, std::uint64_t value);
    void StoreStoredNumber(const std::string& id, float value);
    void StoreStoredNumber(const std::string& id, double value);

    void StoreReference(const std::string& id, const StateObject* object);

    template <class Container, class Insert>
    bool RestoreSequence(const std::string& id, Container& value, Insert insert) const
    {
        using Element = std::remove_const_t<typename Container::value_type>;
        const auto indices = GetElementIndices(id);
        if (!indices) {
            return false;
        }
        value.clear();
        std::string elementId;
        for (const std::uint64_t index : *indices) {
            Element element{};
            AssignIndexedFieldId(elementId, id, index);
            if (RestoreField(elementId, element)) {
                insert(std::move(element));
            }
        }
        return true;
    }

    template <class K, class V, class Container, class Insert>
    bool RestoreEntries(const std::string& id, Container& value, Insert insert) const
    {
        const auto indices = GetElementIndices(id);
        if (!indices) {
            return false;
        }
        value.clear();
        std::string entryId;
        for (const std::uint64_t index : *indices) {
            std::pair<K, V> entry{};
            AssignIndexedFieldId(entryId, id, index);
            if (RestoreTuple(entryId, std::tie(entry.first, entry.second))) {
                insert(std::move(entry));
            }
        }
        return true;
    }

    template <class... T>
    bool RestoreTuple(const std::string& id, const std::tuple<T&...>& elements) const
    {
        const auto count = GetContainerSize(id);
        if (!count) {
            return false;
        }
        if (*count > sizeof...(T)) {
            detail::ThrowInvalidFieldFormat(__func__);
        }
        std::size_t index = 0;
        std::apply([&](auto&... element) { (static_cast<void>(RestoreField(MakeIndexedFieldId(id, index++), element)), ...); },
            elements);
        return true;
    }

    // The ids of a container's referenced objects, in its order (nil for null).
    template <class Container>
    static std::vector<boost::uuids::uuid> ReferenceIds(const Container& value)
    {
        std::vector<boost::uuids::uuid> ids;
        ids.reserve(std::size(value));
        for (const auto* element : value) {
            ids.push_back(IdOf(element));
        }
        return ids;
    }

    template <class Container>
    void StoreSequence(const std::string& id, const Container& value)
    {
        if constexpr (detail::StateObjectPointer<typename Container::value_type>) {
            if (m_previous != nullptr) {
                StoreReferences(id, ReferenceIds(value));
                return;
            }
        }
        StoreContainer(id, static_cast<std::uint64_t>(std::distance(std::begin(value), std::end(value))));
        std::uint64_t index = 0;
        std::string elementId;
        for (const auto& element : value) {
            AssignIndexedFieldId(elementId, id, index++);
            StoreField(elementId, element);
        }
    }

    template <class Container, class KeyOf>
    void StoreSorted(const std::string& id, const Container& value, KeyOf keyOf)
    {
        if constexpr (detail::StateObjectPointer<typename Container::value_type>) {
            if (m_previous != nullptr) {
                // By id, as LessByObjectId orders them (null first).
                std::vector<boost::uuids::uuid> ids = ReferenceIds(value);
                SortUuids(ids);
                StoreReferences(id, ids);
                return;
            }
        }
        std::vector<const typename Container::value_type*> sorted;
        sorted.reserve(value.size());
        for (const auto& element : value) {
            sorted.push_back(&element);
        }
        std::stable_sort(sorted.begin(), sorted.end(),
            [&keyOf](const auto* a, const auto* b) { return detail::KeyLess(keyOf(*a), keyOf(*b)); });
        StoreContainer(id, sorted.size());
        std::uint64_t index = 0;
        std::string elementId;
        for (const auto* element : sorted) {
            AssignIndexedFieldId(elementId, id, index++);
            StoreField(elementId, *element);
        }
    }

    // The ids the stored container of references under id holds, in its
    // order (nil for null). False when the container is not stored as
    // references only.
    bool FindStoredReferenceIds(const std::string& id, std::vector<boost::uuids::uuid>& ids) const;
    // The live object a stored reference names: null for a nil id and for
    // an id that names no live object.
    StateObject* FindLiveObject(const boost::uuids::uuid& id) const;

    // Restores a container of references that the live state stores too
    // (m_live) by changing the value where it differs: the elements that
    // name the same live objects stay, the others are restored as ever.
    // None when nothing is known of the live state.
    template <class Container>
    std::optional<bool> RestoreReferenceDifference(const std::string& id, Container& value) const
    {
        using Element = typename Container::value_type;
        if (m_live == nullptr || m_operation != RESTORE || m_objectManager == nullptr) {
            return std::nullopt;
        }
        std::vector<boost::uuids::uuid> ids;
        if (!FindStoredReferenceIds(id, ids)) {
            return std::nullopt;
        }
        // The elements of a container are mostly of one class: the cast to
        // the element's type is worked out once for each class met, not
        // once for each element.
        const std::type_info* castType = nullptr;
        std::ptrdiff_t castOffset = 0;
        bool castFits = false;
        const auto cast = [&](StateObject* object) -> Element {
            if (object == nullptr) {
                return nullptr;
            }
            const std::type_info& type = typeid(*object);
            if (&type != castType) {
                const auto typed = dynamic_cast<Element>(object);
                castType = &type;
                castFits = typed != nullptr;
                castOffset = castFits ? reinterpret_cast<const char*>(typed) - reinterpret_cast<const char*>(object) : 0;
                return typed;
            }
            return castFits ? reinterpret_cast<Element>(reinterpret_cast<char*>(object) + castOffset) : nullptr;
        };
        // The live element an id names, with whether it names none: an id of
        // no live object, or of an object of another class than the
        // element's, which is restored as ever.
        const auto resolve = [&](std::size_t index, bool& unresolved) -> Element {
            const boost::uuids::uuid& objectId = ids[index];
            StateObject* object = objectId.is_nil() ? nullptr : FindLiveObject(objectId);
            const Element typed = cast(object);
            unresolved = (object == nullptr && !objectId.is_nil()) || (typed == nullptr && object != nullptr);
            return typed;
        };
        std::string elementId;
        const auto restore = [&](std::size_t index, auto&& add) {
            Element element {};
            AssignIndexedFieldId(elementId, id, index);
            if (RestoreField(elementId, element)) {
                add(element);
            }
        };
        if constexpr (!detail::IsUnorderedSet<Container>::value) {
            // The elements before and after the first and last that differ
            // stay; only those the two walks compare are looked up.
            const auto same = [&](std::size_t index, Element live) {
                bool unresolved = false;
                const Element stored = resolve(index, unresolved);
                return !unresolved && live == stored;
            };
            const std::size_t count = ids.size();
            std::size_t before = 0;
            auto front = value.begin();
            while (before < count && front != value.end() && same(before, *front)) {
                ++before;
                ++front;
            }
            const std::size_t liveLeft = value.size() - before;
            std::size_t after = 0;
            auto back = value.rbegin();
            while (after < count - before && after < liveLeft && same(count - 1 - after, *back)) {
                ++after;
                ++back;
            }
            std::vector<Element> middle;
            for (std::size_t i = before; i < count - after; ++i) {
                restore(i, [&middle](Element element) { middle.push_back(element); });
            }
            const auto at = value.erase(front, std::next(front, static_cast<std::ptrdiff_t>(liveLeft - after)));
            value.insert(at, middle.begin(), middle.end());
        } else {
            std::vector<Element> stored;
            std::vector<bool> unresolved(ids.size(), false);
            stored.reserve(ids.size());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                bool none = false;
                stored.push_back(resolve(i, none));
                unresolved[i] = none;
            }
            std::vector<Element> wanted;
            wanted.reserve(stored.size());
            for (std::size_t i = 0; i < stored.size(); ++i) {
                if (!unresolved[i]) {
                    wanted.push_back(stored[i]);
                }
            }
            std::sort(wanted.begin(), wanted.end());
            // Mostly the live set keeps every element and takes a few: those
            // missing are found by the set itself, without a sorted copy of
            // it, and go in as below, in the same order.
            std::vector<Element> missing;
            for (const Element element : wanted) {
                if (value.count(element) == 0) {
                    missing.push_back(element);
                }
            }
            if (missing.size() + value.size() == wanted.size()
                && std::adjacent_find(wanted.begin(), wanted.end()) == wanted.end()) {
                value.insert(missing.begin(), missing.end());
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    if (unresolved[i]) {
                        restore(i, [&value](Element element) { value.insert(element); });
                    }
                }
                return true;
            }
            missing.clear();
            std::vector<Element> live(value.begin(), value.end());
            std::sort(live.begin(), live.end());
            std::vector<Element> gone;
            std::set_difference(live.begin(), live.end(), wanted.begin(), wanted.end(), std::back_inserter(gone));
            for (const Element element : gone) {
                value.erase(element);
            }
            // Only those missing: a large set mostly keeps its elements.
            std::set_difference(wanted.begin(), wanted.end(), live.begin(), live.end(), std::back_inserter(missing));
            value.insert(missing.begin(), missing.end());
            for (std::size_t i = 0; i < stored.size(); ++i) {
                if (unresolved[i]) {
                    restore(i, [&value](Element element) { value.insert(element); });
                }
            }
        }
        return true;
    }

    // The object id of a reference, nil for null.
    static boost::uuids::uuid IdOf(const StateObject* object) noexcept;
    // A container of references, elements in the order given, stored
    // against m_previous.
    void StoreReferences(const std::string& id, const std::vector<boost::uuids::uuid>& ids);

    Snapshot& m_snapshot;
    SnapshotObject& m_object;
    const Operation m_operation;
    ObjectManager* const m_objectManager;
    // Element fields by the id of their container, made on first need, so
    // that many numbers taken as counts cost one pass over the fields.
    mutable std::optional<std::unordered_map<std::string, std::vector<std::uint64_t>>> m_elementIndices;
    mutable std::vector<std::string> m_danglingReferences;
    StoredFieldComparison* m_comparison = nullptr;
    const SnapshotObject* m_previous = nullptr;
    const SnapshotObject* m_live = nullptr;
    const std::vector<std::string_view>* m_restoreOnly = nullptr;
    // The ids of the object's fields as bits of their hashes, while storing:
    // an id whose bit is clear names no field yet and is added without a
    // search for it among all the object's fields. They describe the
    // object while it holds m_storedIdCount fields.
    std::array<std::uint64_t, 16> m_storedIdBits {};
    std::size_t m_storedIdCount = 0;
    // The places of the elements of containers of references stored in one
    // go, which the bits leave out: the first element's place and their
    // count, the container just before them.
    struct StoredElements {
        std::size_t first;
        std::size_t count;
    };
    std::vector<StoredElements> m_storedElements;
    // Whether the object may hold a field of that id, once its bit is set:
    // false only when no field has it.
    bool MayHoldField(const std::string& id) const;
};

namespace detail {

template <std::size_t N, class V>
void MakeVariant(std::size_t which, V& variant)
{
    if constexpr (N == std::variant_size_v<V>) {
        ThrowInvalidFieldFormat(__func__);
    } else if (which == N) {
        variant.template emplace<N>();
    } else {
        MakeVariant<N + 1>(which, variant);
    }
}

} // namespace detail

} // namespace hl::serialization
