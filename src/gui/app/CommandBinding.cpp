/*
 * Swaps the handlers of registered commands and finds those still marked as unbound by the
 * property that RebindCommand clears.
 */
#include "gui/app/CommandBinding.h"

#include "gui/framework/ActionManager.h"

#include <QAction>

namespace hl::gui {

void RebindCommand(const QString& id, QObject* oldReceiver, QObject* context,
                   const std::function<void(bool)>& handler)
{
    QAction* action = ActionManager::GetInstance().GetAction(id);
    if (!action) {
        return;
    }
    // A null receiver would act as a wildcard in disconnect and cut the registry's own connections
    // too, so the action stands in for it.
    QObject::disconnect(action, &QAction::triggered, oldReceiver ? oldReceiver : action, nullptr);
    QObject::connect(action, &QAction::triggered, context, handler);
    // An invalid variant removes the dynamic property.
    action->setProperty(kUnboundCommandProperty, QVariant());
}

QStringList FindUnboundCommands()
{
    QStringList ids;
    for (const auto& [id, action] : ActionManager::GetInstance().GetActions()) {
        if (action->property(kUnboundCommandProperty).toBool()) {
            ids << id;
        }
    }
    return ids;
}

} // namespace hl::gui
