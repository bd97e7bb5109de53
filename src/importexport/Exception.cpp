/*
 * Builds an exception's message text from the enumerator name that is registered for its code.
 */
#include "importexport/Exception.h"

namespace hl::importexport {

std::string Exception::MakeMessage(ExceptionCode code)
{
    const std::string_view name = utils::GetEnumName(code);
    if (name.empty()) {
        HL_THROW_MESSAGE("false");
    }
    return std::string(name);
}

} // namespace hl::importexport
