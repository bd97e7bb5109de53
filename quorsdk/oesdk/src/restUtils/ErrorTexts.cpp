#include "ErrorTexts.h"

#include <cctype>
#include <map>

namespace jov::cloud {

namespace {

std::u16string AsciiToU16(const char* text)
{
    std::u16string wide;
    for (; *text; ++text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return wide;
}

// "INVALID_COUNTRY_CODE" reads "Invalid country code."
std::u16string KeyAsSentence(const char* key)
{
    std::u16string sentence;
    for (const char* c = key; *c; ++c) {
        const char letter = *c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        sentence.push_back(static_cast<char16_t>(sentence.empty() ? std::toupper(letter) : letter));
    }
    sentence.push_back(u'.');
    return sentence;
}

const std::map<std::u16string, std::u16string>& ErrorKeyTable()
{
    // Built once, on first use; concurrent first uses wait for it.
    static const std::map<std::u16string, std::u16string> table = [] {
        std::map<std::u16string, std::u16string> built;
        static constexpr const char* sentenceKeys[] = {
            "INVALID_INTEGER", "DEALER_NOT_FOUND", "INVALID_COUNTRY_CODE", "INVALID_DATE_FORMAT",
            "INVALID_DEALER_ID", "INVALID_ENTITY_TYPE", "INVALID_FIELD", "INVALID_CURRENCY", "INVALID_ID",
            "INVALID_INDUSTRY_PREFERENCE", "INVALID_INPUT", "INVALID_LANGUAGE", "INVALID_OWNER", "INVALID_ROLE",
            "INVALID_STATE_OR_COUNTRY_CODE", "INVALID_TEAM", "INVALID_TRANSACTION_TYPE", "MEMBER_NOT_FOUND",
            "METHOD_NOT_ALLOWED", "MISSING_REQUIRED_FIELD", "MISSING_REQUIRED_FIELDS", "NOT_FOUND",
            "TEAM_NOT_FOUND",
        };
        for (const char* key : sentenceKeys)
            built.emplace(AsciiToU16(key), KeyAsSentence(key));
        static constexpr struct {
            const char* key;
            const char* message;
        } named[] = {
            {"AUTHENTICATION_ERROR", "Authorization is required."},
            {"BAD_REQUEST", "Unsupported operation."},
            {"BILLING_DETAILS_INVALID", "Billing details missing or invalid."},
            {"INTERNAL_EXCEPTION", "Internal server exception."},
            {"CAN_NOT_REMOVE_LAST_ADMIN", "Unable to remove the last administrator on a team."},
            {"CASE_ALREADY_CLOSED", "Only open cases can be closed."},
            {"CASE_CLOSE_REQUIRES_ADMIN", "Only team administrators may close other users cases."},
            {"CASE_INVALID_PAYMENT_ID", "Specified payment method is invalid or not accessible to current user."},
            {"CASE_ORIGIN_NOT_FOUND", "Invalid case origin, not found."},
            {"CASE_PAYMENT_METHOD_REQUIRED", "PaymentId is required."},
            {"CASE_PAYMENT_NOT_REQUIRED", "Payment not required."},
            {"CASE_UNABLE_TO_PROCESS_PAYMENT", "Unable to process support payment(payment gateway error)."},
            {"DELETE_FAILED_ASSOCIATED_RECORDS_EXIST", "Cannot remove record because it is related to other records."},
            {"DUPLICATE_MEMBER", "Duplicate member, already exists."},
            {"DUPLICATE_TEAM", "Duplicate Team, already exists."},
            {"END_DATE_MUST_BE_IN_FUTURE", "End date must be in the future."},
            {"EXISTING_ORDERS", "Cannot change currency due to existing orders or missing billing account."},
            {"FIELD_NOT_KNOWN", "Unknown field."},
            {"FIELD_VALUE_INVALID", "Invalid value for field."},
            {"FORBIDDEN_ACTION", "The action being performed is forbidden in the current context."},
            {"FORMATTING_ERROR", "Could not parse request."},
            {"INVALID_GEOLOCATION", "Invalid location parameter."},
            {"INVALID_ORDER_ID", "Invalid order Id."},
            {"INVALID_PARAMETERS", "Invalid parameters sent in request."},
            {"INVALID_PERMISSIONS", "Invalid permissions, cannot process request."},
            {"INVALID_TEAM_ID", "Invalid team Id."},
            {"INVALID_CLIENT_ID", "Invalid client Id."},
            {"MISSING_ISO_CODE", "Country is missing ISO code or name, contact support."},
            {"MISSING_PAYMENT_METHOD", "User has no active payment method."},
            {"MISSING_REQUIRED_FIELD_TOKEN", "Missing token."},
            {"MULTIPLE_MEMBERS_FOUND", "Multiple members found for given Id, add additional filter fields."},
            {"MULTIPLE_RECORDS_FOUND", "Multiple records found, add additional filter fields."},
            {"PARSE_ERROR", "Parse error, either invalid data or incorrect json format."},
            {"PUBLIC_EXCEPTION", "General bad request, public exception."},
            {"TOO_MANY_RESULTS_FOUND", "Unexpected number of subscribe responses, try adding more filters."},
            {"TRANSACTION_AMOUNT_NOT_POSITIVE", "Transaction amount must be positive."},
            {"UNAUTHORIZED_REQUIRES_LOGIN", "Unauthorized, requires login."},
            {"UNAUTHORIZED_REQUIRES_API_KEY", "Unauthorized, requires API Key."},
            {"UNAUTHORIZED_REQUIRES_CLIENT", "Unauthorized, requires x - client - id header."},
            {"UNKNOWN_FIELD", "Invalid field, field not known."},
            {"USER_ALREADY_EXISTS", "User already exists, please login and leave team manually."},
            {"USER_NOT_FOUND", "Username not found."},
            {"USER_REQUIRES_ACTIVATION", "Authentication failure, this user account has not been activated."},
            {"ZUORA_OPERATION_ERROR", "General failure with Zuora operation."},
        };
        for (const auto& entry : named)
            built.emplace(AsciiToU16(entry.key), AsciiToU16(entry.message));
        return built;
    }();
    return table;
}

const char* ErrorIdMessage(int id)
{
    switch (id) {
    case 401:
    case 10003: return "Login failed. Please check your login/password and try again.";
    case 403: return "403 - Forbidden: Access is denied.";
    case 10001: return "Session expired.";
    case 10002: return "No user found in account database with provided login.";
    case 10004: return "User Account is disabled.";
    case 10005: return "Temporary password used. It must be changed for logon.";
    case 10006: return "User already logged.";
    case 10007: return "User already logged with another application.";
    case 30001: return "Job import failed.";
    case 30002: return "Invalid characters while processing job.";
    case 30003: return "Access to the project denied.";
    case 30004: return "Access to the inbox denied.";
    case 30005: return "Quota exceeded on server.";
    case 30015: return "Failed to upload file. File size limit reached out for the target destination.";
    case 30017:
    case 51102: return "A folder with that name already exists. Please enter a different name.";
    case 30101: return "Project with this name already exists.";
    case 51001: return "Relay session initialization failed. Please try again.";
    case 60001: return "Cannot resolve server IP. Please check the internet connection and try again.";
    case 60002: return "Cannot initialize communication. Please check the internet connection and try again.";
    case 60003:
    case 60004: return "Proxy communication failure. Please check the internet connection and try again.";
    case 60005:
    case 60006:
    case 60007: return "Network communication error. Please check the internet connection and try again.";
    case -2: return "You are currently not logged into the Enterprise.";
    case -3: return "Server has terminated the user session. Please repeat login to Enterprise.";
    case -4: return "Timeout receiving a response from the server.";
    default: return nullptr;
    }
}

} // namespace

bool GetErrorIdText(int id, std::u16string& message)
{
    const char* text = ErrorIdMessage(id);
    if (!text)
        return false;
    message = AsciiToU16(text);
    return true;
}

bool GetErrorKeyText(const std::u16string& key, std::u16string& message)
{
    const auto& table = ErrorKeyTable();
    const auto it = table.find(key);
    if (it == table.end())
        return false;
    message = it->second;
    return true;
}

} // namespace jov::cloud
