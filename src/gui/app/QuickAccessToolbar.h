#pragma once

#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <vector>

class QMenu;
class QShortcut;

namespace hl::gui {

class ActionManager;

// The tool bar the user fills with any registered commands. The first nine
// shown commands get Alt+1 to Alt+9; a drop-down button at the end offers
// "More commands...", the chooser of the commands.
class QuickAccessToolbar : public QToolBar {
    Q_OBJECT

public:
    explicit QuickAccessToolbar(QWidget* parent = nullptr);
    // A tool bar over the given registry; the program uses the one above.
    QuickAccessToolbar(ActionManager& actions, QWidget* parent);
    ~QuickAccessToolbar() override;

    // Replaces the chosen command ids and rebuilds the tool bar. Ids without
    // a registered command stay in the list but are not shown.
    void SetCommands(const QStringList& commands);
    const QStringList& GetCommands() const { return m_commands; }

    void Rebuild();
    // Runs the chooser of commands; accepting it replaces the list.
    void Customize();

    // The drop-down button made by the last Rebuild.
    QToolButton* GetMoreButton() const { return m_moreButton; }

private:
    void AddMoreButton();

    QStringList m_commands;
    std::vector<std::unique_ptr<QShortcut>> m_shortcuts;
    ActionManager& m_actionManager;
    QPointer<QToolButton> m_moreButton;
    QPointer<QMenu> m_moreMenu;
    QPointer<QAction> m_moreAction;
};

} // namespace hl::gui
