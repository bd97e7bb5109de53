#include "gui/framework/Transaction.h"

#include <QApplication>
#include <QCursor>

namespace hl::gui {

Transaction::Transaction(serialization::TransactionManager& manager, TransactionFlags flags)
    : serialization::Transaction(manager)
    , m_waitCursor(flags.IsSet(TransactionFlag::WaitCursor) && qobject_cast<QApplication*>(QCoreApplication::instance()))
{
    if (m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

Transaction::~Transaction()
{
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
    }
}

void Transaction::Commit(const QString& description)
{
    serialization::Transaction::Commit(description.toStdString());
}

} // namespace hl::gui
