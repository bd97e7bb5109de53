/*
 * Connects handlers that log a name or count their calls, emits, and compares the outcome with the
 * expected sequence. Many tests change the signal from inside a running handler: Emit lists the
 * observers when it starts and looks each one up again at its turn, so the expected logs follow
 * from who was listed and who is still connected. Others destroy an observer or the signal and
 * check that the surviving side has forgotten the dead one. The last two tests use many signals or
 * observers and move the work between threads.
 */
#include "signals/Signal.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

using hl::signals::Observer;
using hl::signals::ScopedBlock;
using hl::signals::Signal;

using hl::utils::test::ThrownText;

// The typed side adds no data to a signal, whatever the signature.
static_assert(sizeof(Signal<void()>) == sizeof(hl::signals::UntypedSignal));
static_assert(sizeof(Signal<void(std::unordered_set<int>&, const std::string&)>) == sizeof(hl::signals::UntypedSignal));

namespace {

class SignalTest : public ::testing::Test {
protected:
    // Connects a handler that records the observer's name.
    void Connect(Signal<void()>& signal, const Observer& observer, const std::string& name)
    {
        // The name is captured by value, since the parameter often refers to a temporary string
        // that is gone before the emission.
        signal.Connect(observer, [this, name] { m_calls.push_back(name); });
    }

    // Clears the log first, so the result shows this one emission. A handler that emits again must
    // call the signal directly, or it would wipe the log of the emission around it.
    std::vector<std::string> Emit(Signal<void()>& signal)
    {
        m_calls.clear();
        signal();
        return m_calls;
    }

    using Calls = std::vector<std::string>;

    // Declared before the observers and so destroyed after them: observers still connected at the
    // end of a test leave a live signal.
    Signal<void()> m_signal;
    Observer m_a, m_b, m_c, m_d;
    Calls m_calls;
};

} // namespace

TEST_F(SignalTest, HandlersRunInConnectionOrderAndReconnectingMovesToTheEnd)
{
    EXPECT_EQ(Emit(m_signal), Calls{});
    Connect(m_signal, m_a, "A");
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C");
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B", "C"}));

    m_signal.Disconnect(m_b);
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "C"}));
    Connect(m_signal, m_b, "B");
    // A new connection is appended, so B does not get its old place between A and C back.
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "C", "B"}));

    m_signal.Disconnect(m_d); // never connected: ignored
    m_signal.DisconnectAll();
    EXPECT_EQ(Emit(m_signal), Calls{});
    Connect(m_signal, m_a, "A"); // DisconnectAll really released the observer
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
}

TEST_F(SignalTest, ConnectingAnObserverTwiceFails)
{
    Connect(m_signal, m_a, "A");
    // The text is the one AddConnection throws with, so both have to change together. It throws
    // before the second handler is made, which is why the first one still runs below.
    EXPECT_EQ(ThrownText([&] { Connect(m_signal, m_a, "A2"); }), "m_observers.find(&observer) == m_observers.end()");
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
}

TEST_F(SignalTest, BlockedSignalCallsNothingAndReplaysNothing)
{
    Connect(m_signal, m_a, "A");
    Connect(m_signal, m_b, "B");
    m_signal.Block();
    // A blocked signal counts as idle, so the call returns before any observer is listed; nothing
    // is stored that Unblock could replay.
    EXPECT_EQ(Emit(m_signal), Calls{});
    m_signal.Unblock();
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));

    {
        ScopedBlock outer(m_signal);
        {
            // Finds the signal blocked already and therefore leaves it blocked when it ends.
            ScopedBlock inner(m_signal);
            EXPECT_EQ(Emit(m_signal), Calls{});
        }
        // The inner guard must not lift the outer one.
        EXPECT_TRUE(m_signal.IsBlocked());
        EXPECT_EQ(Emit(m_signal), Calls{});
    }
    EXPECT_FALSE(m_signal.IsBlocked());
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
}

TEST_F(SignalTest, ChangesMadeByAHandlerDuringEmission)
{
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C");
    int round = 0;
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        // Limited to the first emission, because connecting D a second time would throw.
        if (++round == 1) {
            m_signal.Disconnect(m_c);
            Connect(m_signal, m_d, "D");
        }
    });
    // A was connected last; move it to the front.
    m_signal.Disconnect(m_b);
    m_signal.Disconnect(m_c);
    // With B and C removed only A is left, so appending them again gives the order A, B, C.
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C");

    // The emission listed A, B and C. C's lookup finds no connection at its turn, and D was never
    // on the list.
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));      // C dropped, D not yet
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B", "D"})); // D from the next emission on
}

