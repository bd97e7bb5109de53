#pragma once

// Turns the rule that changes need an open transaction off for a scope and
// puts it back as it was on every way out: committing, rolling back and
// restoring create, change and destroy objects on the document's behalf.

#include "serialization/TransactionManager.h"

namespace hl::serialization {

class TransactionRuleSuspension {
public:
    explicit TransactionRuleSuspension(TransactionManager& manager)
        : m_manager(manager)
        , m_required(manager.IsTransactionRequired())
    {
        m_manager.SetTransactionRequired(false);
    }
    ~TransactionRuleSuspension() { m_manager.SetTransactionRequired(m_required); }

    TransactionRuleSuspension(const TransactionRuleSuspension&) = delete;
    TransactionRuleSuspension& operator=(const TransactionRuleSuspension&) = delete;

private:
    TransactionManager& m_manager;
    bool m_required;
};

} // namespace hl::serialization
