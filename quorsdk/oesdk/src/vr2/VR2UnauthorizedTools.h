#pragma once

#include "restUtils/QuorvaneCloudClient.h"
#include "vr2/IVeyra2SiteDiscovery.h"

#include <memory>
#include <string>

namespace jov::cloud::vr2 {

// The requests of the site service that need no session, through a client
// of its own that never carries the session's token.
class CVR2UnauthorizedTools : public virtual IVeyra2SiteDiscovery
{
public:
    CVR2UnauthorizedTools() = default;
    ~CVR2UnauthorizedTools() override = default;

    // Makes the client on the service's API address, replacing any before.
    void MakeToolsClient(CCoreEventHandling* sink, const std::string& apiAddress);
    CQuorvaneCloudClient* ToolsClient() const { return m_toolsClient.get(); }

    bool DiscoverByLocation(double latitude, double longitude, std::vector<DiscoveredSite>& sites) override;
    bool DiscoverByReference(const std::u16string& reference, const std::u16string& pin,
                             const std::u16string& deviceId, std::u16string& accessToken,
                             DiscoveredSiteConfig& config, DiscoveredSite& site) override;

private:
    std::unique_ptr<CQuorvaneCloudClient> m_toolsClient;
};

} // namespace jov::cloud::vr2
