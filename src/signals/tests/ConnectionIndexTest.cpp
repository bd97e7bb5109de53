/*
 * Drives ConnectionIndex through inserts, lookups and removals and compares the results with
 * connections whose numbers tell them apart. Observers serve as keys by address, so the tests vary
 * how those addresses lie in memory: side by side, a page apart and scattered. InsertAll has to
 * run first on an empty index, because it numbers connections by position and
 * RemoveEveryThirdAndCheck relies on those numbers. The index owns what is inserted, and Remove
 * hands the ownership back. The observers are held by each test and must outlive the raw pointers
 * collected from them.
 */
#include "signals/ConnectionIndex.h"
#include "signals/Observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

using hl::signals::Connection;
using hl::signals::ConnectionIndex;
using hl::signals::Observer;

namespace {

// The number tells two connections of the same observer apart, so a test notices when a lookup
// yields a stale one after a reinsertion.
struct NumberedConnection : Connection {
    NumberedConnection(const Observer& observer, std::size_t number)
        : Connection(observer)
        , number(number)
    {
    }
    std::size_t number;
};

std::size_t NumberOf(const Connection* connection)
{
    // The cast is unchecked: the pointer must be non-null and lead to a NumberedConnection, which
    // holds for what the tests insert into m_index.
    return static_cast<const NumberedConnection*>(connection)->number;
}

class ConnectionIndexTest : public ::testing::Test {
protected:
    using Observers = std::vector<const Observer*>;

    // Inserts the observers' connections, numbered by position, and checks
    // each one can be found right after it went in.
    void InsertAll(const Observers& observers)
    {
        // A failing ASSERT returns from this helper only; the test that called it goes on.
        for (std::size_t i = 0; i < observers.size(); ++i) {
            Connection& inserted = m_index.Insert(std::make_unique<NumberedConnection>(*observers[i], i));
            // Comparing addresses shows that Insert returns the very object the index stores, not
            // a copy.
            ASSERT_EQ(m_index.Find(observers[i]), &inserted);
            ASSERT_EQ(m_index.GetSize(), i + 1);
        }
    }

    // Removes every third observer, then checks that exactly the others are found.
    void RemoveEveryThirdAndCheck(const Observers& observers)
    {
        for (std::size_t i = 0; i < observers.size(); i += 3) {
            // Takes the ownership, so the removed connection dies at the end of each round.
            const std::unique_ptr<Connection> removed = m_index.Remove(observers[i]);
            ASSERT_NE(removed, nullptr);
            EXPECT_EQ(NumberOf(removed.get()), i);
            // A removed connection must not keep a link into the bucket it came from.
            EXPECT_EQ(removed->nextInBucket, nullptr);
            EXPECT_EQ(m_index.Remove(observers[i]), nullptr);
        }
        // Counted here rather than computed: of 5000 observers 1667 go and 3333 stay, of 300
        // observers 100 go and 200 stay.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < observers.size(); ++i) {
            const Connection* found = m_index.Find(observers[i]);
            if (i % 3 == 0) {
                EXPECT_EQ(found, nullptr) << i;
            } else {
                ASSERT_NE(found, nullptr) << i;
                EXPECT_EQ(NumberOf(found), i);
                ++kept;
            }
        }
        EXPECT_EQ(m_index.GetSize(), kept);
    }

    template <class Container, class Get>
    static Observers AddressesOf(const Container& container, Get get)
    {
        // Holds plain addresses into the container, which therefore must neither reallocate nor
        // die while the list is in use; get has to return a reference for the same reason.
        Observers observers;
        for (const auto& element : container) {
            observers.push_back(&get(element));
        }
        return observers;
    }

    ConnectionIndex m_index;
};

// Observers a page apart: their addresses share all low bits, the pattern
// that a table indexed by low address bits would pile into one bucket.
struct alignas(4096) PageObserver {
    // The alignment rounds the size up to a multiple of 4096, 2 to the 12th, so neighbours in a
    // vector have addresses that differ only from bit 12 upwards.
    Observer observer;
};

// Observers made one by one between allocations of assorted sizes, so their
// addresses follow no pattern and some of them share buckets.
std::vector<std::unique_ptr<Observer>> MakeScatteredObservers(std::size_t count)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> size(1, 600);
    std::vector<std::unique_ptr<Observer>> observers;
    // Kept until the last observer is made; if each gap were freed at once, the allocator could
    // hand its block to the next observer.
    std::vector<std::vector<char>> gaps;
    for (std::size_t i = 0; i < count; ++i) {
        gaps.emplace_back(size(random));
        observers.push_back(std::make_unique<Observer>());
    }
    return observers;
}

} // namespace

