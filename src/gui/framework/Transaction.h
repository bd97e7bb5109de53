#pragma once

#include "gui/framework/TransactionFlag.h"
#include "serialization/Transaction.h"

#include <QString>

#include <memory>

namespace hl::gui {

class WaitCursor;

// The gui's form of a transaction: committed with a user-visible
// description, optionally under a wait cursor while it is open. The wait
// cursor is an entry of the program's cursor stack, so transactions, views
// and dialogs that each hold one may nest.
class Transaction : public serialization::Transaction {
public:
    Transaction(serialization::TransactionManager& manager, TransactionFlags flags);
    ~Transaction() override;

    using serialization::Transaction::Commit;
    void Commit(const QString& description);

private:
    std::unique_ptr<WaitCursor> m_waitCursor;
};

} // namespace hl::gui
