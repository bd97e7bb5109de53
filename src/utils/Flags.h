#pragma once

// A set of flags over an enumeration whose enumerators are distinct bits,
// passed by value: Flags<CommitFlag>(CommitFlag::AllowEmpty) | CommitFlag::Amend.

#include <cstdint>
#include <type_traits>

namespace hl::utils {

template <class E>
class Flags {
    static_assert(std::is_enum_v<E>, "Flags needs an enumeration");

public:
    constexpr Flags() = default;
    // Implicit, so that a single enumerator can be passed where flags are taken.
    constexpr Flags(E flag)
        : m_bits(static_cast<std::uint32_t>(flag))
    {
    }

    constexpr bool IsSet(E flag) const
    {
        return (m_bits & static_cast<std::uint32_t>(flag)) != 0;
    }

    constexpr Flags& operator|=(Flags other)
    {
        m_bits |= other.m_bits;
        return *this;
    }

    friend constexpr Flags operator|(Flags a, Flags b) { return a |= b; }
    friend constexpr Flags operator|(Flags a, E b) { return a |= Flags(b); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    std::uint32_t m_bits = 0;
};

} // namespace hl::utils
