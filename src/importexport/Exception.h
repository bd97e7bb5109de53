#pragma once

#include "utils/EnumNames.h"
#include "utils/Exception.h"

#include <array>
#include <string>

namespace hl::importexport {

// Why an import, an export or a cloud exchange failed. The numbers are fixed:
// the gui maps them to user texts.
enum class ExceptionCode : int {
    UNKNOWN_FORMAT = 0,
    INVALID_STATION_COLUMN = 1,
    INVALID_STATION_SPAN = 2,
    // An outdated file.
    INVALID_FILE_VERSION = 3,
    EXPORT_ERROR = 4,
    // A sign-in to the cloud site service failed.
    INVALID_CREDENTIALS = 5,
    NOT_LOGGED_IN = 6,
    CANNOT_SET_ACCOUNT = 7,
    ACCOUNT_NOT_SET = 8,
    CANNOT_SET_SITE = 9,
    SITE_NOT_SET = 10,
    SERVER_ERROR = 11,
    INVALID_ID = 12,
    UNKNOWN_OBJECT = 13,
    // No cloud service addresses or client credential are configured.
    NOT_CONFIGURED = 14,
};

constexpr auto EnumNames(ExceptionCode)
{
    using enum ExceptionCode;
    using Name = utils::EnumName<ExceptionCode>;
    return std::to_array<Name>({
        {UNKNOWN_FORMAT, "UNKNOWN_FORMAT"},
        {INVALID_STATION_COLUMN, "INVALID_STATION_COLUMN"},
        {INVALID_STATION_SPAN, "INVALID_STATION_SPAN"},
        {INVALID_FILE_VERSION, "INVALID_FILE_VERSION"},
        {EXPORT_ERROR, "EXPORT_ERROR"},
        {INVALID_CREDENTIALS, "INVALID_CREDENTIALS"},
        {NOT_LOGGED_IN, "NOT_LOGGED_IN"},
        {CANNOT_SET_ACCOUNT, "CANNOT_SET_ACCOUNT"},
        {ACCOUNT_NOT_SET, "ACCOUNT_NOT_SET"},
        {CANNOT_SET_SITE, "CANNOT_SET_SITE"},
        {SITE_NOT_SET, "SITE_NOT_SET"},
        {SERVER_ERROR, "SERVER_ERROR"},
        {INVALID_ID, "INVALID_ID"},
        {UNKNOWN_OBJECT, "UNKNOWN_OBJECT"},
        {NOT_CONFIGURED, "NOT_CONFIGURED"},
    });
}

// The one exception of the import, export and cloud exchange code; its
// message is the code's enumerator name. A cloud failure may carry the
// service's own reason (English, bounded, printable), shown beside the
// code's text.
class Exception : public utils::BaseException<Exception, ExceptionCode> {
public:
    explicit Exception(ExceptionCode code)
        : BaseException(code)
    {
    }
    Exception(ExceptionCode code, std::string reason)
        : BaseException(code)
        , m_reason(std::move(reason))
    {
    }

    const std::string& GetReason() const noexcept { return m_reason; }

    // The enumerator name; a number without one fails "false".
    static std::string MakeMessage(ExceptionCode code);

private:
    std::string m_reason;
};

} // namespace hl::importexport
