#pragma once

// The program's own signals: one handler per observer, called synchronously
// in the order of connection. Single-threaded; nothing is locked.

#include "signals/Observer.h"
#include "signals/ScopedBlock.h"
#include "signals/SignalBase.h"
#include "utils/Exception.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index_container.hpp>

#include <functional>
#include <memory>

namespace hl::signals {

template <class Signature>
class Signal;

template <class... Args>
class Signal<void(Args...)> : public SignalBase {
public:
    using Function = std::function<void(Args...)>;

    Signal() = default;
    // Connections belong to the original: a copy starts unconnected and
    // assignment keeps the target's own connections.
    Signal(const Signal&) : Signal() {}
    Signal& operator=(const Signal&) { return *this; }
    ~Signal() override;

    // Connects the observer's handler; an observer has at most one handler per signal.
    void Connect(const Observer& observer, const Function& function) const;
    void Disconnect(const Observer& observer) const override;
    void DisconnectAll() const;

    // Drops the connections whose observer is a StateObjectType (by run-time
    // type) and keeps the others. The type is a parameter because state objects
    // live in a layer above this one.
    template <class StateObjectType>
    void DisconnectStateObjects() const;

    // Calls every connected handler in connection order, each on a copy of it,
    // so a handler may disconnect its own observer. Observers disconnected
    // during the emission are skipped; observers connected during it are not
    // called before the next emission.
    void operator()(Args... args);

    void Block() override { m_blocked = true; }
    void Unblock() override { m_blocked = false; }
    bool IsBlocked() const override { return m_blocked; }

private:
    struct Connection {
        const Observer* observer;
        // Not part of any key; emptied in place when the observer leaves mid-emission.
        mutable Function function;
    };

    using Container = boost::multi_index_container<
        Connection,
        boost::multi_index::indexed_by<
            boost::multi_index::sequenced<>,
            boost::multi_index::hashed_unique<
                boost::multi_index::member<Connection, const Observer*, &Connection::observer>>>>;

    // Every running emission walks its own copy of the connections; the copies
    // form a stack so that a handler may emit the same signal again.
    struct Emission {
        Container connections;
        Emission* outer;
        bool signalDestroyed = false;
    };

    // The connections and the innermost running emission: made with the first
    // connection and released once the last is gone and no emission runs. A
    // program holds many signals that nobody observes, and those allocate
    // nothing.
    struct State {
        Container connections;
        Emission* emission = nullptr;
    };

    template <class F>
    void ForEachEmission(const Observer& observer, F&& f) const
    {
        if (!m_state) {
            return;
        }
        for (Emission* emission = m_state->emission; emission != nullptr; emission = emission->outer) {
            auto& byObserver = emission->connections.template get<1>();
            auto it = byObserver.find(&observer);
            if (it != byObserver.end()) {
                f(it);
            }
        }
    }

    template <class Iterator>
    Iterator Erase(Iterator it) const;

    using ObserverIndex = typename Container::template nth_index<1>::type;

    // The connections by observer; only while there are any.
    ObserverIndex& Observers() const { return m_state->connections.template get<1>(); }
    void ReleaseIfEmpty() const noexcept
    {
        if (m_state && m_state->connections.empty() && m_state->emission == nullptr) {
            m_state.reset();
        }
    }

    mutable std::unique_ptr<State> m_state;
    bool m_blocked = false;
};

template <class... Args>
Signal<void(Args...)>::~Signal()
{
    DisconnectAll();
    // A handler destroyed this signal: the emissions still on the stack must not touch it.
    if (m_state) {
        for (Emission* emission = m_state->emission; emission != nullptr; emission = emission->outer) {
            emission->signalDestroyed = true;
        }
    }
}

template <class... Args>
void Signal<void(Args...)>::Connect(const Observer& observer, const Function& function) const
{
    if (m_state && Observers().find(&observer) != Observers().end()) {
        HL_THROW_MESSAGE("m_observers.find(&observer) == m_observers.end()");
    }
    ForEachEmission(observer, [](auto it) { HL_ASSERT(!it->function); });

    if (!m_state) {
        m_state = std::make_unique<State>();
    }
    m_state->connections.push_back(Connection{&observer, function});
    try {
        observer.AddSignal(this);
    } catch (...) {
        Observers().erase(&observer);
        ReleaseIfEmpty();
        throw;
    }
    // The observer left during a running emission and is back: its new handler
    // runs in its old place.
    ForEachEmission(observer, [&function](auto it) { it->function = function; });
}

template <class... Args>
template <class Iterator>
Iterator Signal<void(Args...)>::Erase(Iterator it) const
{
    const Observer& observer = *it->observer;
    ForEachEmission(observer, [](auto emitted) { emitted->function = nullptr; });
    observer.RemoveSignal(this);
    return Observers().erase(it);
}

template <class... Args>
void Signal<void(Args...)>::Disconnect(const Observer& observer) const
{
    if (!m_state) {
        return;
    }
    auto it = Observers().find(&observer);
    if (it != Observers().end()) {
        Erase(it);
        ReleaseIfEmpty();
    }
}

template <class... Args>
void Signal<void(Args...)>::DisconnectAll() const
{
    if (!m_state) {
        return;
    }
    for (auto it = Observers().begin(); it != Observers().end();) {
        it = Erase(it);
    }
    if (!m_state->connections.empty()) {
        HL_THROW_MESSAGE("m_container.empty()");
    }
    ReleaseIfEmpty();
}

template <class... Args>
template <class StateObjectType>
void Signal<void(Args...)>::DisconnectStateObjects() const
{
    if (!m_state) {
        return;
    }
    for (auto it = Observers().begin(); it != Observers().end();) {
        if (dynamic_cast<const StateObjectType*>(it->observer) != nullptr) {
            it = Erase(it);
        } else {
            ++it;
        }
    }
    ReleaseIfEmpty();
}

template <class... Args>
void Signal<void(Args...)>::operator()(Args... args)
{
    if (m_blocked || !m_state || m_state->connections.empty()) {
        return;
    }

    Emission emission{m_state->connections, m_state->emission};
    m_state->emission = &emission;
    struct Pop {
        const Signal* signal;
        Emission* emission;
        ~Pop()
        {
            if (!emission->signalDestroyed) {
                signal->m_state->emission = emission->outer;
                // Observers that left during the emission may have been the last.
                signal->ReleaseIfEmpty();
            }
        }
    } pop{this, &emission};

    for (const Connection& connection : emission.connections) {
        if (!connection.function) {
            continue;
        }
        const Function handler = connection.function;
        handler(args...);
        if (emission.signalDestroyed) {
            return;
        }
    }
}

} // namespace hl::signals
