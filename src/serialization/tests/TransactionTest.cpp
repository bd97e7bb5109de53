/*
 * Exercises transactions on a live state manager: changes to two nodes made within a Transaction
 * scope become one history step on commit and are taken back on rollback. The fixture creates the
 * nodes in a transaction of its own and remembers the history head after it, against which the
 * tests measure new steps. A transaction ends by Commit, by Rollback, or by leaving its scope,
 * which rolls back. Nested ones merge into the outermost, and only that one reports and names the
 * step.
 */
#include "LiveTestObjects.h"
#include "LogCapture.h"

#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

using namespace hl::serialization;
using namespace hl::serialization::test;

namespace {

// Not storable: a commit that meets it fails.
struct Opaque {
};

// Each test gets a new fixture, so history, nodes and counters start afresh. m_x and m_y are plain
// pointers: once an object was destroyed, even if it is brought back, it has to be looked up again
// by its id.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterLiveTestClasses();
        // From here on a change needs an open transaction, so creating the nodes takes one as
        // well.
        m_manager.SetTransactionRequired(true);
        {
            Transaction transaction(m_transactions);
            m_x = Create<TestNode>(m_manager);
            m_y = Create<TestNode>(m_manager);
            transaction.Commit("create");
        }
        // Connected after the creating commit, so neither counter includes it.
        m_transactions.GetChangedSignal().Connect(m_observer, [this](const DiffStats& stats) {
            ++m_transactionSignals;
            m_lastStats = stats;
        });
        m_history.GetChangedSignal().Connect(m_historyObserver, [this](const DiffStats&) { ++m_historySignals; });
        // The tests compare the address, not the contents: the head must be this very snapshot
        // again after an undo or a rollback.
        m_start = &m_history.GetHead();
    }

    // Has to stay before the two references below, which are initialised from it in declaration
    // order.
    StateManager m_manager {boost::uuids::uuid {}, false};
    TransactionManager& m_transactions = m_manager.GetTransactionManager();
    HistoryManager& m_history = m_manager.GetHistoryManager();
    TestNode* m_x = nullptr;
    TestNode* m_y = nullptr;
    Snapshot* m_start = nullptr;
    hl::signals::Observer m_observer;
    hl::signals::Observer m_historyObserver;
    int m_transactionSignals = 0;
    int m_historySignals = 0;
    DiffStats m_lastStats;
};

} // namespace

TEST_F(TransactionTest, ChangeOutsideARequiredTransactionIsRefused)
{
    try {
        m_x->m_value.SetValueImpl(5);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no active transaction during NotifyChange");
    }
    // The refused change leaves no trace, neither in the value nor as a pending change.
    EXPECT_EQ(m_x->m_value.GetValueRef(), 0);
    EXPECT_FALSE(m_history.IsChangesPending());
    // An equal value is no change and needs no transaction.
    EXPECT_TRUE(m_x->m_value.SetValueImpl(0));
}

TEST_F(TransactionTest, CommitMakesOneNamedStep)
{
    {
        Transaction transaction(m_transactions);
        m_x->m_value.SetValueImpl(1);
        m_y->m_value.SetValueImpl(2);
        transaction.Commit("edit");
    }
    EXPECT_EQ(m_history.GetHead().GetName(), "edit");
    // The parent shows that both changes went into a single step, with nothing between it and the
    // start.
    EXPECT_EQ(m_history.GetHead().GetParent(), m_start);
    EXPECT_EQ(m_transactionSignals, 1);
    EXPECT_EQ(m_lastStats.changed, (DiffStats::IdSet {m_x->GetObjectId(), m_y->GetObjectId()}));
    EXPECT_EQ(m_transactions.GetDepth(), 0);
    m_history.Undo();
    EXPECT_EQ(m_x->m_value.GetValueRef(), 0);
    EXPECT_EQ(m_y->m_value.GetValueRef(), 0);
}

TEST_F(TransactionTest, TransactionWithoutChangesLeavesNoStep)
{
    {
        Transaction transaction(m_transactions);
        transaction.Commit("nothing");
    }
    EXPECT_EQ(&m_history.GetHead(), m_start);
    EXPECT_TRUE(m_start->GetChildren().empty());
    // The report is still sent, with empty statistics, though the history does not change.
    EXPECT_EQ(m_transactionSignals, 1);
    EXPECT_TRUE(m_lastStats.IsEmpty());
}

