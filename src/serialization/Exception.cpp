/*
 * Hands the code to the base exception and maps each code to its message.
 */
#include "serialization/Exception.h"

namespace hl::serialization {

Exception::Exception(ExceptionCode code)
    : BaseException(code)
{
}

std::string Exception::MakeMessage(ExceptionCode code)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point to a
    // new code that has no message here.
    switch (code) {
    case ExceptionCode::Indestructible: return "Indestructible";
    case ExceptionCode::InvalidFieldId: return "InvalidFieldId";
    case ExceptionCode::InvalidFieldFormat: return "InvalidFieldFormat";
    case ExceptionCode::UnsupportedLibraryVersion: return "UnsupportedLibraryVersion";
    case ExceptionCode::UnsupportedClassVersion: return "UnsupportedClassVersion";
    }
    HL_ASSERT(false);
}

} // namespace hl::serialization
