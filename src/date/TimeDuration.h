#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/icl/type_traits/difference_type_of.hpp>
#include <boost/icl/type_traits/identity_element.hpp>
#include <boost/icl/type_traits/is_discrete.hpp>
#include <boost/icl/type_traits/size_type_of.hpp>

#include <concepts>
#include <cstdint>
#include <iosfwd>

namespace hl::date {

// A signed length of time in microseconds, with the special values
// not-a-date-time, +infinity and -infinity of boost.date_time.
class TimeDuration {
public:
    // Not-a-date-time.
    TimeDuration();
    explicit TimeDuration(const boost::posix_time::time_duration& duration);

    // Exactly that many seconds; counts beyond the 64-bit microsecond range
    // become the infinity of their sign.
    template <std::integral T>
    static TimeDuration FromSeconds(T seconds)
    {
        return FromWholeSeconds(static_cast<std::int64_t>(seconds));
    }
    // Rounded to the nearest whole second, halves away from zero.
    static TimeDuration FromSeconds(double seconds);
    static TimeDuration FromMinutes(double minutes);
    static TimeDuration FromHours(double hours);

    const boost::posix_time::time_duration& GetDuration() const noexcept { return m_duration; }

    // Whole seconds, truncated toward zero.
    std::int64_t GetTotalSeconds() const;
    // Whole hours, truncated toward zero, not limited to 24.
    std::int64_t GetHours() const;
    // Minutes and seconds parts (0 to 59, negative for negative durations).
    int GetMinutes() const;
    int GetSeconds() const;

    bool IsValid() const noexcept { return !m_duration.is_special(); }
    bool IsNegative() const;

    TimeDuration& operator+=(const TimeDuration& other);
    TimeDuration& operator-=(const TimeDuration& other);
    TimeDuration operator-() const;
    // Scale a valid duration; the result has whole milliseconds.
    TimeDuration& operator*=(double factor);
    TimeDuration& operator/=(double divisor);

    friend TimeDuration operator+(TimeDuration a, const TimeDuration& b) { return a += b; }
    friend TimeDuration operator-(TimeDuration a, const TimeDuration& b) { return a -= b; }
    friend TimeDuration operator*(TimeDuration a, double factor) { return a *= factor; }
    friend TimeDuration operator/(TimeDuration a, double divisor) { return a /= divisor; }

    // boost.date_time comparison: not-a-date-time equals only itself and
    // is neither less nor greater than anything.
    friend bool operator==(const TimeDuration& a, const TimeDuration& b) { return a.m_duration == b.m_duration; }
    friend bool operator!=(const TimeDuration& a, const TimeDuration& b) { return !(a == b); }
    friend bool operator<(const TimeDuration& a, const TimeDuration& b) { return a.m_duration < b.m_duration; }
    friend bool operator>(const TimeDuration& a, const TimeDuration& b) { return b.m_duration < a.m_duration; }
    friend bool operator<=(const TimeDuration& a, const TimeDuration& b) { return a < b || a == b; }
    friend bool operator>=(const TimeDuration& a, const TimeDuration& b) { return b < a || a == b; }

private:
    static TimeDuration FromWholeSeconds(std::int64_t seconds);

    boost::posix_time::time_duration m_duration;
};

// boost.date_time's default form, e.g. 01:30:00.
std::ostream& operator<<(std::ostream& stream, const TimeDuration& duration);

// Step by one microsecond, as Boost ICL expects of a discrete domain.
TimeDuration& operator++(TimeDuration& duration);
TimeDuration& operator--(TimeDuration& duration);

} // namespace hl::date

// Boost ICL traits, matching those Boost gives time_duration.
namespace boost::icl {

template <>
struct is_discrete<hl::date::TimeDuration> {
    using type = is_discrete;
    static constexpr bool value = true;
};

template <>
struct identity_element<hl::date::TimeDuration> {
    static hl::date::TimeDuration value() { return hl::date::TimeDuration::FromSeconds(0); }
    hl::date::TimeDuration operator()() const { return value(); }
};

template <>
struct has_difference<hl::date::TimeDuration> {
    using type = has_difference;
    static constexpr bool value = true;
};

template <>
struct difference_type_of<hl::date::TimeDuration> {
    using type = hl::date::TimeDuration;
};

template <>
struct size_type_of<hl::date::TimeDuration> {
    using type = hl::date::TimeDuration;
};

} // namespace boost::icl
