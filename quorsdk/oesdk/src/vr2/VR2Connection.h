#pragma once

#include "vr2/ConnectionState.h"
#include "vr2/VR2EventHandling.h"

#include <cstdint>
#include <mutex>

namespace jov::cloud::vr2 {

// The state of the site-service connection, announced to the 3002
// subscribers on every change.
class CVR2Connection : public CVR2EventHandling
{
public:
    CVR2Connection() = default;
    ~CVR2Connection() override = default;

    // Stores the state, stamps a non-zero command number on the newest error
    // entry, then tells the subscribers outside the state's lock.
    void SetState(std::int32_t code, const char16_t* text, std::uint32_t commandNumber);
    void SetConnectionState(std::int32_t code, const char16_t* text, std::uint32_t commandNumber)
    {
        SetState(code, text, commandNumber);
    }
    // The code with its own text.
    void SetState(std::int32_t code, std::uint32_t commandNumber = 0)
    {
        SetState(code, ConnectionState::TextOf(code), commandNumber);
    }

    ConnectionState GetConnectionState();
    bool IsConnectedState();

private:
    std::mutex m_stateMutex;
    ConnectionState m_state;
};

} // namespace jov::cloud::vr2
