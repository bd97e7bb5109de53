#include "vr2/VR2RestClientImpl.h"

namespace jov::cloud::vr2 {

VR2RestClientImpl::VR2RestClientImpl(CCoreEventHandling* sink, std::string baseAddress)
    : RestClientBase(sink, false), m_baseAddress(std::move(baseAddress))
{
}

} // namespace jov::cloud::vr2
