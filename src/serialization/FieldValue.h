#pragma once

// The run-time form of one stored scalar value of any field type, and the
// byte encodings of the time values. The alternatives' order is stored in
// archives (element 0 of a stored variant) and must never change.

#include "serialization/Color.h"
#include "serialization/SnapshotField.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hl::serialization {

// Signed before unsigned within each width, unlike the field type numbers.
using FieldValue = std::variant<bool, // 0
    std::int8_t,                      // 1
    std::uint8_t,                     // 2
    std::int16_t,                     // 3
    std::uint16_t,                    // 4
    std::int32_t,                     // 5
    std::uint32_t,                    // 6
    std::int64_t,                     // 7
    std::uint64_t,                    // 8
    float,                            // 9
    double,                           // 10
    std::string,                      // 11
    std::vector<std::uint8_t>,        // 12
    Color,                            // 13
    boost::uuids::uuid,               // 14
    boost::posix_time::ptime,         // 15
    boost::posix_time::time_duration  // 16
    >;

// Calls visit with the any's content when its type is exactly one of the
// alternatives (no numeric conversion); false for an empty any or a type
// that is no alternative.
template <class Visit>
bool VisitFieldValue(const std::any& value, Visit&& visit)
{
    return [&]<std::size_t... N>(std::index_sequence<N...>) {
        return ([&] {
            const auto* content = std::any_cast<std::variant_alternative_t<N, FieldValue>>(&value);
            if (content != nullptr) {
                visit(*content);
            }
            return content != nullptr;
        }() || ...);
    }(std::make_index_sequence<std::variant_size_v<FieldValue>>());
}

// Sets the result to the first alternative whose type is exactly the type
// held by the any (no numeric conversion); empty for a null pointer, an
// empty any or a type that is no alternative.
void ToFieldValue(const std::any* value, std::optional<FieldValue>& result);

// The field type an alternative is stored as.
SnapshotField::Type GetFieldType(const FieldValue& value);

// A point in time as its signed 64-bit tick count: microseconds from the
// start of the Gregorian day count, with 2^63 - 2 for not-a-date-time,
// 2^63 - 1 for +infinity and -2^63 for -infinity.
std::int64_t ToTicks(const boost::posix_time::ptime& time);
// The inverse; a count whose year lies outside 1400 to 9999 raises the date
// library's bad_year.
boost::posix_time::ptime PtimeFromTicks(std::int64_t ticks);

// A duration as signed 64-bit microseconds with the same special values.
std::int64_t ToTicks(const boost::posix_time::time_duration& duration);
boost::posix_time::time_duration DurationFromTicks(std::int64_t ticks);

} // namespace hl::serialization