TEST_F(TransactionTest, NestedTransactionsMakeOneStepNamedByTheOuterCommit)
{
    {
        Transaction outer(m_transactions);
        m_x->m_value.SetValueImpl(1);
        {
            Transaction inner(m_transactions);
            m_y->m_value.SetValueImpl(2);
            inner.Commit("a");
        }
        // The inner commit stays silent; the observers hear of it only through the outer commit.
        EXPECT_EQ(m_transactionSignals, 0);
        outer.Commit("b");
    }
    // The inner name "a" is gone together with its step.
    EXPECT_EQ(m_history.GetHead().GetName(), "b");
    EXPECT_EQ(m_history.GetHead().GetParent(), m_start);
    EXPECT_TRUE(m_history.GetHead().GetChildren().empty());
    // One report for the whole, naming what the outer transaction changed
    // before the inner one began as well.
    EXPECT_EQ(m_transactionSignals, 1);
    EXPECT_EQ(m_lastStats.changed, (DiffStats::IdSet {m_x->GetObjectId(), m_y->GetObjectId()}));
    m_history.Undo();
    EXPECT_EQ(m_x->m_value.GetValueRef(), 0);
    EXPECT_EQ(m_y->m_value.GetValueRef(), 0);
    m_history.Redo();
    EXPECT_EQ(m_x->m_value.GetValueRef(), 1);
    EXPECT_EQ(m_y->m_value.GetValueRef(), 2);
}

TEST_F(TransactionTest, RollbackRestoresEverythingAndLeavesNoStep)
{
    // Taken now, because m_y is destroyed below and must not be used after that.
    const auto yId = m_y->GetObjectId();
    TestNode* created = nullptr;
    {
        Transaction outer(m_transactions);
        m_x->m_value.SetValueImpl(1);
        {
            Transaction inner(m_transactions);
            m_x->m_name.SetValueImpl("inner");
            created = Create<TestNode>(m_manager, m_x);
            inner.Commit("a");
        }
        m_y->Destroy();
        // Drops the signals of the steps so far, so that only those of the rollback are counted.
        m_historySignals = 0;
        outer.Rollback();
        // One undo for the outer step, which holds the inner one by now.
        EXPECT_GE(m_historySignals, 1);
    }
    (void)created;
    EXPECT_EQ(&m_history.GetHead(), m_start);
    EXPECT_TRUE(m_start->GetChildren().empty());
    EXPECT_EQ(m_x->m_value.GetValueRef(), 0);
    EXPECT_EQ(m_x->m_name.GetValueRef(), "");
    EXPECT_NE(m_manager.GetObjectManager().GetObject(yId), nullptr);
    // Just X and Y: the node created in the inner transaction is gone although that transaction
    // was committed.
    EXPECT_EQ(m_manager.GetObjectManager().GetObjects().size(), 2u);
    EXPECT_EQ(m_transactions.GetDepth(), 0);
    // The history keeps a full snapshot next to the live objects, and a rollback has to bring both
    // back in step.
    EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_manager.GetObjectManager()));
}

TEST_F(TransactionTest, DestructionWithoutCommitRollsBack)
{
    {
        Transaction transaction(m_transactions);
        m_x->m_value.SetValueImpl(4);
    }
    EXPECT_EQ(m_x->m_value.GetValueRef(), 0);
    EXPECT_EQ(&m_history.GetHead(), m_start);
    EXPECT_EQ(m_transactions.GetDepth(), 0);
}

