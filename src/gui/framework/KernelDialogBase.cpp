/*
 * Keeps a transaction open for as long as the dialog lives: exec commits it on acceptance, Apply
 * commits and replaces it, and the destructor drops what is left.
 */
#include "gui/framework/KernelDialogBase.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "utils/Exception.h"

namespace hl::gui {

template <class T>
KernelDialogBase<T>::KernelDialogBase(const QString& title, QWidget* parent)
    : DialogBase<T>(title, parent)
    , m_transaction(StartTransaction())
{
}

template <class T>
KernelDialogBase<T>::~KernelDialogBase()
{
    // Rolls back what was not committed.
    m_transaction.reset();
}

template <class T>
int KernelDialogBase<T>::exec()
{
    if (DialogBase<T>::exec() == QDialog::Accepted) {
        m_transaction->Commit(this->windowTitle());
        return QDialog::Accepted;
    }
    // Nothing is undone at this point; the open transaction rolls back when the dialog is
    // destroyed.
    HL_THROW(utils::UserCancelledException());
}

template <class T>
void KernelDialogBase<T>::Apply(const QString& description)
{
    m_transaction->Commit(description);
    // Cancelling after this undoes only the changes made since.
    m_transaction = StartTransaction();
}

template class KernelDialogBase<QDialog>;
template class KernelDialogBase<QWizard>;

} // namespace hl::gui