TEST_F(SignalTest, ReconnectingDuringEmissionRunsTheNewHandlerInTheOldPlace)
{
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        m_signal.Disconnect(m_c);
        Connect(m_signal, m_c, "C2");
    });
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C1");
    // The list holds observers, not connections: the lookup of C at the third place finds the
    // connection made a moment ago, so C2 runs and C1 does not.
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B", "C2"}));
    // The reconnection appended C2 behind B for good.
    m_signal.Disconnect(m_a);
    EXPECT_EQ(Emit(m_signal), (Calls{"B", "C2"}));
}

TEST_F(SignalTest, HandlerThatDropsItsOwnObserverFinishesOnItsCopy)
{
    auto self = std::make_unique<Observer>();
    auto text = std::make_shared<std::string>("alive");
    // The captured text lives inside the closure. Reading it after the reset works because the
    // signal calls a copy of the stored handler, which keeps its own shared pointer.
    m_signal.Connect(*self, [&, text] {
        self.reset(); // destroys the connection and the stored handler
        m_calls.push_back(*text);
    });
    Connect(m_signal, m_b, "B");
    EXPECT_EQ(Emit(m_signal), (Calls{"alive", "B"}));
    EXPECT_EQ(Emit(m_signal), (Calls{"B"}));
}

TEST_F(SignalTest, HandlerDestroyingAnotherObserverSkipsIt)
{
    auto later = std::make_unique<Observer>();
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        // The running emission still lists the address of the dead observer, but uses it as a
        // lookup key without dereferencing it, and the lookup finds nothing.
        later.reset();
    });
    Connect(m_signal, *later, "later");
    Connect(m_signal, m_b, "B");
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
}

TEST_F(SignalTest, DestroyingEitherSideReleasesTheOther)
{
    Signal<void()> other;
    {
        Observer temporary;
        Connect(m_signal, temporary, "T");
        Connect(other, temporary, "T");
        Connect(m_signal, m_a, "A");
    }
    // The observer's destruction removed it from both signals it was connected to, and A stayed.
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    EXPECT_EQ(Emit(other), Calls{});

    auto shortLived = std::make_unique<Signal<void()>>();
    Connect(*shortLived, m_b, "B");
    Connect(m_signal, m_b, "B");
    shortLived.reset();
    // m_b must no longer know the dead signal: disconnecting everything only
    // touches live ones, and m_b can still use m_signal normally.
    m_b.DisconnectAll();
    // B is absent because its DisconnectAll left m_signal as well.
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    Connect(m_signal, m_b, "B");
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
}

TEST_F(SignalTest, CopiesDoNotShareConnections)
{
    Connect(m_signal, m_a, "A");
    // The copy constructor starts from an empty signal, so A is not carried over.
    Signal<void()> copy(m_signal);
    EXPECT_EQ(Emit(copy), Calls{});

    {
        // Connections are keyed by the observer's address, so this copy is an observer of its own,
        // independent of m_a.
        Observer observerCopy(m_a);
        Connect(copy, observerCopy, "copy");
        EXPECT_EQ(Emit(copy), (Calls{"copy"}));
    }
    // The copy's destruction left the original's connection alone.
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    EXPECT_EQ(Emit(copy), Calls{});

    Signal<void()> assigned;
    Connect(assigned, m_b, "B");
    // Assignment changes nothing in the target: B stays and A does not come along.
    assigned = m_signal;
    EXPECT_EQ(Emit(assigned), (Calls{"B"}));
}

