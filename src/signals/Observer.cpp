#include "signals/Observer.h"

#include "signals/SignalBase.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

namespace hl::signals {

// The signals of one observer. Most observers (the objects of a document)
// connect to a handful of signals, which a short list holds without an
// allocation per entry; one that connects to many (a task that thousands of
// hauls come into, a view watching every object) moves them into an open
// hash table of the signals themselves, where each one is found at once and
// no entry costs an allocation of its own.
class Observer::Signals {
public:
    // False when the signal is listed already.
    bool Insert(const SignalBase* signal)
    {
        if (!m_slots.empty()) {
            return InsertMany(signal);
        }
        if (std::find(m_few.begin(), m_few.end(), signal) != m_few.end()) {
            return false;
        }
        if (m_few.size() < maxFew) {
            if (m_few.empty()) {
                m_few.reserve(initialFew);
            }
            m_few.push_back(signal);
            return true;
        }
        Rehash(4 * maxFew);
        for (const SignalBase* few : m_few) {
            InsertMany(few);
        }
        std::vector<const SignalBase*>().swap(m_few);
        return InsertMany(signal);
    }

    void Erase(const SignalBase* signal) noexcept
    {
        if (!m_slots.empty()) {
            EraseMany(signal);
            return;
        }
        const auto it = std::find(m_few.begin(), m_few.end(), signal);
        if (it != m_few.end()) {
            *it = m_few.back();
            m_few.pop_back();
        }
    }

    std::size_t GetSize() const noexcept { return m_slots.empty() ? m_few.size() : m_many; }

    // Every signal, in no particular order.
    std::vector<const SignalBase*> Take()
    {
        if (m_slots.empty()) {
            return std::move(m_few);
        }
        std::vector<const SignalBase*> all;
        all.reserve(m_many);
        for (const SignalBase* signal : m_slots) {
            if (signal != nullptr) {
                all.push_back(signal);
            }
        }
        return all;
    }

private:
    static constexpr std::size_t initialFew = 4;
    static constexpr std::size_t maxFew = 16;

    // The slot a signal is looked for from; the table's size is a power of two.
    std::size_t Home(const SignalBase* signal) const noexcept
    {
        // Signals lie at least eight bytes apart: the low bits say nothing.
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(signal) >> 3);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }

    bool InsertMany(const SignalBase* signal)
    {
        // At most half full, so that runs of taken slots stay short.
        if (2 * (m_many + 1) > m_slots.size()) {
            Rehash(2 * m_slots.size());
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Home(signal);; i = (i + 1) & mask) {
            if (m_slots[i] == signal) {
                return false;
            }
            if (m_slots[i] == nullptr) {
                m_slots[i] = signal;
                ++m_many;
                return true;
            }
        }
    }

    void EraseMany(const SignalBase* signal) noexcept
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t hole = Home(signal);
        while (m_slots[hole] != signal) {
            if (m_slots[hole] == nullptr) {
                return;
            }
            hole = (hole + 1) & mask;
        }
        // Moves back the entries after the hole that would no longer be
        // found past it, so that no slot needs a mark of a removed entry.
        for (std::size_t i = (hole + 1) & mask; m_slots[i] != nullptr; i = (i + 1) & mask) {
            const std::size_t home = Home(m_slots[i]);
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = nullptr;
        --m_many;
    }

    void Rehash(std::size_t size)
    {
        std::vector<const SignalBase*> old(size, nullptr);
        old.swap(m_slots);
        m_shift = 64 - static_cast<unsigned>(std::countr_zero(size));
        m_many = 0;
        for (const SignalBase* signal : old) {
            if (signal != nullptr) {
                InsertMany(signal);
            }
        }
    }

    std::vector<const SignalBase*> m_few;
    // Empty until the observer has more than maxFew signals; then null marks
    // a free slot.
    std::vector<const SignalBase*> m_slots;
    std::size_t m_many = 0;
    unsigned m_shift = 64;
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

bool Observer::AddSignal(const SignalBase* signal) const
{
    if (!m_signals) {
        m_signals.reset(new Signals());
    }
    return m_signals->Insert(signal);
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
