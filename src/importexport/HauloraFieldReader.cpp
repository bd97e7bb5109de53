/*
 * Supplies two small helpers for reading fields: the byte width a type code implies, where 0 also
 * covers unknown codes and sends the reader on to a length word, and the ids of container
 * elements.
 */
#include "importexport/HauloraFieldReader.h"

namespace hl::importexport {

std::uint64_t HauloraFixedWidth(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3: return 1;
    case 4:
    case 5: return 2;
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 17: return 4;
    case 10:
    case 11:
    case 13:
    case 24: return 8;
    default: return 0;
    }
}

std::string HauloraElementId(const std::string& id, std::uint64_t index)
{
    std::string element;
    element.reserve(id.size() + 22);
    element += id;
    element += '[';
    element += std::to_string(index);
    element += ']';
    return element;
}

} // namespace hl::importexport
