/*
 * Turns a stored list of command ids into tool buttons, looking each id up in the action manager.
 * SetCommands and Customize both change the list and end in Rebuild, which throws away the shown
 * buttons, keys and drop-down and makes them anew. The ids are the lasting state; everything else
 * follows from them.
 */
#include "gui/app/QuickAccessToolbar.h"

#include "gui/framework/ActionManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/widgets/ActionSelectionWidget.h"
#include "gui/widgets/ListBuilderDialog.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace hl::gui {

QuickAccessToolbar::QuickAccessToolbar(QWidget* parent)
    : QuickAccessToolbar(ActionManager::GetInstance(), parent)
{
}

QuickAccessToolbar::QuickAccessToolbar(ActionManager& actions, QWidget* parent)
    : QToolBar(parent)
    , m_actionManager(actions)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    Rebuild();
}

QuickAccessToolbar::~QuickAccessToolbar() = default;

void QuickAccessToolbar::SetCommands(const QStringList& commands)
{
    m_commands = commands;
    Rebuild();
}

void QuickAccessToolbar::Rebuild()
{
    clear();
    // The old keys go before new ones are made: two live shortcuts on the same key in one window
    // are ambiguous to Qt.
    m_shortcuts.clear();
    // The tool bar only lets go of the button's widget action; it goes here
    // with the button and the menu.
    delete m_moreAction;
    // A widget action deletes its widget with itself, so this pointer may already be null;
    // QPointer has cleared it, and deleting null does nothing.
    delete m_moreButton;
    delete m_moreMenu;

    int digit = 1;
    for (const QString& id : m_commands) {
        QAction* action = m_actionManager.GetAction(id);
        // An unknown id uses up no digit: of three ids with the middle one unknown, the last gets
        // Alt+2.
        if (action == nullptr) {
            continue;
        }
        addAction(action);
        // After the ninth key digit is 10, so later commands get a button only.
        if (digit > 9) {
            continue;
        }
        auto shortcut = std::make_unique<QShortcut>(QKeySequence(Qt::ALT + Qt::Key_0 + digit), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The command may have been disabled or hidden since the last
        // rebuild: the key does nothing then, as a click would.
        connect(shortcut.get(), &QShortcut::activated, action, [action] {
            // The action is also the connection's context, so the connection ends with it and the
            // captured pointer isn't used afterwards.
            if (action->isVisible() && action->isEnabled()) {
                action->activate(QAction::Trigger);
            }
        });
        m_shortcuts.push_back(std::move(shortcut));
        ++digit;
    }
    AddMoreButton();
}

void QuickAccessToolbar::AddMoreButton()
{
    m_moreButton = new QToolButton(this);
    m_moreButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { width: 0px; }"));
    m_moreButton->setIcon(MakeIcon(QStringLiteral("qat.png")));
    m_moreButton->setPopupMode(QToolButton::InstantPopup);
    m_moreButton->setFixedWidth(m_moreButton->iconSize().width());
    m_moreButton->setAutoRaise(true);
    m_moreMenu = new QMenu(this);
    m_moreMenu->addAction(tr("More commands..."), this, &QuickAccessToolbar::Customize);
    m_moreButton->setMenu(m_moreMenu);
    m_moreAction = addWidget(m_moreButton);
}

void QuickAccessToolbar::Customize()
{
    std::vector<ListBuilderItem> offered;
    for (const auto& [id, action] : m_actionManager.GetActions()) {
        if (IsOfferedAction(*action) && !m_commands.contains(id)) {
            offered.push_back(MakeActionItem(id, *action));
        }
    }
    std::vector<ListBuilderItem> chosen;
    for (const QString& id : m_commands) {
        // Unregistered ids can't be listed, so accepting the dialog drops them while cancelling
        // keeps them.
        if (const QAction* action = m_actionManager.GetAction(id)) {
            chosen.push_back(MakeActionItem(id, *action));
        }
    }
    ListBuilderDialog dialog(offered, chosen, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QStringList commands;
    for (const ListBuilderItem& item : dialog.GetListBuilderWidget()->GetSelectedItems()) {
        commands.append(item.data.toString());
    }
    SetCommands(commands);
}

} // namespace hl::gui
