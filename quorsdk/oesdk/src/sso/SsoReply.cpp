#include "sso/SsoReply.h"

#include "json/JsonText.h"
#include "restUtils/CoreREST.h"
#include "restUtils/RestClientBase.h"

#include <string_view>

namespace jov::cloud::sso {

long SsoRequestTimeout(CCoreREST& client)
{
    return client.GetServiceSettings().signOnRequestSeconds;
}

bool ParseSuccessReply(const RestResponse& response, json::Document& document)
{
    if (!response.Succeeded())
        return false;
    const std::string_view text(reinterpret_cast<const char*>(response.body.data()), response.body.size());
    return !json::ParseJsonText(document, text).IsError();
}

bool ParseSuccessReply(RestClientBase& client, const RestResponse& response, json::Document& document)
{
    if (!response.Succeeded())
        return false;
    if (ParseSuccessReply(response, document))
        return true;
    client.ReportUnreadableBody(response);
    return false;
}

} // namespace jov::cloud::sso
