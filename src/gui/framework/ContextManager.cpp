/*
 * Derives the active contexts from the names added explicitly and those attached to the focused
 * widget and its ancestors. Focus changes, AddContext and RemoveContext each build a candidate set
 * and hand it to SetActiveContexts, which alone changes m_activeContexts and emits the signal. A
 * name given to AddWidgetContext takes effect at the next focus change that reaches the widget.
 */
#include "gui/framework/ContextManager.h"

#include "utils/Exception.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace hl::gui {

namespace {
const QString kGlobalContext = QStringLiteral("Global");
const QString kIgnoreContext = QStringLiteral("Ignore");
} // namespace

ContextManager& ContextManager::GetInstance()
{
    static ContextManager instance;
    return instance;
}

ContextManager::ContextManager()
{
    // The constructor connects to the application object, so a QApplication has to exist before
    // the first GetInstance.
    HL_ASSERT((static_cast<QApplication *>(QCoreApplication::instance())));
    connect(static_cast<QApplication*>(QCoreApplication::instance()), &QApplication::focusChanged, this,
            &ContextManager::OnFocusChanged);
}

void ContextManager::AddContext(const QString& name)
{
    m_explicitContexts.insert(name);
    ContextSet candidate = m_activeContexts;
    candidate.insert(name);
    SetActiveContexts(std::move(candidate));
}

void ContextManager::RemoveContext(const QString& name)
{
    // Has to come before SetActiveContexts, which unites the explicit names into the candidate and
    // would bring the name straight back.
    m_explicitContexts.remove(name);
    ContextSet candidate = m_activeContexts;
    candidate.remove(name);
    SetActiveContexts(std::move(candidate));
}

void ContextManager::AddWidgetContext(QObject* widget, const QString& name)
{
    m_widgetContexts[widget].insert(name);
}

QString ContextManager::FormatContexts(const ContextSet& contexts)
{
    QStringList names;
    for (const QString& name : contexts) {
        names.append(name);
    }
    return QStringLiteral("{") + names.join(QStringLiteral(", ")) + QStringLiteral("}");
}

void ContextManager::SetActiveContexts(ContextSet candidate)
{
    candidate.insert(kGlobalContext);
    candidate.unite(m_explicitContexts);
    // Moving the focus between widgets with the same contexts ends here, without a signal.
    if (candidate == m_activeContexts) {
        return;
    }
    // Stored before the signal, so a slot that calls GetActiveContexts sees the new set.
    m_activeContexts = std::move(candidate);
    Q_EMIT ActiveContextsChanged(m_activeContexts);
    HL_LOG(debug) << "ContextManager: " << FormatContexts(m_activeContexts).toStdString() << '\n';
}

void ContextManager::OnFocusChanged(QWidget* /*old*/, QWidget* now)
{
    // When no widget has the focus, the last set stays active.
    if (now == nullptr) {
        return;
    }
    ContextSet collected = CollectWidgetContexts(now);
    if (collected.contains(kIgnoreContext)) {
        return;
    }
    SetActiveContexts(std::move(collected));
}

ContextSet ContextManager::CollectWidgetContexts(QWidget* widget) const
{
    ContextSet collected;
    // The walk goes on past a dialog to its parent, and one dialog or "Ignore" anywhere in the
    // chain marks the whole result.
    for (QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        if (const auto found = m_widgetContexts.find(current); found != m_widgetContexts.end()) {
            collected.unite(found->second);
        }
        if (qobject_cast<QDialog*>(current) != nullptr) {
            collected.insert(kIgnoreContext);
        }
    }
    return collected;
}

} // namespace hl::gui
