#include "vr2/RestCall.h"

#include "json/JsonText.h"
#include "restUtils/RestClientBase.h"
#include "restUtils/RestText.h"

#include <jovtext/JovString.h>

#include <cstdarg>

namespace jov::cloud {

std::string FormatRestPath(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    jov_text::CJovStringA text;
    text.FormatV(format, args);
    va_end(args);
    std::string path(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    if (path.size() > MaxRestPathLength && path.rfind("!#!", 0) != 0)
        path = "!#!" + path.substr(0, 97);
    return path;
}

bool RestReply::IsSuccessJson()
{
    if (!reply.Succeeded())
        return false;
    const std::string body = reply.text.empty() ? std::string(reply.body.begin(), reply.body.end()) : ToUtf8(reply.text);
    return !json::ParseJsonText(json, body).IsError();
}

RestGet::RestGet(std::string p) : path(std::move(p)) {}

RestGet::RestGet(const std::string& format, const char* arg) : path(FormatRestPath(format.c_str(), arg)) {}

RestCall::RestCall(const std::string& format, const char* first) : path(FormatRestPath(format.c_str(), first)) {}

RestCall::RestCall(const std::string& format, const char* first, const char* second)
    : path(FormatRestPath(format.c_str(), first, second))
{
}

RestCall::RestCall(const std::string& format, const char* first, const char* second, const char* third)
    : path(FormatRestPath(format.c_str(), first, second, third))
{
}

bool RestCall::PostJson(RestClientBase& client, long timeout)
{
    reply = client.Post(path, "application/json;charset=UTF-8", json::ToJsonText(request), timeout);
    return Succeeded();
}

bool RestCall::GetJson(RestClientBase& client, long timeout)
{
    reply = client.Get(path, timeout);
    return Succeeded();
}

bool RestCall::PutJson(RestClientBase& client)
{
    reply = client.Put(path, "application/json;charset=UTF-8", json::ToJsonText(request));
    return Succeeded();
}

std::u16string SuccessfulReplyText(const RestResponse& response)
{
    return response.Succeeded() ? response.text : std::u16string();
}

std::u16string GetSiteText(RestClientBase& client, const std::string& path)
{
    constexpr long SiteRequestSeconds = 60;
    return SuccessfulReplyText(client.Get(path, SiteRequestSeconds));
}

} // namespace jov::cloud
