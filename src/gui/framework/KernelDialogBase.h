#pragma once

#include "gui/framework/DialogBase.h"

#include <memory>

namespace hl::gui {

class Transaction;

// The base of the dialogs and wizards that edit the project. Its widgets
// change objects directly inside the dialog's own transaction: accepted,
// the changes become one undo step named after the window title; cancelled
// or closed, they are rolled back. A project must be open.
template <class T>
class KernelDialogBase : public DialogBase<T> {
public:
    KernelDialogBase(const QString& title, QWidget* parent);
    ~KernelDialogBase() override;

    // 1 after committing; hl::utils::UserCancelledException otherwise.
    int exec() override;
    // Commits the changes so far as one step and goes on in a new one.
    virtual void Apply(const QString& description);

private:
    std::unique_ptr<Transaction> m_transaction;
};

extern template class KernelDialogBase<QDialog>;
extern template class KernelDialogBase<QWizard>;

} // namespace hl::gui
