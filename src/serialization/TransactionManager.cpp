#include "serialization/TransactionManager.h"

#include <utility>

namespace hl::serialization {

TransactionManager::TransactionManager(HistoryManager& historyManager)
    : m_historyManager(historyManager)
{
}

void TransactionManager::Enter()
{
    ++m_depth;
}

void TransactionManager::Leave(DiffStats stats)
{
    --m_depth;
    m_stats.Merge(std::move(stats));
    if (m_depth == 0) {
        // Emptied before the emission, so that a handler may open transactions.
        const DiffStats ended = std::move(m_stats);
        m_stats.Clear();
        m_changed(ended);
    }
}

void TransactionManager::AddStats(const DiffStats& stats)
{
    m_stats.Merge(stats);
}

} // namespace hl::serialization
