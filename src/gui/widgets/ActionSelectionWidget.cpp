/*
 * Splits the actions of a registry over the two sides of a list builder. SetActions rebuilds both
 * sides in full on each call, passing them through the same filter and the same item maker, so a
 * command looks alike wherever it stands.
 */
#include "gui/widgets/ActionSelectionWidget.h"

#include "gui/framework/ActionManager.h"

#include <QAction>

namespace hl::gui {

bool IsOfferedAction(const QAction& action)
{
    return !action.text().isEmpty() && !action.icon().isNull();
}

ListBuilderItem MakeActionItem(const QString& id, const QAction& action)
{
    return {action.text(), id, action.icon(), {}, MakeActionPath(&action), false};
}

ActionSelectionWidget::ActionSelectionWidget(int flags, QWidget* parent)
    : ActionSelectionWidget(flags, ActionManager::GetInstance(), parent)
{
}

// The registry is held by reference and has to outlive the widget. A tree flag from the caller is
// cleared before the list flag is set.
ActionSelectionWidget::ActionSelectionWidget(int flags, const ActionManager& actions, QWidget* parent)
    : ListBuilderWidget((flags & ~AvailableTree) | AvailableList, parent)
    , m_actions(actions)
{
    SetActions({});
}

void ActionSelectionWidget::SetActions(const QStringList& ids)
{
    const ActionManager& actions = m_actions;
    std::vector<ListBuilderItem> available;
    for (const auto& [id, action] : actions.GetActions()) {
        if (action && IsOfferedAction(*action) && !ids.contains(id, Qt::CaseSensitive)) {
            available.push_back(MakeActionItem(id, *action));
        }
    }
    SetAvailableItems(available);
    std::vector<ListBuilderItem> selected;
    // An id given twice yields two selected items, as repeats are not filtered.
    for (const QString& id : ids) {
        if (const QAction* action = actions.GetAction(id); action && IsOfferedAction(*action)) {
            selected.push_back(MakeActionItem(id, *action));
        }
    }
    SetSelectedItems(selected);
}

} // namespace hl::gui
