#pragma once

#include "signals/Connection.h"
#include "signals/SignalBase.h"

#include <memory>

namespace hl::signals {

class Observer;

// Everything of a signal that does not depend on its handlers' signature: the
// connections by observer in connection order, blocking, and the running
// emissions. Signal<void(Args...)> only adds the typed handlers, so this is
// compiled once instead of once per signature in every file that includes a
// signal.
class UntypedSignal : public SignalBase {
public:
    UntypedSignal(const UntypedSignal&) = delete;
    UntypedSignal& operator=(const UntypedSignal&) = delete;
    ~UntypedSignal() override;

    void Disconnect(const Observer& observer) const override;
    void DisconnectAll() const;

    void Block() override { m_blocked = true; }
    void Unblock() override { m_blocked = false; }
    bool IsBlocked() const override { return m_blocked; }

protected:
    UntypedSignal() = default;

    // Makes the connection that holds the typed handler.
    using MakeConnection = std::unique_ptr<Connection> (*)(const Observer& observer, const void* handler);
    // Connects the observer with the connection make(observer, handler); fails
    // when the observer is connected already, before anything is made.
    void AddConnection(const Observer& observer, MakeConnection make, const void* handler) const;

    using Selects = bool (*)(const Observer& observer);
    // Disconnects the observers that Selects picks and keeps the others.
    void DisconnectIf(Selects selects) const;

    // True when an emission calls nothing for sure: then the typed signal
    // skips Emit, and a signal that nobody observes costs one test to emit.
    bool IsIdle() const noexcept { return m_blocked || m_state == nullptr; }

    using Invoke = void (*)(void* context, const Connection& connection);
    // Calls invoke(context, connection) for the connection of every observer
    // connected when the emission starts, in connection order, as that
    // observer is connected at the moment of its call: one that left is
    // skipped, one that left and came back gets its new handler in its old
    // place, and one that arrived during the emission waits for the next.
    // Stops, touching nothing, when a call destroys the signal.
    void Emit(Invoke invoke, void* context);

private:
    struct Emission;
    struct State;
    // Out of line, so that the inline constructor need not see State.
    struct StateDeleter {
        void operator()(State* state) const noexcept;
    };

    void Append(Connection& connection) const noexcept;
    void Unlink(Connection& connection) const noexcept;
    // Unlinks the connection and lets its observer forget this signal; the
    // handler is destroyed last, when the signal is consistent again.
    void Release(std::unique_ptr<Connection> connection) const noexcept;
    void ReleaseIfEmpty() const noexcept;

    // The connections and the innermost running emission: made with the first
    // connection and released once the last is gone and no emission runs. A
    // program holds many signals that nobody observes, and those allocate
    // nothing.
    mutable std::unique_ptr<State, StateDeleter> m_state;
    bool m_blocked = false;
};

} // namespace hl::signals
