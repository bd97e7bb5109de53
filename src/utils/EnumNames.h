#pragma once

// Names of enumerators. An enumeration declares its table beside itself as a
// function found by argument-dependent lookup (a friend for an enumeration
// nested in a class):
//
//     enum class Direction { Up, Down };
//     constexpr auto EnumNames(Direction)
//     {
//         using enum Direction;
//         return std::to_array<hl::utils::EnumName<Direction>>({{Up, "Up"}, {Down, "Down"}});
//     }
//
// and a test asserts that the table is complete, for example
// static_assert(hl::utils::NamesCoverRange(Direction::Up, Direction::Down)).

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace hl::utils {

template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class E>
inline constexpr auto EnumNameTable = EnumNames(E{});

// The enumerator's name, or an empty text for a value without one.
template <class E>
constexpr std::string_view GetEnumName(E value)
{
    for (const auto& entry : EnumNameTable<E>) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

// The enumerator with exactly this name.
template <class E>
constexpr std::optional<E> FindEnumByName(std::string_view name)
{
    for (const auto& entry : EnumNameTable<E>) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// Every name is non-empty, and no value and no name appears twice.
template <class E>
constexpr bool AreEnumNamesUnique()
{
    const auto& table = EnumNameTable<E>;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name.empty()) {
            return false;
        }
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i].value == table[j].value || table[i].name == table[j].name) {
                return false;
            }
        }
    }
    return true;
}

// The table names every value from first to last and nothing else, each
// once: the completeness check for enumerations without gaps.
template <class E>
constexpr bool NamesCoverRange(E first, E last)
{
    using U = std::underlying_type_t<E>;
    const auto low = static_cast<U>(first);
    const auto high = static_cast<U>(last);
    if (high < low || static_cast<std::size_t>(high - low) + 1 != EnumNameTable<E>.size()) {
        return false;
    }
    for (const auto& entry : EnumNameTable<E>) {
        const auto value = static_cast<U>(entry.value);
        if (value < low || value > high) {
            return false;
        }
    }
    return AreEnumNamesUnique<E>();
}

} // namespace hl::utils