TEST_F(ConnectionIndexTest, EmptyIndexFindsAndRemovesNothing)
{
    Observer observer;
    EXPECT_TRUE(m_index.IsEmpty());
    EXPECT_EQ(m_index.Find(&observer), nullptr);
    EXPECT_EQ(m_index.Remove(&observer), nullptr);

    m_index.Insert(std::make_unique<NumberedConnection>(observer, 7));
    EXPECT_FALSE(m_index.IsEmpty());
    // The temporary unique_ptr lives until the whole expression ends, so NumberOf still reads a
    // live connection.
    EXPECT_EQ(NumberOf(m_index.Remove(&observer).get()), 7U);
    // Emptied again, with its buckets still allocated.
    EXPECT_TRUE(m_index.IsEmpty());
    EXPECT_EQ(m_index.Find(&observer), nullptr);
    EXPECT_EQ(m_index.Remove(&observer), nullptr);
}

TEST_F(ConnectionIndexTest, ObserversMadeOneAfterAnotherThroughManyGrowths)
{
    const std::vector<Observer> storage(5000);
    const Observers observers =
        AddressesOf(storage, [](const Observer& observer) -> const Observer& { return observer; });
    InsertAll(observers);
    RemoveEveryThirdAndCheck(observers);

    // Removed observers go in again between the ones that stayed.
    for (std::size_t i = 0; i < observers.size(); i += 3) {
        // The offset lies above every number of the first round, at most 4999: observer 3 must now
        // yield 1000003 while observer 4 still yields 4.
        m_index.Insert(std::make_unique<NumberedConnection>(*observers[i], i + 1000000));
    }
    EXPECT_EQ(m_index.GetSize(), observers.size());
    for (std::size_t i = 0; i < observers.size(); ++i) {
        EXPECT_EQ(NumberOf(m_index.Find(observers[i])), i % 3 == 0 ? i + 1000000 : i);
    }
}

TEST_F(ConnectionIndexTest, ObserversAPowerOfTwoApart)
{
    const auto storage = std::make_unique<std::vector<PageObserver>>(300);
    const Observers observers =
        AddressesOf(*storage, [](const PageObserver& padded) -> const Observer& { return padded.observer; });
    InsertAll(observers);
    RemoveEveryThirdAndCheck(observers);
}

TEST_F(ConnectionIndexTest, ScatteredObserversRemovedInAnyOrder)
{
    const auto storage = MakeScatteredObservers(400);
    Observers observers = AddressesOf(storage, [](const auto& observer) -> const Observer& { return *observer; });
    InsertAll(observers);

    // After every removal, whether first, inner or last in its bucket, all
    // the others are still found.
    std::shuffle(observers.begin(), observers.end(), std::mt19937(54321));
    // Taking from the back leaves in the vector exactly the observers still connected. With 400 of
    // them that makes 399 + 398 + ... + 0 = 79800 lookups.
    while (!observers.empty()) {
        const std::unique_ptr<Connection> removed = m_index.Remove(observers.back());
        ASSERT_NE(removed, nullptr);
        // After the shuffle a position no longer equals the connection's number, so the observer
        // identifies the connection.
        EXPECT_EQ(removed->observer, observers.back());
        observers.pop_back();
        ASSERT_EQ(m_index.GetSize(), observers.size());
        for (const Observer* observer : observers) {
            const Connection* found = m_index.Find(observer);
            ASSERT_NE(found, nullptr);
            ASSERT_EQ(found->observer, observer);
        }
    }
    EXPECT_TRUE(m_index.IsEmpty());
}

TEST_F(ConnectionIndexTest, DestroyingTheIndexDestroysEveryConnection)
{
    struct Counted : Connection {
        Counted(const Observer& observer, int& alive)
            : Connection(observer)
            , alive(alive)
        {
            ++alive;
        }
        // Overrides a virtual destructor of Connection, which is what lets a unique_ptr to the
        // base run this one.
        ~Counted() override { --alive; }
        int& alive;
    };
    int alive = 0;
    const std::vector<Observer> observers(100);
    {
        ConnectionIndex index;
        for (const Observer& observer : observers) {
            index.Insert(std::make_unique<Counted>(observer, alive));
        }
        EXPECT_EQ(alive, 100);
        // The returned owner is discarded, so the connection is destroyed right here and the count
        // drops from 100 to 99.
        index.Remove(&observers[50]);
        EXPECT_EQ(alive, 99);
    }
    // Leaving the scope destroyed the index together with the 99 connections it still held.
    EXPECT_EQ(alive, 0);
}
