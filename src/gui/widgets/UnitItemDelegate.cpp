/*
 * Appends the SuffixRole text after the base class has filled option->text; an index without one
 * adds nothing.
 */
#include "gui/widgets/UnitItemDelegate.h"

#include <QStyleOptionViewItem>

namespace hl::gui {

void UnitItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    ItemDelegate::initStyleOption(option, index);
    option->text += index.data(SuffixRole).toString();
}

} // namespace hl::gui
