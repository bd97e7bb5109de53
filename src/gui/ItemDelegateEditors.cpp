/*
 * Answers each chooser-editor hook with its empty result, whatever the arguments: no editor,
 * nothing loaded, no value read and no signals connected.
 */
#include "gui/ItemDelegateEditors.h"

#include "gui/ItemDelegate.h"

namespace hl::gui::detail {

QWidget* CreateChooserEditor(const ItemDelegate&, int, QWidget*, const QModelIndex&)
{
    return nullptr;
}

bool LoadChooserEditor(const ItemDelegate&, QWidget*, const QVariant&, int)
{
    return false;
}

std::optional<QVariant> ReadChooserEditor(const ItemDelegate&, QWidget*, const QVariant&, int)
{
    return std::nullopt;
}

bool ConnectPickSignals(QWidget*, const std::function<void()>&)
{
    return false;
}

} // namespace hl::gui::detail
