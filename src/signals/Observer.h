#pragma once

#include <cstddef>
#include <memory>
#include <unordered_set>

namespace hl::signals {

class SignalBase;

// Base of anything that connects handlers to signals. It remembers its signals
// and disconnects from all of them when destroyed, so no signal ever calls a
// handler of a dead observer.
class Observer {
public:
    Observer() = default;
    // Connections belong to one address: a copy starts unconnected and
    // assignment keeps the target's own connections.
    Observer(const Observer&) noexcept;
    Observer& operator=(const Observer&) noexcept;
    virtual ~Observer();

    // Disconnects this observer from every signal it is connected to.
    void DisconnectAll();

    // Bookkeeping for signals; called only by Signal's connect and disconnect.
    // False when the signal is noted already: the observer is connected to it.
    bool AddSignal(const SignalBase* signal) const;
    void RemoveSignal(const SignalBase* signal) const noexcept;
    // How many signals it is connected to: one less for each that went away
    // or let it go.
    std::size_t GetSignalCount() const noexcept;

private:
    class Signals;
    struct SignalsDeleter {
        void operator()(Signals* signals) const noexcept;
    };
    using SignalsPointer = std::unique_ptr<Signals, SignalsDeleter>;

    // Made with the first connection: most observers never connect.
    mutable SignalsPointer m_signals;
};

} // namespace hl::signals
