#include "serialization/Transaction.h"

#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/TransactionManager.h"
#include "serialization/TransactionRuleSuspension.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <exception>
#include <utility>

namespace hl::serialization {

Transaction::Transaction(TransactionManager& manager)
    : m_manager(manager)
{
    m_manager.Enter();
    m_entered = true;
    try {
        HistoryManager& history = m_manager.GetHistoryManager();
        // Changes made so far are folded into the current step: outside any
        // transaction that is the previous step; inside an outer one, the
        // outer step, whose report then includes them.
        const DiffStats folded = history.Commit("", CommitFlag::Amend);
        if (m_manager.GetDepth() > 1) {
            m_manager.AddStats(folded);
        }
        history.Commit("tmp", CommitFlag::AllowEmpty);
        m_tmpSnapshot = &history.GetHead();
        HL_ASSERT(m_tmpSnapshot->IsEmpty());
    } catch (...) {
        m_active = false;
        LeaveOnce(DiffStats());
        throw;
    }
}

Transaction::~Transaction()
{
    // Nothing may leave a destructor: failures are logged.
    try {
        HL_ASSERT(m_active || !m_manager.GetHistoryManager().IsChangesPending());
    } catch (const std::exception& error) {
        HL_LOG(error) << "Transaction: changes after the end of the transaction: " << error.what();
    }
    if (m_active) {
        try {
            Rollback();
        } catch (const std::exception& error) {
            HL_LOG(error) << "Transaction: rollback failed: " << error.what();
        } catch (...) {
            HL_LOG(error) << "Transaction: rollback failed";
        }
    }
    if (m_tmpSnapshot != nullptr) {
        try {
            DropTmpSnapshot("&m_manager.GetHistoryManager().GetHead() == m_tmpSnapshot.get()");
        } catch (const std::exception& error) {
            HL_LOG(error) << "Transaction: dropping its step failed: " << error.what();
        }
    }
    if (m_entered) {
        try {
            LeaveOnce(DiffStats());
        } catch (const std::exception& error) {
            HL_LOG(error) << "Transaction: ending failed: " << error.what();
        } catch (...) {
            HL_LOG(error) << "Transaction: ending failed";
        }
    }
}

void Transaction::LeaveOnce(DiffStats stats)
{
    if (m_entered) {
        m_entered = false;
        m_manager.Leave(std::move(stats));
    }
}

void Transaction::DropTmpSnapshot(const char* notHeadFailure)
{
    HistoryManager& history = m_manager.GetHistoryManager();
    if (&history.GetHead() != m_tmpSnapshot) {
        HL_THROW_MESSAGE(notHeadFailure);
    }
    Snapshot* tmp = m_tmpSnapshot;
    m_tmpSnapshot = nullptr;
    history.SetHead(*tmp->GetParent());
    delete tmp; // leaves its parent's children
}

void Transaction::Commit(const std::string& message)
{
    HL_ASSERT(m_active);
    m_active = false;
    // Committing and rolling back store and restore objects themselves.
    TransactionRuleSuspension suspend(m_manager);
    HL_ASSERT(m_tmpSnapshot);
    HistoryManager& history = m_manager.GetHistoryManager();
    // Steps that nested transactions committed below ours become part of it.
    history.Squash(*m_tmpSnapshot, history.GetHead());
    DiffStats stats = history.Commit(message, CommitFlags(CommitFlag::AllowEmpty) | CommitFlag::Amend);
    if (m_tmpSnapshot->IsEmpty()) {
        // Nothing changed: no step remains.
        DropTmpSnapshot("&hm.GetHead() == m_tmpSnapshot.get()");
    } else {
        m_tmpSnapshot = nullptr;
    }
    LeaveOnce(std::move(stats));
}

void Transaction::Rollback()
{
    HL_ASSERT(m_active);
    m_active = false;
    // Committing and rolling back store and restore objects themselves.
    TransactionRuleSuspension suspend(m_manager);
    HL_ASSERT(m_tmpSnapshot);
    HistoryManager& history = m_manager.GetHistoryManager();
    if (history.IsChangesPending()) {
        history.ResetPendingChanges();
    }
    while (m_tmpSnapshot->GetParent() != &history.GetHead()) {
        history.Undo();
    }
    Snapshot* tmp = m_tmpSnapshot;
    m_tmpSnapshot = nullptr;
    delete tmp; // with any steps below it
    LeaveOnce(DiffStats());
}

} // namespace hl::serialization
