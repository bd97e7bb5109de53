/*
 * Helpers shared by the print dialog's tabs: one wraps a settings change in a transaction, the
 * other builds a percent box.
 */
#include "gui/dialogs/PrintSettingsEdit.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "utils/Numeric.h"

#include <QSpinBox>

namespace hl::gui {

void EditPrintSettings(const QString& description, const std::function<void()>& edit)
{
    // Must be open before the edit runs, so that the writes fall inside it.
    const std::unique_ptr<Transaction> transaction = StartTransaction(TransactionFlag::WaitCursor);
    edit();
    transaction->Commit(description);
}

QSpinBox* MakePercentSpinBox(const QString& name, int minimum, int maximum, int step, double ratio, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setSuffix(QStringLiteral("%"));
    // Set before the value, since a spin box stops at 99 by default and would cut 125% down to
    // that.
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(utils::RoundToInt(ratio * 100.0));
    return box;
}

} // namespace hl::gui
