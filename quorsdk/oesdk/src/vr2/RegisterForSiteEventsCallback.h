#pragma once

#include "restUtils/RegisterForEventsCallback.h"

namespace jov::cloud::vr2 {

class IVeyra2EventCallback;

// The receiver of one site-event subscription: blocks of an "event: " line
// and a "data: " line, ended by an empty line. Until the service confirms
// the registration, a chunk that is a JSON answer instead of a stream goes
// to the subscriber as an error.
class RegisterForSiteEventsCallback : public RegisterForEventsCallback
{
public:
    explicit RegisterForSiteEventsCallback(IVeyra2EventCallback* callback) : m_callback(callback) {}

    bool AcceptChunk(const std::u16string& chunk) override;
    void OnRejectedChunk(const std::u16string& chunk) override;
    void ProcessEvents() override;

    bool IsRegistered() const { return m_registered; }

private:
    void HandleMessage(const std::u16string& json);

    IVeyra2EventCallback* m_callback;
    bool m_registered = false;
};

} // namespace jov::cloud::vr2