TEST_F(SignalTest, ReentrantEmission)
{
    int depth = 0;
    bool changed = false;
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A" + std::to_string(depth));
        if (depth == 0) {
            ++depth;
            m_signal();
            --depth;
        }
    });
    m_signal.Connect(m_b, [&] {
        m_calls.push_back("B" + std::to_string(depth));
        // The flag keeps the change to a single time; repeating it in the second emission would
        // connect D twice and throw.
        if (depth == 1 && !changed) {
            changed = true;
            m_signal.Disconnect(m_c); // seen by the outer emission too
            Connect(m_signal, m_d, "D");
        }
    });
    Connect(m_signal, m_c, "C");
    // The outer emission logs A0 and starts the inner one, which logs A1 and B1. B1 removes C, so
    // neither emission reaches it, and D is on neither list. The outer one then ends with B0.
    EXPECT_EQ(Emit(m_signal), (Calls{"A0", "A1", "B1", "B0"}));

    // Afterwards the signal is back in its idle state: C connects freshly.
    Connect(m_signal, m_c, "C");
    // The order is now A, B, D, C. The inner emission runs completely between A0 and B0, and the
    // outer one then goes on with D and C.
    EXPECT_EQ(Emit(m_signal), (Calls{"A0", "A1", "B1", "D", "C", "B0", "D", "C"}));
}

TEST_F(SignalTest, ReconnectDuringNestedEmissionReachesOuterEmissionToo)
{
    int depth = 0;
    m_signal.Connect(m_a, [&] {
        // The outer call raises depth to 1 and emits; the inner call raises it to 2 without
        // emitting, so the nesting stops there.
        if (depth++ == 0) {
            m_signal();
        }
    });
    m_signal.Connect(m_b, [&] {
        // True in the inner emission only. Setting depth to 3 keeps the outer emission's call of B
        // from reconnecting C again.
        if (depth == 2) {
            m_signal.Disconnect(m_c);
            Connect(m_signal, m_c, "C2");
            depth = 3;
        }
    });
    Connect(m_signal, m_c, "C1");
    // Both emissions listed C before the change, and both look it up afterwards, so C2 runs twice
    // and C1 not at all.
    EXPECT_EQ(Emit(m_signal), (Calls{"C2", "C2"}));
}

TEST_F(SignalTest, ThrowingHandlerStopsTheEmissionAndLeavesTheSignalUsable)
{
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        m_signal.Disconnect(m_c);
        throw std::logic_error("handler failed");
    });
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C");
    m_calls.clear();
    // While the exception unwinds Emit, the destructor of its Pop object takes the emission off
    // the stack. Otherwise the state would keep a pointer to a dead local, and it would not be
    // released when empty.
    EXPECT_THROW(m_signal(), std::logic_error);
    EXPECT_EQ(m_calls, (Calls{"A"}));

    // No trace of the aborted emission is left behind.
    m_signal.Disconnect(m_a);
    Connect(m_signal, m_c, "C");
    // C was dropped before the throw and has been connected afresh, so it follows B.
    EXPECT_EQ(Emit(m_signal), (Calls{"B", "C"}));
}

TEST_F(SignalTest, HandlerMayDestroyTheSignal)
{
    auto signal = std::make_unique<Signal<void()>>();
    signal->Connect(m_a, [&] {
        m_calls.push_back("A");
        // The destructor disconnects both observers, but the state stays because an emission runs.
        // Through it the destructor reaches that emission and marks it, and Emit returns without
        // touching the signal again, so B is not called.
        signal.reset();
    });
    Connect(*signal, m_b, "B");
    m_calls.clear();
    (*signal)();
    EXPECT_EQ(m_calls, (Calls{"A"}));
    EXPECT_EQ(signal, nullptr);
    // m_a and m_b were released and can be destroyed or reused safely.
    Connect(m_signal, m_a, "A");
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
}

TEST_F(SignalTest, HandlerMayDestroyTheSignalDuringNestedEmission)
{
    auto signal = std::make_unique<Signal<void()>>();
    int depth = 0;
    signal->Connect(m_a, [&] {
        m_calls.push_back("A");
        if (depth++ == 0) {
            (*signal)();
        } else {
            // Runs in the inner emission. The destructor follows the chain of outer emissions and
            // marks both, so both stop before B and the log holds two A's.
            signal.reset();
        }
    });
    Connect(*signal, m_b, "B");
    m_calls.clear();
    (*signal)();
    EXPECT_EQ(m_calls, (Calls{"A", "A"}));
}

namespace {

// Differs from a plain Observer by its run-time type alone, which is what the dynamic_cast in
// DisconnectStateObjects tests.
class DerivedObserver : public Observer {};

} // namespace

