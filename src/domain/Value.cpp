/*
 * Converts a property value held in std::any into one of the alternatives of Value by trying the
 * known types in turn. Each std::any_cast matches the exact stored type only, and its pointer form
 * yields null on a mismatch instead of throwing. ValuesEqual compares two converted values, so
 * differing numeric types meet as double.
 */
#include "domain/Value.h"

#include "domain/Object.h"
#include "serialization/StateObject.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>
#include <optional>

namespace hl::domain {

namespace {

// The fold over || stops at the first type that matches; result is left untouched when none does.
template <class... T>
bool ToDouble(const std::any& value, double& result)
{
    return ((std::any_cast<T>(&value) != nullptr ? (result = static_cast<double>(*std::any_cast<T>(&value)), true)
                                                  : false)
        || ...);
}

template <class T>
bool FromOptional(const std::any& value, double& result)
{
    if (const auto* optional = std::any_cast<std::optional<T>>(&value)) {
        // An empty optional counts as a match with 0, so it compares equal to a real 0 rather than
        // being an empty value.
        result = optional->has_value() ? static_cast<double>(**optional) : 0.0;
        return true;
    }
    return false;
}

} // namespace

Value ToValue(const std::any& value)
{
    if (!value.has_value()) {
        return {};
    }
    // A bool keeps its own alternative, so true does not equal the number 1.
    if (const bool* flag = std::any_cast<bool>(&value)) {
        return *flag;
    }
    double number = 0.0;
    // long and long long are distinct types even at equal width, so both are listed. Integers
    // beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (ToDouble<signed char, unsigned char, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t, long,
            unsigned long, long long, unsigned long long, double>(value, number)
        || FromOptional<double>(value, number) || FromOptional<int>(value, number)) {
        return number;
    }
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return *text;
    }
    if (const auto* time = std::any_cast<boost::posix_time::ptime>(&value)) {
        return date::Date(*time);
    }
    if (const auto* date = std::any_cast<date::Date>(&value)) {
        return *date;
    }
    if (const auto* duration = std::any_cast<boost::posix_time::time_duration>(&value)) {
        return date::TimeDuration(*duration);
    }
    if (const auto* duration = std::any_cast<date::TimeDuration>(&value)) {
        return *duration;
    }
    if (const auto* object = std::any_cast<serialization::StateObject*>(&value)) {
        // A null pointer, or a state object that is no Object, gives a null Object* and not the
        // empty value, so two such references compare equal.
        return Value(std::in_place_type<Object*>, dynamic_cast<Object*>(*object));
    }
    if (const auto* color = std::any_cast<serialization::Color>(&value)) {
        return *color;
    }
    if (const auto* quantity = std::any_cast<Quantity>(&value)) {
        return *quantity;
    }
    return {};
}

bool ValuesEqual(const std::any& a, const std::any& b)
{
    const Value left = ToValue(a);
    const Value right = ToValue(b);
    // Equal indices guarantee that std::get below finds the alternative it asks for.
    if (left.index() == 0 || left.index() != right.index()) {
        return false;
    }
    return std::visit(
        [&right](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else {
                return value == std::get<T>(right);
            }
        },
        left);
}

} // namespace hl::domain
