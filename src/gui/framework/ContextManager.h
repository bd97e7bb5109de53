#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <unordered_map>

class QWidget;

namespace hl::gui {

// A set of context names; its order carries no meaning.
using ContextSet = QSet<QString>;

// The set of active contexts of the user interface: what the user is working
// in. Commands are enabled only while one of their contexts is active. The
// context "Global" is always active once the first change has happened; the
// marker "Ignore" on a widget (and every dialog) keeps focus changes into it
// from touching the set.
class ContextManager : public QObject {
    Q_OBJECT

public:
    static ContextManager& GetInstance();

    // A context manager of its own; the program uses only GetInstance.
    ContextManager();

    void AddContext(const QString& name);
    void RemoveContext(const QString& name);
    void AddWidgetContext(QObject* widget, const QString& name);
    const ContextSet& GetActiveContexts() const { return m_activeContexts; }

    // The compact text of a set: "{a, b}", in the set's own order.
    static QString FormatContexts(const ContextSet& contexts);

Q_SIGNALS:
    void ActiveContextsChanged(const hl::gui::ContextSet& contexts);

private:
    void SetActiveContexts(ContextSet candidate);
    void OnFocusChanged(QWidget* old, QWidget* now);
    ContextSet CollectWidgetContexts(QWidget* widget) const;

    ContextSet m_activeContexts;
    std::unordered_map<QObject*, ContextSet> m_widgetContexts;
    ContextSet m_explicitContexts;
};

} // namespace hl::gui
