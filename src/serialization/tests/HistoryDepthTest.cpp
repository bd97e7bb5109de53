// A day of editing makes a history of a million steps: destroying,
// compacting and resetting it must not need a stack that grows with it.

#include "LiveTestObjects.h"

#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <boost/thread/thread.hpp>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

constexpr int StepCount = 1000000;

// Runs the function on a thread with a 256 KB stack and passes on what it throws.
void RunOnSmallStack(const std::function<void()>& function)
{
    boost::thread::attributes attributes;
    attributes.set_stack_size(256 * 1024);
    std::exception_ptr error;
    boost::thread thread(attributes, [&function, &error] {
        try {
            function();
        } catch (...) {
            error = std::current_exception();
        }
    });
    thread.join();
    if (error) {
        std::rethrow_exception(error);
    }
}

// A history of StepCount steps below the creation of one object; every
// thousandth step changes it, the others are empty.
TestNode& BuildLongHistory(StateManager& manager)
{
    HistoryManager& history = manager.GetHistoryManager();
    TestNode* node = Create<TestNode>(manager);
    history.Commit("create");
    for (int step = 1; step <= StepCount; ++step) {
        if (step % 1000 == 0) {
            node->m_weight.SetValueImpl(step);
        }
        history.Commit("step", CommitFlag::AllowEmpty);
    }
    return *node;
}

std::size_t Depth(const Snapshot& snapshot)
{
    std::size_t depth = 0;
    for (const Snapshot* s = &snapshot; s->GetParent() != nullptr; s = s->GetParent()) {
        ++depth;
    }
    return depth;
}

TEST(HistoryDepthTest, MillionStepChainOfSnapshotsIsDestroyedOnSmallStack)
{
    RunOnSmallStack([] {
        auto root = std::make_unique<Snapshot>(Snapshot::Tag {}, "initial", nullptr, 1);
        Snapshot* tip = root.get();
        for (int step = 0; step < StepCount; ++step) {
            tip = new Snapshot(Snapshot::Tag {}, "step", tip, 1);
        }
        // A side branch half-way keeps the walk honest about branches.
        new Snapshot(Snapshot::Tag {}, "branch", tip->GetParent(), 1);
        EXPECT_EQ(Depth(*tip), static_cast<std::size_t>(StepCount));
        root.reset();
    });
}

TEST(HistoryDepthTest, MillionStepHistoryIsResetAndDestroyedOnSmallStack)
{
    RegisterLiveTestClasses();
    RunOnSmallStack([] {
        auto manager = std::make_unique<StateManager>(boost::uuids::uuid {}, false);
        HistoryManager& history = manager->GetHistoryManager();
        TestNode& node = BuildLongHistory(*manager);
        EXPECT_EQ(Depth(history.GetHead()), static_cast<std::size_t>(StepCount) + 1);

        // Reset: a pending change is thrown away, the object is back as committed.
        node.m_weight.SetValueImpl(-1.0);
        history.ResetPendingChanges();
        EXPECT_EQ(node.m_weight.GetValueRef(), static_cast<double>(StepCount));
        EXPECT_TRUE(history.CanUndo());

        manager.reset();
    });
}

TEST(HistoryDepthTest, MillionStepHistoryIsSquashedIntoItsRootOnSmallStack)
{
    RegisterLiveTestClasses();
    RunOnSmallStack([] {
        StateManager manager(boost::uuids::uuid {}, false);
        HistoryManager& history = manager.GetHistoryManager();
        TestNode& node = BuildLongHistory(manager);

        history.Squash(history.GetInitial(), history.GetHead());
        EXPECT_EQ(&history.GetHead(), &history.GetInitial());
        EXPECT_TRUE(history.GetInitial().GetChildren().empty());
        EXPECT_EQ(history.GetInitial().GetCreated().count(node.GetObjectId()), 1u);
        EXPECT_FALSE(history.CanUndo());
    });
}

} // namespace
