#include "signals/Signal.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

using hl::signals::Observer;
using hl::signals::ScopedBlock;
using hl::signals::Signal;

using hl::utils::test::ThrownText;

namespace {

class SignalTest : public ::testing::Test {
protected:
    // Connects a handler that records the observer's name.
    void Connect(Signal<void()>& signal, const Observer& observer, const std::string& name)
    {
        signal.Connect(observer, [this, name] { m_calls.push_back(name); });
    }

    std::vector<std::string> Emit(Signal<void()>& signal)
    {
        m_calls.clear();
        signal();
        return m_calls;
    }

    using Calls = std::vector<std::string>;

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
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B", "C"}));

    m_signal.Disconnect(m_b);
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "C"}));
    Connect(m_signal, m_b, "B");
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
    EXPECT_EQ(ThrownText([&] { Connect(m_signal, m_a, "A2"); }), "m_observers.find(&observer) == m_observers.end()");
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
}

TEST_F(SignalTest, BlockedSignalCallsNothingAndReplaysNothing)
{
    Connect(m_signal, m_a, "A");
    Connect(m_signal, m_b, "B");
    m_signal.Block();
    EXPECT_EQ(Emit(m_signal), Calls{});
    m_signal.Unblock();
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));

    {
        ScopedBlock outer(m_signal);
        {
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
        if (++round == 1) {
            m_signal.Disconnect(m_c);
            Connect(m_signal, m_d, "D");
        }
    });
    // A was connected last; move it to the front.
    m_signal.Disconnect(m_b);
    m_signal.Disconnect(m_c);
    Connect(m_signal, m_b, "B");
    Connect(m_signal, m_c, "C");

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
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B", "C2"}));
    // The reconnection appended C2 behind B for good.
    m_signal.Disconnect(m_a);
    EXPECT_EQ(Emit(m_signal), (Calls{"B", "C2"}));
}

TEST_F(SignalTest, HandlerThatDropsItsOwnObserverFinishesOnItsCopy)
{
    auto self = std::make_unique<Observer>();
    auto text = std::make_shared<std::string>("alive");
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
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    EXPECT_EQ(Emit(other), Calls{});

    auto shortLived = std::make_unique<Signal<void()>>();
    Connect(*shortLived, m_b, "B");
    Connect(m_signal, m_b, "B");
    shortLived.reset();
    // m_b must no longer know the dead signal: disconnecting everything only
    // touches live ones, and m_b can still use m_signal normally.
    m_b.DisconnectAll();
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    Connect(m_signal, m_b, "B");
    EXPECT_EQ(Emit(m_signal), (Calls{"A", "B"}));
}

TEST_F(SignalTest, CopiesDoNotShareConnections)
{
    Connect(m_signal, m_a, "A");
    Signal<void()> copy(m_signal);
    EXPECT_EQ(Emit(copy), Calls{});

    {
        Observer observerCopy(m_a);
        Connect(copy, observerCopy, "copy");
        EXPECT_EQ(Emit(copy), (Calls{"copy"}));
    }
    // The copy's destruction left the original's connection alone.
    EXPECT_EQ(Emit(m_signal), (Calls{"A"}));
    EXPECT_EQ(Emit(copy), Calls{});

    Signal<void()> assigned;
    Connect(assigned, m_b, "B");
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
        if (depth == 1 && !changed) {
            changed = true;
            m_signal.Disconnect(m_c); // seen by the outer emission too
            Connect(m_signal, m_d, "D");
        }
    });
    Connect(m_signal, m_c, "C");
    EXPECT_EQ(Emit(m_signal), (Calls{"A0", "A1", "B1", "B0"}));

    // Afterwards the signal is back in its idle state: C connects freshly.
    Connect(m_signal, m_c, "C");
    EXPECT_EQ(Emit(m_signal), (Calls{"A0", "A1", "B1", "D", "C", "B0", "D", "C"}));
}

TEST_F(SignalTest, ReconnectDuringNestedEmissionReachesOuterEmissionToo)
{
    int depth = 0;
    m_signal.Connect(m_a, [&] {
        if (depth++ == 0) {
            m_signal();
        }
    });
    m_signal.Connect(m_b, [&] {
        if (depth == 2) {
            m_signal.Disconnect(m_c);
            Connect(m_signal, m_c, "C2");
            depth = 3;
        }
    });
    Connect(m_signal, m_c, "C1");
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
    EXPECT_THROW(m_signal(), std::logic_error);
    EXPECT_EQ(m_calls, (Calls{"A"}));

    // No trace of the aborted emission is left behind.
    m_signal.Disconnect(m_a);
    Connect(m_signal, m_c, "C");
    EXPECT_EQ(Emit(m_signal), (Calls{"B", "C"}));
}

TEST_F(SignalTest, HandlerMayDestroyTheSignal)
{
    auto signal = std::make_unique<Signal<void()>>();
    signal->Connect(m_a, [&] {
        m_calls.push_back("A");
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
            signal.reset();
        }
    });
    Connect(*signal, m_b, "B");
    m_calls.clear();
    (*signal)();
    EXPECT_EQ(m_calls, (Calls{"A", "A"}));
}

namespace {

class DerivedObserver : public Observer {};

} // namespace

TEST_F(SignalTest, DisconnectStateObjectsKeepsOtherObservers)
{
    DerivedObserver first, second;
    Connect(m_signal, m_a, "A");
    Connect(m_signal, first, "first");
    Connect(m_signal, m_b, "B");
    Connect(m_signal, second, "second");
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
    EXPECT_EQ(set, (std::unordered_set<int>{4, 40}));
}
