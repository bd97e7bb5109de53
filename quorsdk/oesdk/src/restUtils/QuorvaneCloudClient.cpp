#include "QuorvaneCloudClient.h"

namespace jov::cloud {

CQuorvaneCloudClient::CQuorvaneCloudClient(CCoreEventHandling* sink, std::string baseAddress, bool useErrorHeaders)
    : RestClientBase(sink, useErrorHeaders), m_baseAddress(std::move(baseAddress))
{
}

std::string CQuorvaneCloudClient::MakeUrl(const std::string& path)
{
    return m_baseAddress + path;
}

} // namespace jov::cloud