TEST_F(SignalTest, DisconnectStateObjectsKeepsOtherObservers)
{
    DerivedObserver first, second;
    Connect(m_signal, m_a, "A");
    Connect(m_signal, first, "first");
    Connect(m_signal, m_b, "B");
    Connect(m_signal, second, "second");
    // Removes one connection from the middle and one from the end of the order; A and B must be
    // linked to each other afterwards.
    m_signal.DisconnectStateObjects<DerivedObserver>();
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
    Connect(m_signal, first, "first"); // fully released
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B", "first"}));
}

TEST(Signal, HandlersShareReferenceArgumentsAndGetValues)
{
    Signal<void(std::unordered_set<int>&, int)> collect;
    Observer a, b;
    collect.Connect(a, [](std::unordered_set<int>& set, int value) { set.insert(value); });
    collect.Connect(b, [](std::unordered_set<int>& set, int value) { set.insert(value * 10); });
    std::unordered_set<int> set;
    collect(set, 4);
    // Both handlers write to the caller's set: a adds 4, and b gets the same 4 and adds 40.
    EXPECT_EQ(set, (std::unordered_set<int>{4, 40}));
}

TEST_F(SignalTest, EmptyHandlerKeepsItsObserverConnectedWithoutBeingCalled)
{
    Connect(m_signal, m_a, "A");
    // Calling an empty std::function would throw, so the signal tests for it first. The connection
    // exists all the same, and B's next Connect fails until it is disconnected.
    m_signal.Connect(m_b, Signal<void()>::Function{});
    Connect(m_signal, m_c, "C");
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "C"}));
    EXPECT_EQ(ThrownText([&] { Connect(m_signal, m_b, "B"); }), "m_observers.find(&observer) == m_observers.end()");
    m_signal.Disconnect(m_b);
    Connect(m_signal, m_b, "B");
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "C", "B"}));
}

TEST_F(SignalTest, EveryCallRunsOnAFreshCopyOfTheHandler)
{
    // The counter is part of the closure. Each call raises it in a copy that is then dropped, so
    // the stored handler stays at 0 and every emission logs 1.
    m_signal.Connect(m_a, [this, count = 0]() mutable { m_calls.push_back(std::to_string(++count)); });
    EXPECT_EQ(Emit(m_signal), (Calls{"1"}));
    EXPECT_EQ(Emit(m_signal), (Calls{"1"}));
}

TEST_F(SignalTest, ManyObserversKeepConnectionOrderThroughDisconnectsAndReconnects)
{
    std::vector<std::unique_ptr<Observer>> observers;
    for (int i = 0; i < 500; ++i) {
        observers.push_back(std::make_unique<Observer>());
    }
    // The connected observers' numbers in connection order, kept alongside.
    std::vector<int> expected;
    std::vector<int> calls;
    const auto connect = [&](int number) {
        m_signal.Connect(*observers[number], [&calls, number] { calls.push_back(number); });
        // Mirrors the signal's own rule that a new connection goes to the end.
        expected.push_back(number);
    };
    // The number is taken by value, since callers pass expected.front() and expected.back(),
    // references into the vector that the erase changes.
    const auto disconnect = [&](int number) {
        m_signal.Disconnect(*observers[number]);
        std::erase(expected, number);
    };

    for (int i = 0; i < 500; ++i) {
        connect(i);
    }
    std::mt19937 random(2024);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 40; ++i) {
            // The generator's sequence is fixed by the standard and its raw output is used, so a
            // failing round can be repeated on any platform.
            const int number = static_cast<int>(random() % 500);
            if (std::find(expected.begin(), expected.end(), number) != expected.end()) {
                disconnect(number);
            } else {
                connect(number);
            }
        }
        calls.clear();
        m_signal();
        // Stops at the first wrong round, as later rounds would only repeat the difference.
        ASSERT_EQ(calls, expected) << "round " << round;
    }

    // Dropping the first and the last connection keeps the order of the rest.
    disconnect(expected.front());
    disconnect(expected.back());
    calls.clear();
    m_signal();
    EXPECT_EQ(calls, expected);
}

TEST_F(SignalTest, DisconnectAllDuringEmissionSkipsTheRestAndReleasesThem)
{
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        // Empties the signal in mid-emission. The state outlives this because an emission runs, so
        // the lookups of B and C find nothing and the state is released when the emission ends.
        m_signal.DisconnectAll();
    });
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C");
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    EXPECT_EQ(Emit(m_signal), Calls{});

    // Every observer is free to connect again.
    Connect(m_signal, m_c, "C");
    Connect(m_signal, m_a, "A");
    Connect(m_signal, m_b, "B");
    EXPECT_EQ(Emit(m_signal), (Calls{"C", "A", "B"}));
}

