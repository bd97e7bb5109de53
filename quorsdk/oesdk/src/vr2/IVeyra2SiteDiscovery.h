#pragma once

#include "NotificationManager/RPCBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

// A site that its owner made discoverable, as the discovery service lists it.
struct DiscoveredSite
{
    using Point = std::pair<double, double>; // latitude, longitude
    using Ring = std::vector<Point>;

    std::u16string name;
    std::u16string ownerName;
    std::u16string reference;
    std::u16string contactName;
    std::u16string contactEmail;
    std::u16string contactPhone;
    double latitude = 0.0;
    double longitude = 0.0;
    std::vector<Ring> boundary;
    bool active = false;
    bool discoverable = false;
    std::int64_t created = 0;  // milliseconds since 1970
    std::int64_t modified = 0; // milliseconds since 1970
};

// The signed configuration that comes with a site found by reference;
// passed on as it came.
struct DiscoveredSiteConfig
{
    std::u16string algorithm;
    std::u16string documentB64;
    std::u16string signatureB64;
};

// Finding sites without a sign-on.
class IVeyra2SiteDiscovery : public virtual IRPCBase
{
public:
    virtual bool DiscoverByLocation(double latitude, double longitude, std::vector<DiscoveredSite>& sites) = 0;
    virtual bool DiscoverByReference(const std::u16string& reference, const std::u16string& pin,
                                     const std::u16string& deviceId, std::u16string& accessToken,
                                     DiscoveredSiteConfig& config, DiscoveredSite& site) = 0;
};

} // namespace jov::cloud::vr2
