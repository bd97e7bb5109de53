#pragma once

#include <string>

namespace jov::cloud::vr2 {

// The subscriber of a site's change events.
class IVeyra2EventCallback
{
public:
    virtual ~IVeyra2EventCallback() = default;
    // The subscription failed; code 100: the service answered with a JSON
    // body instead of a stream.
    virtual void OnError(int code, const std::u16string& text) = 0;
    virtual void OnRegistered() = 0;
    virtual void OnPing() = 0;
    // Something changed on the site; `fileSystem` for its file store.
    virtual void OnSiteEvent(bool fileSystem) = 0;
};

} // namespace jov::cloud::vr2
