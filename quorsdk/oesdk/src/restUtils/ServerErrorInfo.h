#pragma once

#include <optional>
#include <string>

namespace jov::cloud {

// What a failed request says about itself; every field may be absent.
struct ServerErrorInfo
{
    std::optional<std::u16string> advice;
    std::optional<std::u16string> description;
    std::optional<std::u16string> errorKey;
    std::optional<std::u16string> detailed_message;
    std::optional<std::u16string> message;
    std::optional<double> code;
    std::optional<double> ostrelErrorCode;
};

enum class RestErrorKind : int {
    HttpStatus = 1,
    Transport = 2,
    ServerCode = 3,
    ServerMessage = 5,
    ServerCodeText = 6,
};

} // namespace jov::cloud
