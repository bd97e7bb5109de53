/*
 * Streams a colour as the text FormatColor makes, so both forms agree.
 */
#include "serialization/Color.h"

#include "serialization/StringConversion.h"

#include <ostream>

namespace hl::serialization {

std::ostream& operator<<(std::ostream& stream, Color color)
{
    return stream << FormatColor(color);
}

} // namespace hl::serialization
