/*
 * Keeps commands by id and enables each one from two inputs: the owner's wish stored in its
 * registration and the contexts active at the moment. SetEnabled and SetActionEnabled change the
 * wish, while a context change or UpdateActions reruns the rule over the whole registry; all of
 * them end in UpdateAction. The id map and the action-to-id map are filled in Register and emptied
 * in Clear, so they have to change together.
 */
#include "gui/framework/ActionManager.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Shell.h"
#include "ribbon/Ribbon.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMainWindow>

#include <algorithm>

namespace hl::gui {

ActionManager& ActionManager::GetInstance()
{
    static ActionManager instance(ContextManager::GetInstance());
    return instance;
}

// Only a reference is kept, so the context manager must outlive this object.
ActionManager::ActionManager(ContextManager& contextManager)
    : m_contextManager(contextManager)
{
    connect(&m_contextManager, &ContextManager::ActiveContextsChanged, this,
            &ActionManager::OnActiveContextsChanged);
}

void ActionManager::Register(const QString& id, QAction* action, const ContextSet& contexts)
{
    HL_LOG(info) << "ActionManager: Register " << id.toStdString();
    HL_ASSERT(m_actions.find(id) == m_actions.end());
    HL_ASSERT(!action->text().isEmpty());
    // Adding the action to the window lets its shortcut work there even when no visible menu or
    // button carries it.
    if (Shell* window = GetShell()) {
        window->GetWindow()->addAction(action);
    }
    if (!action->shortcut().isEmpty()) {
        action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(),
                                                          action->shortcut().toString(QKeySequence::PortableText)));
    }
    // The action's present state is taken as the owner's wish. Nothing is enabled or disabled
    // here; the rule reaches the action with the next context change or UpdateActions.
    m_actions.emplace(id, Registration{id, action, contexts, action->isEnabled()});
    m_idsByAction.emplace(action, id);
    connect(action, &QAction::triggered, this, [this, id] {
        HL_LOG(info) << "Action: " << id.toStdString();
        Q_EMIT Triggered(id);
    });
}

QAction* ActionManager::GetAction(const QString& id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second.action;
}

void ActionManager::SetEnabled(const QString& id, bool enabled)
{
    if (const auto found = m_actions.find(id); found != m_actions.end()) {
        SetRegistrationEnabled(found->second, enabled);
    }
}

void ActionManager::SetActionEnabled(QAction* action, bool enabled)
{
    const auto found = m_idsByAction.find(action);
    if (found == m_idsByAction.end()) {
        // An unregistered action has no contexts, so the wish is applied directly.
        action->setEnabled(enabled);
        return;
    }
    SetRegistrationEnabled(m_actions.at(found->second), enabled);
}

void ActionManager::SetRegistrationEnabled(Registration& registration, bool enabled)
{
    if (registration.enabled == enabled) {
        return;
    }
    registration.enabled = enabled;
    UpdateAction(registration, m_contextManager.GetActiveContexts());
}

// Disconnecting comes first because a dropped action would otherwise go on emitting Triggered, and
// twice per click once registered again. The actions are not owned or deleted here and must still
// exist.
void ActionManager::Clear()
{
    for (const auto& [action, id] : m_idsByAction) {
        disconnect(action, &QAction::triggered, this, nullptr);
    }
    m_actions.clear();
    m_idsByAction.clear();
}

std::vector<std::pair<QString, QAction*>> ActionManager::GetActions() const
{
    std::vector<std::pair<QString, QAction*>> actions;
    actions.reserve(m_actions.size());
    for (const auto& [id, registration] : m_actions) {
        actions.emplace_back(id, registration.action);
    }
    return actions;
}

void ActionManager::UpdateActions()
{
    OnActiveContextsChanged(m_contextManager.GetActiveContexts());
}

void ActionManager::OnActiveContextsChanged(const ContextSet& contexts)
{
    for (const auto& [id, registration] : m_actions) {
        UpdateAction(registration, contexts);
    }
}

void ActionManager::UpdateAction(const Registration& registration, const ContextSet& activeContexts)
{
    // A registration with no contexts intersects nothing and so stays disabled whatever its owner
    // wishes.
    const bool enabled = registration.enabled && registration.contexts.intersects(activeContexts);
    registration.action->setEnabled(enabled);
}

QString MakeActionPath(const QAction* action)
{
    QStringList parts{action->text()};
    // The walk goes from the innermost ancestor outwards, giving "Copy", "Clipboard", "Home",
    // which the reversal below turns into "Home | Clipboard | Copy". Ancestors with neither title
    // nor text add no part.
    for (QObject* ancestor = action->parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (qobject_cast<QMainWindow*>(ancestor) != nullptr || qobject_cast<hl::ribbon::Ribbon*>(ancestor) != nullptr) {
            break;
        }
        const auto* widget = qobject_cast<QWidget*>(ancestor);
        if (widget != nullptr && !widget->windowTitle().isEmpty()) {
            parts.append(widget->windowTitle());
        } else if (const auto* button = qobject_cast<QAbstractButton*>(ancestor);
                   button != nullptr && !button->text().isEmpty()) {
            parts.append(button->text());
        }
    }
    std::reverse(parts.begin(), parts.end());
    return parts.join(QStringLiteral(" | "));
}

} // namespace hl::gui
