/*
 * Wraps a flat-list builder and an OK/Cancel row in one dialog, filling both sides on
 * construction; the buttons just end the dialog.
 */
#include "gui/widgets/ListBuilderDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace hl::gui {

ListBuilderDialog::ListBuilderDialog(const std::vector<ListBuilderItem>& available,
                                     const std::vector<ListBuilderItem>& selected, QWidget* parent)
    : DialogBase<QDialog>(tr("Select Items"), parent)
    // 16 is a bit that callers of old passed; it has no effect.
    , m_widget(new ListBuilderWidget(ListBuilderWidget::AvailableList | ListBuilderWidget::SelectedList | 16, this))
{
    // Neither call compares the two lists, so the caller must leave selected items out of the
    // available ones or they show on both sides.
    m_widget->SetAvailableItems(available);
    m_widget->SetSelectedItems(selected);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_widget);
    layout->addWidget(buttons);
}

} // namespace hl::gui
