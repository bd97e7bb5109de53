#pragma once

#include "gui/framework/TransactionFlag.h"
#include "serialization/Transaction.h"

#include <QString>

namespace hl::gui {

// The gui's form of a transaction: committed with a user-visible
// description, optionally under a wait cursor while it is open.
class Transaction : public serialization::Transaction {
public:
    Transaction(serialization::TransactionManager& manager, TransactionFlags flags);
    ~Transaction() override;

    using serialization::Transaction::Commit;
    void Commit(const QString& description);

private:
    bool m_waitCursor = false;
};

} // namespace hl::gui
