#include "signals/UntypedSignal.h"

#include "signals/ConnectionIndex.h"
#include "signals/Observer.h"
#include "utils/Exception.h"

#include <array>
#include <span>
#include <vector>

namespace hl::signals {

namespace {

// Observers an emission lists on the stack; more go to the heap.
constexpr std::size_t StackObservers = 16;

// Every property of every object holds a signal: it stays its virtual table,
// the pointer to its connections and the blocked flag.
static_assert(sizeof(UntypedSignal) <= 3 * sizeof(void*));

} // namespace

// One running emission; the emissions form a stack so that a handler may emit
// the same signal again.
struct UntypedSignal::Emission {
    Emission* outer;
    bool signalDestroyed = false;
};

struct UntypedSignal::State {
    ConnectionIndex connections;
    // The connections in connection order.
    Connection* first = nullptr;
    Connection* last = nullptr;
    // The innermost running emission.
    Emission* emission = nullptr;
};

void UntypedSignal::StateDeleter::operator()(State* state) const noexcept
{
    delete state;
}

UntypedSignal::~UntypedSignal()
{
    DisconnectAll();
    // A handler destroyed this signal: the emissions still on the stack must not touch it.
    if (m_state) {
        for (Emission* emission = m_state->emission; emission != nullptr; emission = emission->outer) {
            emission->signalDestroyed = true;
        }
    }
}

void UntypedSignal::AddConnection(const Observer& observer, MakeConnection make, const void* handler) const
{
    // The observer's own short list of signals tells whether it is connected
    // here already: looking in the index would read a bucket of a signal that
    // thousands observe, and a new observer is connected nowhere.
    if (!observer.AddSignal(this)) {
        HL_THROW_MESSAGE("m_observers.find(&observer) == m_observers.end()");
    }
    Connection* connection = nullptr;
    try {
        if (!m_state) {
            m_state.reset(new State());
        }
        connection = &m_state->connections.Insert(make(observer, handler));
    } catch (...) {
        observer.RemoveSignal(this);
        ReleaseIfEmpty();
        throw;
    }
    Append(*connection);
}

void UntypedSignal::Disconnect(const Observer& observer) const
{
    if (!m_state) {
        return;
    }
    std::unique_ptr<Connection> connection = m_state->connections.Remove(&observer);
    if (connection) {
        Release(std::move(connection));
        ReleaseIfEmpty();
    }
}

void UntypedSignal::DisconnectAll() const
{
    DisconnectIf([](const Observer&) { return true; });
    if (m_state && !m_state->connections.IsEmpty()) {
        HL_THROW_MESSAGE("m_container.empty()");
    }
}

void UntypedSignal::DisconnectIf(Selects selects) const
{
    if (!m_state) {
        return;
    }
    for (Connection* connection = m_state->first; connection != nullptr;) {
        Connection* const next = connection->next;
        if (selects(*connection->observer)) {
            std::unique_ptr<Connection> removed = m_state->connections.Remove(connection->observer);
            // The order and the index hold the same connections.
            HL_ASSERT(removed.get() == connection);
            Release(std::move(removed));
        }
        connection = next;
    }
    ReleaseIfEmpty();
}

void UntypedSignal::Emit(Invoke invoke, void* context)
{
    if (IsIdle() || m_state->connections.IsEmpty()) {
        return;
    }

    // The emission remembers who was connected when it started and looks each
    // of them up when its turn comes; so changes made by the handlers reach
    // every running emission without any of them keeping copies.
    const std::size_t count = m_state->connections.GetSize();
    std::array<const Observer*, StackObservers> onStack;
    std::vector<const Observer*> onHeap;
    if (count > onStack.size()) {
        onHeap.resize(count);
    }
    const std::span<const Observer*> observers =
        onHeap.empty() ? std::span<const Observer*>(onStack.data(), count) : std::span<const Observer*>(onHeap);
    auto listed = observers.begin();
    for (const Connection* connection = m_state->first; connection != nullptr; connection = connection->next) {
        *listed++ = connection->observer;
    }

    Emission emission{m_state->emission};
    m_state->emission = &emission;
    struct Pop {
        const UntypedSignal* signal;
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

    for (const Observer* observer : observers) {
        const Connection* connection = m_state->connections.Find(observer);
        if (connection == nullptr) {
            continue;
        }
        invoke(context, *connection);
        if (emission.signalDestroyed) {
            return;
        }
    }
}

void UntypedSignal::Append(Connection& connection) const noexcept
{
    connection.previous = m_state->last;
    connection.next = nullptr;
    (m_state->last != nullptr ? m_state->last->next : m_state->first) = &connection;
    m_state->last = &connection;
}

void UntypedSignal::Unlink(Connection& connection) const noexcept
{
    (connection.previous != nullptr ? connection.previous->next : m_state->first) = connection.next;
    (connection.next != nullptr ? connection.next->previous : m_state->last) = connection.previous;
    connection.previous = nullptr;
    connection.next = nullptr;
}

void UntypedSignal::Release(std::unique_ptr<Connection> connection) const noexcept
{
    Unlink(*connection);
    connection->observer->RemoveSignal(this);
}

void UntypedSignal::ReleaseIfEmpty() const noexcept
{
    if (m_state && m_state->connections.IsEmpty() && m_state->emission == nullptr) {
        m_state.reset();
    }
}

} // namespace hl::signals
