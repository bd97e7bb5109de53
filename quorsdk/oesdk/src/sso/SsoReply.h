#pragma once

#include "json/JsonTypes.h"
#include "restUtils/RestResponse.h"

namespace jov::cloud {
class CCoreREST;
class RestClientBase;
}

namespace jov::cloud::sso {

// The time-out of the sign-on service's requests on this client (60 s
// unless the settings say otherwise).
long SsoRequestTimeout(CCoreREST& client);

// True when the request succeeded and its body parsed as JSON into `document`.
bool ParseSuccessReply(const RestResponse& response, json::Document& document);
// The same; a successful reply that is not JSON is recorded by the client.
bool ParseSuccessReply(RestClientBase& client, const RestResponse& response, json::Document& document);

// Copies the cached entry of `key` into `out`; false, out untouched, when
// the cache has none.
template <class Map>
bool CopyCachedEntry(const Map& cache, const typename Map::key_type& key, typename Map::mapped_type& out)
{
    const auto it = cache.find(key);
    if (it == cache.end())
        return false;
    out = it->second;
    return true;
}

} // namespace jov::cloud::sso
