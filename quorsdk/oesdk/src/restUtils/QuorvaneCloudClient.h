#pragma once

#include "RestClientBase.h"

#include <string>

namespace jov::cloud {

// A REST client for one service: request paths follow its base address.
class CQuorvaneCloudClient : public RestClientBase
{
public:
    CQuorvaneCloudClient(CCoreEventHandling* sink, std::string baseAddress, bool useErrorHeaders = false);

    std::string MakeUrl(const std::string& path) override;
    const std::string& BaseAddress() const { return m_baseAddress; }

private:
    std::string m_baseAddress;
};

} // namespace jov::cloud
