#pragma once

// A scoped change set: everything changed between construction and Commit
// becomes one history step named by the commit message. Rollback, or
// destruction without a commit, undoes it. Transactions nest; an inner one
// ends up inside the outer one's step.

#include <string>

namespace hl::serialization {

class DiffStats;
class Snapshot;
class TransactionManager;

class Transaction {
public:
    explicit Transaction(TransactionManager& manager);
    // Rolls back when neither committed nor rolled back; never throws (a
    // failure is logged).
    virtual ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    virtual void Commit(const std::string& message);
    void Rollback();

    bool IsActive() const noexcept { return m_active; }

protected:
    TransactionManager& GetManager() const noexcept { return m_manager; }

private:
    // Fails with the given text when the step is not the head.
    void DropTmpSnapshot(const char* notHeadFailure);
    void LeaveOnce(DiffStats stats);

    bool m_active = true;
    TransactionManager& m_manager;
    // The step this transaction opened; held by the history tree, dropped by
    // this transaction when it ends empty or rolled back.
    Snapshot* m_tmpSnapshot = nullptr;
    // Whether Leave is still owed to the manager.
    bool m_entered = false;
};

} // namespace hl::serialization
