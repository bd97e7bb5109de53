#pragma once

// The coded exception of the object-state framework. The message is the
// enumerator's name; the user interface turns codes into user texts.

#include "utils/Exception.h"

#include <cstdint>
#include <string>

namespace hl::serialization {

enum class ExceptionCode : std::int32_t {
    // An object tied to another one by WhenDestroyedThrow was about to go.
    Indestructible = 0,
    // A property or field name that cannot be a field id.
    InvalidFieldId = 1,
    // A stored field whose type or text does not convert to the value asked for.
    InvalidFieldFormat = 2,
    // A snapshot or archive of a library version other than 1.
    UnsupportedLibraryVersion = 3,
    // A stored class version that the class no longer reads.
    UnsupportedClassVersion = 4,
};

class Exception : public utils::BaseException<Exception, ExceptionCode> {
public:
    explicit Exception(ExceptionCode code);

    // The enumerator's name; a value outside the enumeration fails "false".
    static std::string MakeMessage(ExceptionCode code);
};

} // namespace hl::serialization
