#pragma once

#include <memory>

namespace hl::signals {

class Observer;

// One observer's handler on one signal. The typed signal derives the holder of
// the handler from it, so that UntypedSignal keeps, orders and finds the
// connections without knowing the handler's signature, and a connection costs
// a single allocation.
struct Connection {
    explicit Connection(const Observer& observer) noexcept
        : observer(&observer)
    {
    }
    virtual ~Connection() = default;

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Observer* const observer;
    // Neighbours in connection order; UntypedSignal links them.
    Connection* previous = nullptr;
    Connection* next = nullptr;
    // The next connection in the same bucket of the ConnectionIndex; each
    // connection owns the ones after it in its bucket.
    std::unique_ptr<Connection> nextInBucket;
};

} // namespace hl::signals
