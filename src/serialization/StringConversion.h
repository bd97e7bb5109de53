#pragma once

// The text forms of field values in the project archive. Files written by one
// build are read by every other, so each form here is exact. A conversion
// takes the whole text and never skips blanks.

#include "serialization/Color.h"
#include "serialization/SnapshotField.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl::serialization {

// The text written between the tags of a field element. A "string" field
// comes back escaped for XML text (XmlOutputArchive::Escape); a container
// gives an empty text (its elements are written by the archive).
std::string FieldValueToString(const SnapshotField& field);

// Converts the text of a field of the given type into its bytes, written at
// the start of the buffer (enlarged when needed, previous content dropped).
// The result stays valid until the next call with the same buffer. A text
// that does not convert raises the converter's error; a container fails
// "false".
std::pair<const std::uint8_t*, std::uint64_t> CopyParsedBuffer(
    std::vector<std::uint8_t>& buffer, std::string_view text, SnapshotField::Type type);

// Extended ISO form 2021-03-04T07:05:09[.250000]; not-a-date-time is the
// empty text, the infinities "+inf" and "-inf".
std::string FormatDate(const boost::posix_time::ptime& time);
// The inverse; a text without "T" fails "invalid string position", an
// invalid day raises the date library's exception.
boost::posix_time::ptime ParseDate(std::string_view text);

// [-]HH:MM:SS[.ffffff] with at least two hour digits; special values as for dates.
std::string FormatDuration(const boost::posix_time::time_duration& duration);
// Optional "-", hours, ":", minutes, ":", seconds, optional "." fraction
// (digits past six are cut, fewer are scaled up).
boost::posix_time::time_duration ParseDuration(std::string_view text);

// 36 characters, lowercase, dashes after bytes 4, 6, 8 and 10.
std::string FormatUuid(const boost::uuids::uuid& uuid);
// Optional braces; either no dashes or all four; either letter case.
// Anything else fails "invalid uuid string".
boost::uuids::uuid ParseUuid(std::string_view text);

// "#" and eight lowercase hexadecimal digits (alpha, red, green, blue).
std::string FormatColor(Color color);

} // namespace hl::serialization

namespace hl::utils {

template <class T>
T FromHexString(std::string_view text);

// "#", "0x" or "0X" prefix, or none, then hexadecimal digits of a value below
// 2^32 up to the end. An empty text fails "empty string", anything else
// that does not convert "ToColor failed".
template <>
serialization::Color FromHexString<serialization::Color>(std::string_view text);

} // namespace hl::utils
