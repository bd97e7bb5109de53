#include "vr2/VR2Connection.h"

namespace jov::cloud::vr2 {

void CVR2Connection::SetState(std::int32_t code, const char16_t* text, std::uint32_t commandNumber)
{
    ConnectionState state;
    state.text = text ? text : u"";
    state.code = code;
    {
        std::lock_guard lock(m_stateMutex);
        m_state = state;
    }
    if (commandNumber != 0)
        SetLastErrorCommand(commandNumber);
    ConnectionStates().NotifySnapshot(state);
}

ConnectionState CVR2Connection::GetConnectionState()
{
    std::lock_guard lock(m_stateMutex);
    return m_state;
}

bool CVR2Connection::IsConnectedState()
{
    std::lock_guard lock(m_stateMutex);
    return ConnectionState::IsConnectedCode(m_state.code);
}

} // namespace jov::cloud::vr2
