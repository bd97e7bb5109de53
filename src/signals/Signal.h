#pragma once

// The program's own signals: one handler per observer, called synchronously
// in the order of connection. Single-threaded; nothing is locked.

#include "signals/Connection.h"
#include "signals/Observer.h"
#include "signals/ScopedBlock.h"
#include "signals/UntypedSignal.h"

#include <functional>
#include <memory>

namespace hl::signals {

template <class Signature>
class Signal;

// Only wraps handlers into connections and unwraps them to call them; the
// bookkeeping is UntypedSignal's, compiled once for all signatures.
template <class... Args>
class Signal<void(Args...)> : public UntypedSignal {
public:
    using Function = std::function<void(Args...)>;

    Signal() = default;
    // Connections belong to the original: a copy starts unconnected and
    // assignment keeps the target's own connections.
    Signal(const Signal&)
        : Signal()
    {
    }
    Signal& operator=(const Signal&) { return *this; }

    // Connects the observer's handler; an observer has at most one handler per signal.
    void Connect(const Observer& observer, const Function& function) const
    {
        AddConnection(observer, &MakeHandler, &function);
    }

    // Drops the connections whose observer is a StateObjectType (by run-time
    // type) and keeps the others. The type is a parameter because state objects
    // live in a layer above this one.
    template <class StateObjectType>
    void DisconnectStateObjects() const
    {
        DisconnectIf(
            [](const Observer& observer) { return dynamic_cast<const StateObjectType*>(&observer) != nullptr; });
    }

    // Calls every connected handler in connection order, each on a copy of it,
    // so a handler may disconnect its own observer. Observers disconnected
    // during the emission are skipped; observers connected during it are not
    // called before the next emission.
    void operator()(Args... args)
    {
        if (IsIdle()) {
            return;
        }
        auto call = [&args...](const Connection& connection) {
            const Function& stored = static_cast<const Handler&>(connection).function;
            // An empty handler keeps its observer connected and is never called.
            if (stored) {
                const Function handler = stored;
                handler(args...);
            }
        };
        Emit([](void* context, const Connection& connection) { (*static_cast<decltype(call)*>(context))(connection); },
             &call);
    }

private:
    struct Handler final : Connection {
        Handler(const Observer& observer, const Function& function)
            : Connection(observer)
            , function(function)
        {
        }
        const Function function;
    };

    static std::unique_ptr<Connection> MakeHandler(const Observer& observer, const void* function)
    {
        return std::make_unique<Handler>(observer, *static_cast<const Function*>(function));
    }
};

} // namespace hl::signals
