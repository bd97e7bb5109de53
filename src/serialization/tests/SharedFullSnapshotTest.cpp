// The full snapshot handed to a reader on another thread (a background
// write) without a copy: what the reader holds never changes, the history
// goes on with a copy of its own only while a reader holds it, and reading
// on both threads at once is safe.

#include "LiveTestObjects.h"

#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/XmlOutputArchive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

std::string WriteSharedStateText(std::shared_ptr<const Snapshot> snapshot)
{
    std::ostringstream out;
    XmlOutputArchive archive(out, "test", "1");
    WriteArchive(archive, std::move(snapshot));
    return out.str();
}

class SharedFullSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        Transaction transaction(m_manager.GetTransactionManager());
        for (int i = 0; i < 8; ++i) {
            auto* node = Create<TestNode>(m_manager);
            node->m_name.SetValueImpl("node " + std::to_string(i));
            // Long enough that its elements are looked up through an index.
            std::vector<int> numbers(100);
            std::iota(numbers.begin(), numbers.end(), i);
            node->m_numbers.SetValueImpl(numbers);
            m_nodes.push_back(node);
        }
        transaction.Commit("create");
        m_manager.SetTransactionRequired(true);
    }

    void SetValue(std::size_t node, int value)
    {
        Transaction transaction(m_manager.GetTransactionManager());
        m_nodes[node]->m_value.SetValueImpl(value);
        std::vector<int> numbers = m_nodes[node]->m_numbers.GetValueRef();
        numbers[50] = value;
        m_nodes[node]->m_numbers.SetValueImpl(numbers);
        transaction.Commit("value");
    }

    // The current state as a file, from a copy of the full snapshot.
    std::string CurrentText() { return WriteSharedStateText(std::make_shared<const Snapshot>(m_history.GetFullSnapshot())); }

    StateManager m_manager {boost::uuids::uuid {}, false};
    HistoryManager& m_history = m_manager.GetHistoryManager();
    std::vector<TestNode*> m_nodes;
};

TEST_F(SharedFullSnapshotTest, AHeldStateStaysAsItWasWhileTheHistoryGoesOn)
{
    const std::string before = CurrentText();
    std::shared_ptr<const Snapshot> held = m_history.ShareFullSnapshot();
    // Nothing is copied to hand it out.
    EXPECT_EQ(held.get(), &m_history.GetFullSnapshot());

    SetValue(1, 7);
    SetValue(2, 9);
    m_history.Undo();
    {
        // A rolled-back change restores from the full snapshot.
        Transaction transaction(m_manager.GetTransactionManager());
        m_nodes[3]->m_value.SetValueImpl(11);
        transaction.Rollback();
    }
    EXPECT_EQ(WriteSharedStateText(held), before);
    EXPECT_NE(held.get(), &m_history.GetFullSnapshot());
    EXPECT_EQ(m_nodes[1]->m_value.GetValueRef(), 7);
    EXPECT_EQ(m_nodes[2]->m_value.GetValueRef(), 0);
    EXPECT_NE(CurrentText(), before);

    m_history.Undo();
    EXPECT_EQ(CurrentText(), before);
}

TEST_F(SharedFullSnapshotTest, TheHistoryCopiesOnlyWhileAReaderHolds)
{
    const Snapshot* own = &m_history.GetFullSnapshot();
    SetValue(0, 1);
    EXPECT_EQ(&m_history.GetFullSnapshot(), own) << "changed in place without readers";

    std::shared_ptr<const Snapshot> held = m_history.ShareFullSnapshot();
    std::shared_ptr<const Snapshot> second = m_history.ShareFullSnapshot();
    EXPECT_EQ(held.get(), second.get());
    // Reading, undoing nothing and committing nothing leave it shared.
    m_history.Commit("nothing");
    EXPECT_EQ(&m_history.GetFullSnapshot(), own);

    SetValue(0, 2);
    const Snapshot* copy = &m_history.GetFullSnapshot();
    EXPECT_NE(copy, own);
    SetValue(0, 3);
    EXPECT_EQ(&m_history.GetFullSnapshot(), copy) << "one copy serves every later change";

    // Once every reader has let go, the history changes its snapshot in place again.
    held = m_history.ShareFullSnapshot();
    second.reset();
    held.reset();
    SetValue(0, 4);
    EXPECT_EQ(&m_history.GetFullSnapshot(), copy);
}

// An undo or redo taken while a reader holds the full snapshot brings a
// copy of the history's own up to the objects: the states the restore found
// in the one held are not the ones it changes.
TEST_F(SharedFullSnapshotTest, AnUndoOrRedoWhileAReaderHoldsLeavesTheHeldStateAlone)
{
    const std::string created = CurrentText();
    SetValue(1, 7);
    SetValue(2, 9);
    const std::string changed = CurrentText();
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        const std::string held = CurrentText();
        std::shared_ptr<const Snapshot> reader = m_history.ShareFullSnapshot();
        if (undo) {
            m_history.Undo();
            m_history.Undo();
        } else {
            m_history.Redo();
            m_history.Redo();
        }
        EXPECT_EQ(WriteSharedStateText(reader), held);
        EXPECT_NE(reader.get(), &m_history.GetFullSnapshot());
        EXPECT_EQ(CurrentText(), undo ? created : changed);
        EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_manager.GetObjectManager()));
    }
    EXPECT_EQ(m_nodes[1]->m_value.GetValueRef(), 7);
    EXPECT_EQ(m_nodes[2]->m_numbers.GetValueRef()[50], 9);
}

TEST_F(SharedFullSnapshotTest, AReaderOnAnotherThreadSeesOneStateWhileTheHistoryChanges)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const std::string expected = CurrentText();
        std::shared_ptr<const Snapshot> held = m_history.ShareFullSnapshot();
        std::atomic<bool> done {false};
        std::vector<std::string> written;
        std::thread writer([held = std::move(held), &written, &done]() mutable {
            for (int i = 0; i < 20; ++i) {
                written.push_back(WriteSharedStateText(held));
            }
            held.reset();
            done = true;
        });
        // The history reads its stored objects (the rollback's comparisons
        // and copies) and changes them while the writer reads them too.
        int value = round * 100;
        while (!done) {
            {
                Transaction transaction(m_manager.GetTransactionManager());
                m_nodes[static_cast<std::size_t>(value % 8)]->m_value.SetValueImpl(-1);
                transaction.Rollback();
            }
            SetValue(static_cast<std::size_t>(value % 8), value);
            ++value;
            if (value % 3 == 0) {
                m_history.Undo();
                m_history.Redo();
            }
        }
        writer.join();
        for (const std::string& text : written) {
            ASSERT_EQ(text, expected);
        }
    }
}

} // namespace