TEST_F(SignalTest, DisconnectStateObjectsDuringEmissionSkipsThem)
{
    DerivedObserver first, second;
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        m_signal.DisconnectStateObjects<DerivedObserver>();
    });
    Connect(m_signal, first, "first");
    Connect(m_signal, m_b, "B");
    Connect(m_signal, second, "second");
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
    // In this second emission the handler finds no DerivedObserver left, and the call changes
    // nothing.
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
}

TEST_F(SignalTest, LongEmissionSeesEveryChangeItsHandlersMake)
{
    // More observers than fit the emission's list on the stack.
    std::vector<std::unique_ptr<Observer>> observers;
    for (int i = 0; i < 40; ++i) {
        observers.push_back(std::make_unique<Observer>());
        // The loop variable is captured by value, so each handler keeps its own number.
        m_signal.Connect(*observers.back(), [this, i] { m_calls.push_back(std::to_string(i)); });
    }
    Observer latecomer;
    m_signal.Connect(m_a, [&] {
        m_calls.push_back("A");
        for (int i = 1; i < 40; i += 2) {
            // Destroys the odd observers: 1 to 19 have run already in this emission, 21 to 39 are
            // still listed and must be skipped.
            observers[i].reset();
        }
        m_signal.Disconnect(*observers[38]);
        Connect(m_signal, *observers[38], "38 again");
        Connect(m_signal, latecomer, "latecomer");
    });
    // Move A to the middle: observers 0..19 run before it, 20..39 after.
    for (int i = 20; i < 40; ++i) {
        m_signal.Disconnect(*observers[i]);
        m_signal.Connect(*observers[i], [this, i] { m_calls.push_back(std::to_string(i)); });
    }

    Calls expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(std::to_string(i));
    }
    expected.push_back("A");
    // After A come 20, 22 and so on to 36, then 38 with its new handler in its old place. The
    // latecomer was not listed when the emission started and is not expected.
    for (int i = 20; i < 40; i += 2) {
        expected.push_back(i == 38 ? "38 again" : std::to_string(i));
    }
    EXPECT_EQ(Emit(m_signal), expected);
}

TEST_F(SignalTest, HandlerMayDestroyTheSignalDuringALongEmission)
{
    auto signal = std::make_unique<Signal<void()>>();
    std::vector<std::unique_ptr<Observer>> observers;
    for (int i = 0; i < 30; ++i) {
        observers.push_back(std::make_unique<Observer>());
        signal->Connect(*observers.back(), [&, i] {
            m_calls.push_back(std::to_string(i));
            if (i == 20) {
                // With 30 observers the list of the emission is on the heap, but it belongs to the
                // running Emit and not to the signal, so it survives this reset.
                signal.reset();
            }
        });
    }
    m_calls.clear();
    (*signal)();
    // Observers 0 to 20 make 21 calls; 21 to 29 are not reached.
    EXPECT_EQ(m_calls.size(), 21U);
    EXPECT_EQ(m_calls.back(), "20");
    // The observers forgot the destroyed signal and may still connect elsewhere.
    observers[25]->DisconnectAll();
    Connect(m_signal, *observers[25], "25");
    EXPECT_EQ(Emit(m_signal), (Calls{"25"}));
}

TEST_F(SignalTest, EveryObserverLeavingDuringNestedEmissionsLeavesTheSignalIdle)
{
    auto first = std::make_unique<Observer>();
    auto second = std::make_unique<Observer>();
    int depth = 0;
    m_signal.Connect(*first, [&] {
        m_calls.push_back("first" + std::to_string(depth));
        if (depth++ == 0) {
            m_signal();
            return;
        }
        // Reached in the inner emission only. The state must stay when both observers are gone,
        // because the outer emission still has to look up the second one; it is released when the
        // outer one ends.
        first.reset();
        second.reset();
    });
    m_signal.Connect(*second, [&] { m_calls.push_back("second"); });
    EXPECT_EQ(Emit(m_signal), (Calls{"first0", "first1"}));
    EXPECT_EQ(Emit(m_signal), Calls{});

    Connect(m_signal, m_a, "A");
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
}

