#pragma once

#include <QTabWidget>

class QAction;
class QMenu;

namespace hl::ribbon {

class RibbonTab;

// The main window's command bar: a tab widget whose pages are ribbon tabs,
// with flat tabs, the selected one outlined in orange, an application menu
// button in the top-left corner and room for one action in the top-right.
class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    // Appends a tab named `objectName` with `title` as its tab text.
    RibbonTab* AddTab(const QString& objectName, const QString& title);
    // Puts a blue menu button with `text` in the top-left corner; returns its menu.
    QMenu* AddMenuButton(const QString& text);
    // Puts an icon-only button for `action` in the top-right corner.
    void SetCornerAction(QAction* action);
};

} // namespace hl::ribbon
