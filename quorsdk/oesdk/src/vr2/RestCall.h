#pragma once

// The records that carry one REST request of the site operations: the path,
// the JSON body when there is one, and the reply with its parsed JSON.

#include "json/JsonTypes.h"
#include "restUtils/RestResponse.h"

#include <string>
#include <vector>

namespace jov::cloud {

// Paths formatted longer than this become a short marked text.
inline constexpr std::size_t MaxRestPathLength = 131071;

// printf-style path: the format with its arguments; output longer than
// MaxRestPathLength becomes 100 characters beginning "!#!".
std::string FormatRestPath(const char* format, ...);

struct RestReply
{
    RestResponse reply;
    json::Document json;

    // True for a successful reply whose body parses as JSON into `json`.
    bool IsSuccessJson();
};

struct RestGet : RestReply
{
    std::string path;

    explicit RestGet(std::string path);
    RestGet(const std::string& format, const char* arg);
};

class RestClientBase;

struct RestCall : RestReply
{
    json::Document request;
    std::string path;

    RestCall(const std::string& format, const char* first);
    RestCall(const std::string& format, const char* first, const char* second);
    RestCall(const std::string& format, const char* first, const char* second, const char* third);

    // Sends `request` as compact JSON ("application/json;charset=UTF-8") and
    // keeps the reply; true when Succeeded.
    bool PostJson(RestClientBase& client, long timeout = 60);
    // PostJson of a body record written into `request` as a JSON object.
    template <class Body>
    bool PostBody(RestClientBase& client, const Body& body, long timeout = 60)
    {
        request.SetObject();
        body.Write(request, request);
        return PostJson(client, timeout);
    }
    bool PutJson(RestClientBase& client);
    // GET of `path`; the reply stays in the call after a failure, so that
    // its status can be read. True when Succeeded.
    bool GetJson(RestClientBase& client, long timeout);
    // No transport error, a success status and a body that parses as JSON
    // (so a 204 without a body is no success).
    bool Succeeded() { return IsSuccessJson(); }
};

// The body of a successful reply, else the empty text.
std::u16string SuccessfulReplyText(const RestResponse& response);
// GET of a path through the client with the site operations' time-out:
// the body when the reply succeeded, else the empty text.
std::u16string GetSiteText(RestClientBase& client, const std::string& path);

} // namespace jov::cloud
