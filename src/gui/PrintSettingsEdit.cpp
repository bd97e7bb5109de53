/*
 * Starts a transaction, runs the callback inside it and then commits; an exception from the
 * callback skips the commit.
 */
#include "gui/PrintSettingsEdit.h"

#include "gui/Accessors.h"
#include "gui/Transaction.h"

namespace hl::gui {

void EditPrintSettings(const QString& description, const std::function<void()>& edit)
{
    const std::unique_ptr<Transaction> transaction = StartTransaction(TransactionFlag::WaitCursor);
    edit();
    transaction->Commit(description);
}

} // namespace hl::gui
