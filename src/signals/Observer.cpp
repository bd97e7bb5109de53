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
    const std::unordered_set<const SignalBase*> signals = std::move(m_signals);
    m_signals.clear();
    for (const SignalBase* signal : signals) {
        signal->Disconnect(*this);
    }
}

void Observer::AddSignal(const SignalBase* signal) const
{
    m_signals.insert(signal);
}

void Observer::RemoveSignal(const SignalBase* signal) const noexcept
{
    m_signals.erase(signal);
}

} // namespace hl::signals
