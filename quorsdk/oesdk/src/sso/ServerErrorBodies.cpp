#include "sso/ServerErrorBodies.h"

#include "json/JsonRead.h"

namespace jov::cloud::sso {

using namespace jov::cloud::json;

bool ServerErrorReport::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"advice", advice, in);
    GetOptionalString(u"description", description, in);
    GetOptionalString(u"detailed_message", detailedMessage, in);
    GetOptionalString(u"message", message, in);
    GetOptionalDouble(u"code", code, in);
    GetOptionalDouble(u"ostrelErrorCode", serviceErrorCode, in);
    return true;
}

bool ServerStatusError::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"errorDetail", errorDetail, in);
    GetOptionalString(u"errorMessage", errorMessage, in);
    GetOptionalString(u"hint", hint, in);
    GetOptionalString(u"messageKey", messageKey, in);
    GetOptionalString(u"moreInfoUrl", moreInfoUrl, in);
    GetOptionalString(u"statusMessage", statusMessage, in);
    GetOptionalInt64(u"ostrelErrorCode", serviceErrorCode, in);
    GetOptionalInt64(u"statusCode", statusCode, in);
    errorMessages.clear();
    if (const Value* list = FindPresentMember(in, u"errorMessages"); list && list->IsArray())
        GetStringList(errorMessages, *list);
    return true;
}

bool ServerCodeError::Read(const Value& in)
{
    if (!in.IsObject())
        return false;
    GetOptionalString(u"description", description, in);
    OptionalText text;
    GetOptionalString(u"code", text, in);
    code = text.value_or(u"");
    return true;
}

} // namespace jov::cloud::sso
