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
    QObject::disconnect(action, &QAction::triggered, oldReceiver ? oldReceiver : action, nullptr);
    QObject::connect(action, &QAction::triggered, context, handler);
}

} // namespace hl::gui
