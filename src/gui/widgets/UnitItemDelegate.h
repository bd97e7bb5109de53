#pragma once

// The delegate of a unit name cell: shows the text kept under
// UnitItemDelegate::SuffixRole after the name ("t (metric ton)").

#include "gui/widgets/ItemDelegate.h"

namespace hl::gui {

class UnitItemDelegate : public ItemDelegate {
    Q_OBJECT

public:
    // The text shown after the cell's value.
    static constexpr int SuffixRole = Qt::UserRole + 100;

    using ItemDelegate::ItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace hl::gui
