/*
 * Puts a list builder and the OK and Cancel buttons into one dialog. The buttons set just the
 * dialog's result: Cancel does not undo moves in the lists, so a caller checks the result before
 * reading the items from the widget.
 */
#include "gui/ListBuilderDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace hl::gui {

ListBuilderDialog::ListBuilderDialog(const std::vector<ListBuilderItem>& offered,
                                     const std::vector<ListBuilderItem>& chosen, QWidget* parent)
    : QDialog(parent)
    , m_widget(new ListBuilderWidget(offered, chosen, this))
{
    setWindowTitle(tr("Select Items"));
    // Removes the question mark button that Windows can show in a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_widget);
    layout->addWidget(buttons);
}

} // namespace hl::gui
