#pragma once

// Counts the open transactions, keeps the rule that changes need one, and
// tells its observers, when the outermost transaction ends, which objects the
// whole transaction touched.

#include "serialization/DiffStats.h"
#include "signals/Signal.h"

#include <cstdint>

namespace hl::serialization {

class HistoryManager;

class TransactionManager {
public:
    using ChangedSignal = signals::Signal<void(const DiffStats&)>;

    explicit TransactionManager(HistoryManager& historyManager);

    TransactionManager(const TransactionManager&) = delete;
    TransactionManager& operator=(const TransactionManager&) = delete;

    HistoryManager& GetHistoryManager() const noexcept { return m_historyManager; }
    std::int32_t GetDepth() const noexcept { return m_depth; }

    bool IsTransactionRequired() const noexcept { return m_transactionRequired; }
    void SetTransactionRequired(bool required) noexcept { m_transactionRequired = required; }

    // True while a state object may not be created, changed or destroyed.
    bool IsTransactionMissing() const noexcept { return m_transactionRequired && m_depth == 0; }

    void Enter();
    // Adds the stats of an ended transaction; at depth 0 emits the union of
    // everything since the depth was last 0 and starts afresh.
    // The stats are taken: a step that changed every object of a large
    // document reports them all, which are not copied.
    void Leave(DiffStats stats);
    // Adds stats to the union without ending a transaction.
    void AddStats(const DiffStats& stats);

    ChangedSignal& GetChangedSignal() const noexcept { return m_changed; }

private:
    mutable ChangedSignal m_changed;
    HistoryManager& m_historyManager;
    std::int32_t m_depth = 0;
    bool m_transactionRequired = false;
    DiffStats m_stats;
};

} // namespace hl::serialization
