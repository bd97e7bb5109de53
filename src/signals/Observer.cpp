#include "signals/Observer.h"

#include "signals/SignalBase.h"

namespace hl::signals {

Observer::Observer(const Observer&) noexcept
{
}

Observer& Observer::operator=(const Observer&) noexcept
{
    return *this;
}

Observer::~Observer()
{
    DisconnectAll();
}

void Observer::DisconnectAll()
{
    // Move the set out first: each Disconnect calls back into RemoveSignal.
    const std::unique_ptr<Signals> signals = std::move(m_signals);
    if (!signals) {
        return;
    }
    for (const SignalBase* signal : *signals) {
        signal->Disconnect(*this);
    }
}

void Observer::AddSignal(const SignalBase* signal) const
{
    if (!m_signals) {
        m_signals = std::make_unique<Signals>();
    }
    m_signals->insert(signal);
}

void Observer::RemoveSignal(const SignalBase* signal) const noexcept
{
    if (m_signals) {
        m_signals->erase(signal);
    }
}

} // namespace hl::signals
