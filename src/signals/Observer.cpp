#include "signals/Observer.h"

#include "signals/SignalBase.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::signals {

// The signals of one observer. Most observers (the objects of a document)
// connect to a handful of signals, which a short list holds without an
// allocation per entry; one that connects to many (a view watching every
// object) moves them into a hash set, where each one is found at once.
class Observer::Signals {
public:
    void Insert(const SignalBase* signal)
    {
        if (!m_many.empty()) {
            m_many.insert(signal);
            return;
        }
        if (std::find(m_few.begin(), m_few.end(), signal) != m_few.end()) {
            return;
        }
        if (m_few.size() < maxFew) {
            if (m_few.empty()) {
                m_few.reserve(initialFew);
            }
            m_few.push_back(signal);
            return;
        }
        m_many.reserve(2 * maxFew);
        m_many.insert(m_few.begin(), m_few.end());
        m_many.insert(signal);
        std::vector<const SignalBase*>().swap(m_few);
    }

    void Erase(const SignalBase* signal) noexcept
    {
        if (!m_many.empty()) {
            m_many.erase(signal);
            return;
        }
        const auto it = std::find(m_few.begin(), m_few.end(), signal);
        if (it != m_few.end()) {
            *it = m_few.back();
            m_few.pop_back();
        }
    }

    std::size_t GetSize() const noexcept { return m_many.empty() ? m_few.size() : m_many.size(); }

    // Every signal, in no particular order.
    std::vector<const SignalBase*> Take()
    {
        if (m_many.empty()) {
            return std::move(m_few);
        }
        return {m_many.begin(), m_many.end()};
    }

private:
    static constexpr std::size_t initialFew = 4;
    static constexpr std::size_t maxFew = 16;

    std::vector<const SignalBase*> m_few;
    std::unordered_set<const SignalBase*> m_many;
};

void Observer::SignalsDeleter::operator()(Signals* signals) const noexcept
{
    delete signals;
}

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
    const SignalsPointer signals = std::move(m_signals);
    if (!signals) {
        return;
    }
    for (const SignalBase* signal : signals->Take()) {
        signal->Disconnect(*this);
    }
}

void Observer::AddSignal(const SignalBase* signal) const
{
    if (!m_signals) {
        m_signals.reset(new Signals());
    }
    m_signals->Insert(signal);
}

void Observer::RemoveSignal(const SignalBase* signal) const noexcept
{
    if (m_signals) {
        m_signals->Erase(signal);
    }
}

std::size_t Observer::GetSignalCount() const noexcept
{
    return m_signals ? m_signals->GetSize() : 0;
}

} // namespace hl::signals
