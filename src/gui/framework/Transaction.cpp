/*
 * Adds an optional wait cursor and a QString description to a serialization transaction.
 */
#include "gui/framework/Transaction.h"

#include "gui/framework/ScopedCursor.h"

#include <QApplication>
#include <QThread>

namespace hl::gui {

Transaction::Transaction(serialization::TransactionManager& manager, TransactionFlags flags)
    : serialization::Transaction(manager)
{
    const QCoreApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The cast gives null when there is no widgets application, and cursors belong to the GUI
    // thread, so a worker's transaction goes without one.
    if (flags.IsSet(TransactionFlag::WaitCursor) && application && application->thread() == QThread::currentThread()) {
        m_waitCursor = std::make_unique<WaitCursor>();
    }
}

// Defined here, where WaitCursor is a complete type, as unique_ptr needs it to delete.
Transaction::~Transaction() = default;

void Transaction::Commit(const QString& description)
{
    serialization::Transaction::Commit(description.toStdString());
}

} // namespace hl::gui
