#pragma once

#include "json/JsonTypes.h"

#include <cstdint>
#include <optional>

namespace jov::cloud::sso {

// The shapes in which the sign-on service describes a request it refused.
// Each Read is false unless the value is an object; members that are
// absent, null or of another type leave their fields absent.

struct ServerErrorReport
{
    json::OptionalText advice;
    json::OptionalText description;
    json::OptionalText extraText; // never on the wire
    json::OptionalText detailedMessage;
    json::OptionalText message;
    std::optional<double> code;
    std::optional<double> serviceErrorCode; // "ostrelErrorCode"

    bool Read(const json::Value& in);
};

struct ServerStatusError
{
    json::OptionalText errorDetail;
    json::OptionalText errorMessage;
    json::OptionalText hint;
    json::OptionalText messageKey;
    json::OptionalText moreInfoUrl;
    json::OptionalText statusMessage;
    std::optional<std::int64_t> serviceErrorCode; // "ostrelErrorCode"
    std::optional<std::int64_t> statusCode;
    json::TextList errorMessages;

    bool Read(const json::Value& in);
};

struct ServerCodeError
{
    json::OptionalText description;
    std::u16string code;

    bool Read(const json::Value& in);
};

} // namespace jov::cloud::sso
