/*
 * Stacks a filter field on a symbol table and wires them by signals alone: typed text narrows the
 * table, and the table's clicks are passed on as the picker's own.
 */
#include "gui/widgets/SymbolPickerWidget.h"

#include "gui/widgets/SymbolTableWidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace hl::gui {

SymbolPickerWidget::SymbolPickerWidget(const QStringList& symbols, QWidget* parent)
    : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(tr("Filter symbols"));
    m_filter->setClearButtonEnabled(true);
    m_table = new SymbolTableWidget(symbols, 5, 8, this);
    layout->addWidget(m_filter);
    layout->addWidget(m_table);
    connect(m_table, &SymbolTableWidget::Clicked, this, &SymbolPickerWidget::Clicked);
    connect(m_filter, &QLineEdit::textChanged, m_table, &SymbolTableWidget::SetFilter);
}

// The empty list makes the table fall back to its default symbols.
SymbolPickerWidget::SymbolPickerWidget(QWidget* parent)
    : SymbolPickerWidget(QStringList(), parent)
{
}

} // namespace hl::gui
