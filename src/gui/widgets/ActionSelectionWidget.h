#pragma once

#include "gui/widgets/ListBuilderWidget.h"

#include <QStringList>

class QAction;

namespace hl::gui {

class ActionManager;

// A list builder offering the registered commands that have a text and an
// icon, in alphabetical order; the data of every item is the command id.
class ActionSelectionWidget : public ListBuilderWidget {
    Q_OBJECT

public:
    // The available side is always a flat list; every command starts on it.
    explicit ActionSelectionWidget(int flags, QWidget* parent = nullptr);
    // Offers the commands of that registry; the program uses the one above.
    ActionSelectionWidget(int flags, const ActionManager& actions, QWidget* parent);

    // The commands of the ids go to the "Selected:" side in that order (ids
    // of unknown commands are dropped), all others to the available side.
    void SetActions(const QStringList& ids);

private:
    const ActionManager& m_actions;
};

// Whether the command can be offered: it has a text and an icon.
bool IsOfferedAction(const QAction& action);
// The item of a command: its text, id, icon and its place in the ribbon.
ListBuilderItem MakeActionItem(const QString& id, const QAction& action);

} // namespace hl::gui
