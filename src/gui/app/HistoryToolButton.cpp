/*
 * Builds a tool button whose drop-down menu holds a history list as its one entry. The list is
 * filled as the menu opens, so it shows the steps of that moment, and a click on a row closes the
 * menu before ListClicked goes out.
 */
#include "gui/app/HistoryToolButton.h"

#include "gui/widgets/HistoryListWidget.h"
#include "serialization/HistoryManager.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>

namespace hl::gui {

HistoryToolButton::HistoryToolButton(int kind, QAction* action, HistorySource source, QWidget* parent)
    : QToolButton(parent)
    , m_list(new HistoryListWidget(kind, this))
{
    setDefaultAction(action);
    auto* menu = new QMenu(this);
    HistoryListWidget* list = m_list;
    auto* listAction = new QWidgetAction(this);
    listAction->setDefaultWidget(list);
    menu->addAction(listAction);
    connect(menu, &QMenu::aboutToShow, this, [list, source = std::move(source)] {
        // An empty source counts as no history; calling an empty std::function would throw.
        if (const hl::serialization::HistoryManager* history = source ? source() : nullptr) {
            list->SetHistory(*history);
        } else {
            list->Clear();
        }
    });
    connect(list, &HistoryListWidget::Clicked, this, [this, menu](int row) {
        menu->hide();
        Q_EMIT ListClicked(row);
    });
    setMenu(menu);
    setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace hl::gui
