#pragma once

#include "gui/framework/ContextManager.h"

#include <QObject>
#include <QString>

#include <unordered_map>
#include <utility>
#include <vector>

class QAction;

namespace hl::gui {

// The registry of the program's commands. A registered command is enabled
// exactly when its owner wants it enabled and one of its contexts is active.
// Every triggered command is logged and reported through Triggered.
class ActionManager : public QObject {
    Q_OBJECT

public:
    static ActionManager& GetInstance();

    // A registry following the given context manager; the program uses only
    // GetInstance.
    explicit ActionManager(ContextManager& contextManager);

    void Register(const QString& id, QAction* action, const ContextSet& contexts);
    QAction* GetAction(const QString& id) const;
    void SetEnabled(const QString& id, bool enabled);
    void SetActionEnabled(QAction* action, bool enabled);
    void Clear();
    // Applies the enabling rule to every registration with the active
    // contexts as they are now.
    void UpdateActions();
    // Id and action of every registration, in the registry's own order.
    std::vector<std::pair<QString, QAction*>> GetActions() const;

Q_SIGNALS:
    void Triggered(const QString& id);

private:
    struct Registration {
        QString id;
        QAction* action = nullptr;
        ContextSet contexts;
        bool enabled = false;
    };

    void OnActiveContextsChanged(const ContextSet& contexts);
    static void UpdateAction(const Registration& registration, const ContextSet& activeContexts);
    void SetRegistrationEnabled(Registration& registration, bool enabled);

    std::unordered_map<QString, Registration> m_actions;
    std::unordered_map<QAction*, QString> m_idsByAction;
    ContextManager& m_contextManager;
};

// The place of a command in the interface, for instance
// "Home | Clipboard | Copy": the titles of its ancestors up to the main window
// or the ribbon, then its own text.
QString MakeActionPath(const QAction* action);

} // namespace hl::gui
