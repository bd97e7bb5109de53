#pragma once

#include "ribbon/RibbonGroup.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

#include <optional>
#include <type_traits>

namespace hl::gui {

// A new command of a ribbon group: an action with the icon and text, owned
// by the group, whose button the group shows and whose trigger runs the
// handler (given the checked state when it takes one). The caller registers
// it.
template <class Handler>
QAction* AddRibbonAction(ribbon::RibbonGroup* group, const QIcon& icon, const QString& text, Handler handler,
                         int row = -1, const std::optional<QKeySequence>& shortcut = std::nullopt)
{
    auto* action = new QAction(icon, text, group);
    QObject::connect(action, &QAction::triggered, action, [handler = std::move(handler)](bool checked) mutable {
        if constexpr (std::is_invocable_v<Handler&, bool>) {
            handler(checked);
        } else {
            handler();
        }
    }, Qt::DirectConnection);
    group->AddAction(action, row);
    if (shortcut) {
        action->setShortcut(*shortcut);
    }
    return action;
}

} // namespace hl::gui
