#pragma once

#include "json/JsonTypes.h"
#include "restUtils/RestResponse.h"

namespace jov::cloud {
class CCoreREST;
}

namespace jov::cloud::sso {

// The time-out of the sign-on service's requests on this client (60 s
// unless the settings say otherwise).
long SsoRequestTimeout(CCoreREST& client);

// True when the request succeeded and its body parsed as JSON into `document`.
bool ParseSuccessReply(const RestResponse& response, json::Document& document);

} // namespace jov::cloud::sso
