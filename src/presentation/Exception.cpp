/*
 * Builds the exception's message by looking the code up among its enumerator names.
 */
#include "presentation/Exception.h"

namespace hl::presentation {

std::string Exception::MakeMessage(ExceptionCode code)
{
    const std::string_view name = utils::GetEnumName(code);
    if (name.empty()) {
        HL_THROW_MESSAGE("false");
    }
    return std::string(name);
}

} // namespace hl::presentation