// An observer keeps its signals in a short list and, past a number of them,
// in a hash set: either way it must forget the signals that die or that it
// leaves, and leave every live one when it goes.
TEST(SignalObserverBookkeeping, ForgetsDeadAndLeftSignalsAndLeavesTheRestAtAnyCount)
{
    for (const std::size_t count : {std::size_t {1}, std::size_t {3}, std::size_t {16}, std::size_t {17},
             std::size_t {40}, std::size_t {300}, std::size_t {3000}}) {
        // Adds the count to the message of any failure in this round.
        SCOPED_TRACE(count);
        std::vector<std::unique_ptr<Signal<void()>>> signals;
        for (std::size_t i = 0; i < count; ++i) {
            signals.push_back(std::make_unique<Signal<void()>>());
        }
        std::vector<int> calls(count, 0);
        auto observer = std::make_unique<Observer>();
        for (std::size_t i = 0; i < count; ++i) {
            signals[i]->Connect(*observer, [&calls, i] { ++calls[i]; });
        }
        // However it keeps its signals, it knows each one it is connected to.
        for (std::size_t i = 0; i < count; ++i) {
            // The attempt throws before its empty lambda is stored, so the counting handler stays
            // connected.
            EXPECT_EQ(ThrownText([&] { signals[i]->Connect(*observer, [] {}); }),
                "m_observers.find(&observer) == m_observers.end()")
                << i;
        }
        EXPECT_EQ(observer->GetSignalCount(), count);
        // Every third signal dies, every third one is left by the observer.
        for (std::size_t i = 0; i < count; i += 3) {
            // The index modulo 3 decides a signal's fate: 0 dies, 1 is left by the observer, 2
            // stays connected.
            signals[i].reset();
        }
        for (std::size_t i = 1; i < count; i += 3) {
            signals[i]->Disconnect(*observer);
        }
        for (const auto& signal : signals) {
            if (signal) {
                (*signal)();
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(calls[i], i % 3 == 2 ? 1 : 0) << i;
        }
        // The remaining indices are 2, 5, 8 and so on, which makes count / 3 rounded down: for 17
        // signals 2, 5, 8, 11 and 14, five in all.
        EXPECT_EQ(observer->GetSignalCount(), count / 3);
        // Leaving all signals touches only live ones; connecting again works.
        observer->DisconnectAll();
        for (std::size_t i = 1; i < count; i += 3) {
            signals[i]->Connect(*observer, [&calls, i] { ++calls[i]; });
        }
        observer.reset();
        for (const auto& signal : signals) {
            if (signal) {
                (*signal)();
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Unchanged from the check above: DisconnectAll left the signals of the last group,
            // and the observer's destruction left those connected again, so the second emission
            // called nothing.
            EXPECT_EQ(calls[i], i % 3 == 2 ? 1 : 0) << i;
        }
    }
}

// Connections made on one thread may be emitted, dropped and made again on
// others, also after the thread that made them has ended.
TEST(SignalConnectionsAcrossThreads, OutliveTheThreadThatMadeThem)
{
    constexpr std::size_t count = 3000;
    Signal<void()> signal;
    std::vector<Observer> observers(count);
    std::vector<int> calls(count, 0);
    const auto connectAll = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            signal.Connect(observers[i], [&calls, i] { ++calls[i]; });
        }
    };
    // Joined before the signal is used again. The signal has no lock, so the threads may take
    // turns but must not overlap.
    std::thread(connectAll).join();
    signal();
    signal.DisconnectAll();
    std::thread([&] {
        connectAll();
        signal();
    }).join();
    for (std::size_t i = 0; i < count; i += 2) {
        signal.Disconnect(observers[i]);
    }
    signal();
    for (std::size_t i = 0; i < count; i += 2) {
        signal.Connect(observers[i], [&calls, i] { calls[i] += 10; });
    }
    signal();
    for (std::size_t i = 0; i < count; ++i) {
        // The first two emissions call every observer once each, giving 2. The third reaches the
        // odd ones alone, giving 3. The last adds 1 to the odd ones, 4 in total, and 10 to the
        // even ones, 12 in total.
        EXPECT_EQ(calls[i], i % 2 == 0 ? 12 : 4) << i;
    }
}
