#pragma once

namespace hl::signals {

class Observer;

// Type-erased side of a signal, seen by observers and ScopedBlock.
class SignalBase {
public:
    virtual ~SignalBase() = default;

    // Removes the observer's connection; an observer that is not connected is ignored.
    virtual void Disconnect(const Observer& observer) const = 0;

    // While blocked, emitting calls no handler (and nothing is replayed later).
    virtual void Block() = 0;
    virtual void Unblock() = 0;
    virtual bool IsBlocked() const = 0;

protected:
    SignalBase() = default;
    SignalBase(const SignalBase&) = default;
    SignalBase& operator=(const SignalBase&) = default;
};

} // namespace hl::signals