TEST_F(TransactionTest, FailingRollbackInTheDestructorIsLoggedAndTheProgramGoesOn)
{
    {
        // Declared outside the inner scope, so it is still capturing when the transaction's
        // destructor runs.
        LogCapture log;
        {
            Transaction transaction(m_transactions);
            m_x->m_value.SetValueImpl(4);
            // Commits to the history directly, past the transaction, and so puts a step of its own
            // in the way of the rollback.
            m_history.Commit("inside");
            m_x->m_value.SetValueImpl(5);
            // Set last, so that the failure hits the rollback in the destructor and not the
            // changes above. The flag is static and has to be cleared for whatever runs later.
            TestNode::s_failInitialize = true;
        }
        TestNode::s_failInitialize = false;
        EXPECT_NE(log.GetText().find("rollback failed"), std::string::npos) << log.GetText();
        // The failed rollback left the step of the inner commit as the head.
        EXPECT_NE(log.GetText().find("&m_manager.GetHistoryManager().GetHead() == m_tmpSnapshot.get()"),
            std::string::npos)
            << log.GetText();
    }
    // The depth is counted down even when the rollback fails; otherwise later changes would count
    // as nested.
    EXPECT_EQ(m_transactions.GetDepth(), 0);
    // The objects still work within new transactions.
    Transaction transaction(m_transactions);
    m_x->m_value.SetValueImpl(9);
    transaction.Commit("after");
    EXPECT_EQ(m_history.GetHead().GetName(), "after");
}

TEST_F(TransactionTest, FailingCommitEndsTheTransaction)
{
    {
        Transaction transaction(m_transactions);
        // Setting the property succeeds; only the commit, which has to store the value, meets the
        // type it cannot store.
        m_x->SetDynamicProperty("custom/opaque", Opaque {});
        EXPECT_THROW(transaction.Commit("opaque"), std::runtime_error);
    }
    EXPECT_EQ(m_transactions.GetDepth(), 0);
    // The rule holds again.
    EXPECT_THROW(m_y->m_value.SetValueImpl(3), std::runtime_error);
}

// X changed, then destroyed and made again under its id in an inner
// transaction: the steps merge into one, and undoing it brings back X as it
// was before the outer transaction.
TEST_F(TransactionTest, NestedRecreationUnderTheSameIdMergesAndUndoes)
{
    // X is destroyed and made again below, so its id and creation time are kept and m_x is not
    // used any more.
    const auto xId = m_x->GetObjectId();
    const auto before = m_x->GetCreationTime();
    for (const bool commit : {true, false}) {
        // The step undone in the first round stays as a child of the start, so the second round
        // compares with this count and not with zero.
        const std::size_t steps = m_start->GetChildren().size();
        Transaction outer(m_transactions);
        static_cast<TestNode*>(m_manager.GetObjectManager().GetObject(xId))->m_value.SetValueImpl(1);
        {
            Transaction inner(m_transactions);
            // An hour later, so the two incarnations of X can be told apart by creation time
            // though they share an id.
            m_manager.SetFixedCurrentTime(before + boost::posix_time::hours(1));
            m_manager.GetObjectManager().GetObject(xId)->Destroy();
            Create<TestNode>(m_manager, xId)->m_value.SetValueImpl(2);
            inner.Commit("a");
        }
        if (commit) {
            outer.Commit("b");
            EXPECT_EQ(m_history.GetHead().GetName(), "b");
            EXPECT_EQ(m_history.GetHead().GetParent(), m_start);
            EXPECT_TRUE(m_history.GetHead().GetChildren().empty());
            m_history.Undo();
        } else {
            outer.Rollback();
            EXPECT_EQ(m_start->GetChildren().size(), steps);
        }
        EXPECT_EQ(&m_history.GetHead(), m_start);
        auto* x = dynamic_cast<TestNode*>(m_manager.GetObjectManager().GetObject(xId));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->m_value.GetValueRef(), 0);
        EXPECT_EQ(x->GetCreationTime(), before);
        EXPECT_TRUE(m_history.GetFullSnapshot().IsComplete(m_manager.GetObjectManager()));
        if (commit) {
            // Redo must bring back the second X, with value 2 and the later creation time, not the
            // first one with its value of 1.
            m_history.Redo();
            x = dynamic_cast<TestNode*>(m_manager.GetObjectManager().GetObject(xId));
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->m_value.GetValueRef(), 2);
            EXPECT_EQ(x->GetCreationTime(), before + boost::posix_time::hours(1));
            // Back to the start, where the second round has to begin.
            m_history.Undo();
        }
    }
}
