/*
 * Opens and advances progress scopes while an observer records the fractions they report. An
 * observer receives reports from its construction on, with no call to register it. A scope reports
 * when it opens, on Advance and when it closes, which is why the tests put scopes in an inner
 * block and read the recorder after it. Nested scopes share out one step of the scope around them,
 * separately for each thread.
 */
#include "utils/Logging.h"
#include "utils/ProgressObserver.h"
#include "utils/ProgressScope.h"

#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>
#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using hl::utils::ProgressObserver;
using hl::utils::ProgressScope;

namespace {

// Keeps the fractions twice, in order of arrival and by reporting thread. The mutex is needed
// because the last test reports from two threads at once.
class Recorder : public ProgressObserver {
public:
    void OnProgress(double fraction) override
    {
        const std::lock_guard lock(m_mutex);
        m_values.push_back(fraction);
        m_byThread[std::this_thread::get_id()].push_back(fraction);
    }

    std::vector<double> Take()
    {
        const std::lock_guard lock(m_mutex);
        auto values = std::move(m_values);
        // A moved-from vector has no specified content, so it is cleared to start the next
        // recording empty. The lists by thread stay as they are.
        m_values.clear();
        return values;
    }

    std::vector<double> ForThread(std::thread::id id)
    {
        const std::lock_guard lock(m_mutex);
        // A thread that never reported gets an empty list, which the lookup also adds to the map.
        return m_byThread[id];
    }

private:
    std::mutex m_mutex;
    std::vector<double> m_values;
    std::map<std::thread::id, std::vector<double>> m_byThread;
};

void ExpectFractions(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Guards the indexing of expected below. A failure leaves this helper only; the calling test
    // goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "report " << i;
    }
}

} // namespace

TEST(Progress, FlatScopeReportsEachStepAndCompletesAtTheEnd)
{
    Recorder recorder;
    {
        ProgressScope scope(4);
        for (int i = 0; i < 3; ++i) {
            scope.Advance(1);
        }
    }
    ExpectFractions(recorder.Take(), {0, 0.25, 0.5, 0.75, 1});
}

TEST(Progress, InnerScopeSubdividesOneStepOfTheOuter)
{
    Recorder recorder;
    {
        ProgressScope outer(2);
        {
            ProgressScope inner(5);
            inner.Advance(1);
            inner.Advance(1);
        }
        outer.Advance(1);
    }
    // One outer step is worth 0.5, so an inner step is worth 0.1. Closing the inner scope after
    // two of five steps reports the full 0.5, and the outer Advance then reports the same 0.5
    // again.
    ExpectFractions(recorder.Take(), {0, 0, 0.1, 0.2, 0.5, 0.5, 1});
}

TEST(Progress, OverrunDoublesTheTotalOnce)
{
    Recorder recorder;
    {
        ProgressScope scope(3);
        for (int i = 0; i < 4; ++i) {
            scope.Advance(1);
        }
    }
    // The fourth step exceeds the total of 3, which becomes 6, so the fraction falls from 1 back
    // to 4/6 before the close reports 1.
    ExpectFractions(recorder.Take(), {0, 1.0 / 3, 2.0 / 3, 1, 4.0 / 6, 1});
}

TEST(Progress, EmptyScopeLeavesTheOuterFractionUnchanged)
{
    Recorder recorder;
    {
        ProgressScope outer(2);
        outer.Advance(1);
        {
            ProgressScope empty(0);
            empty.Advance(1);
        }
    }
    // Opening, advancing and closing the empty scope repeat 0.5 three times, with no division by
    // its zero total.
    ExpectFractions(recorder.Take(), {0, 0.5, 0.5, 0.5, 0.5, 1});
}

TEST(Progress, ReportsAreLoggedOnlyWhileSomeoneObserves)
{
    std::ostringstream log;
    auto backend = boost::make_shared<boost::log::sinks::text_ostream_backend>();
    // The stream lives on the stack, so the shared pointer gets a deleter that does nothing.
    backend->add_stream(boost::shared_ptr<std::ostream>(&log, [](std::ostream*) {}));
    auto sink = boost::make_shared<boost::log::sinks::synchronous_sink<boost::log::sinks::text_ostream_backend>>(backend);
    sink->set_formatter(boost::log::expressions::stream << boost::log::expressions::smessage);
    boost::log::core::get()->add_sink(sink);
    hl::utils::SetLogLevel(hl::utils::LogLevel::debug);

    {
        ProgressScope scope(3);
        scope.Advance(1);
    }
    sink->flush();
    EXPECT_EQ(log.str(), "");

    {
        Recorder recorder;
        ProgressScope scope(3);
        scope.Advance(1);
        sink->flush();
        // Compared while the scope is still open, so its closing report is not in the text yet.
        EXPECT_EQ(log.str(), "Progress: 0%\nProgress: 33.3333%\n");
    }

    // The core would otherwise keep a sink that writes to the local stream after the test has
    // returned.
    boost::log::core::get()->remove_sink(sink);
    hl::utils::SetLogLevel(hl::utils::LogLevel::info);
}

TEST(Progress, ObserverThatThrowsWhileAScopeOpensLeavesNoStaleScope)
{
    struct Thrower : ProgressObserver {
        void OnProgress(double) override { throw std::runtime_error("observer failed"); }
    };
    {
        Thrower thrower;
        // The opening report throws out of the constructor, so no destructor runs to take the
        // scope off again. Were it left behind, the two-step scope below would count as one step
        // of seven and end at 1/7.
        EXPECT_THROW(ProgressScope(7), std::runtime_error);
    }
    Recorder recorder;
    {
        ProgressScope scope(2);
        scope.Advance(1);
    }
    ExpectFractions(recorder.Take(), {0, 0.5, 1});
}

TEST(Progress, EachThreadKeepsItsOwnScopes)
{
    // Two jobs advance in lock step, so a shared stack of scopes would mix
    // their steps on every report.
    Recorder recorder;
    // Both threads arrive five times: once before opening scopes, once before each of three steps
    // and once before closing. The counts must stay equal, or one thread waits forever.
    std::barrier sync(2);
    std::thread::id saveId, commitId;

    std::thread save([&] {
        saveId = std::this_thread::get_id();
        sync.arrive_and_wait();
        ProgressScope scope(4);
        for (int i = 0; i < 3; ++i) {
            sync.arrive_and_wait();
            scope.Advance(1);
        }
        sync.arrive_and_wait();
    });
    std::thread commit([&] {
        commitId = std::this_thread::get_id();
        sync.arrive_and_wait();
        ProgressScope outer(2);
        ProgressScope inner(10);
        for (int i = 0; i < 3; ++i) {
            sync.arrive_and_wait();
            inner.Advance(1);
        }
        sync.arrive_and_wait();
    });
    save.join();
    commit.join();

    ExpectFractions(recorder.ForThread(saveId), {0, 0.25, 0.5, 0.75, 1});
    // The inner scope closes first and reports 0.5 for the outer step it fills; the outer one then
    // reports 1 without ever having been advanced.
    ExpectFractions(recorder.ForThread(commitId), {0, 0, 0.05, 0.1, 0.15, 0.5, 1});
}
