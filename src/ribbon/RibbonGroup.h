#pragma once

#include <QWidget>

class QAction;
class QIcon;
class QMenu;
class QStackedLayout;
class QToolButton;

namespace hl::ribbon {

class RibbonGroupBoxLayout;
class RibbonGroupGridLayout;
class ToolButton;

// A titled group of a ribbon tab: command buttons and labelled widgets in a
// grid (or, for a compact group, in two rows of small icon-only items) above
// the title. When the tab is too narrow the group shrinks its content and in
// the end collapses into one button whose menu shows the whole group.
//
// The row arguments choose the row (0 or 1) in a compact group; ordinary
// groups ignore them and callers pass -1.
class RibbonGroup : public QWidget {
    Q_OBJECT
public:
    RibbonGroup(const QString& title, int rows, bool compact, QWidget* parent = nullptr);

    // Adds a command button that shows `action`; returns the button.
    ToolButton* AddAction(QAction* action, int row);
    // Adds a button for a new action with the icon and text that opens the
    // action's menu at once on a click; returns the action.
    QAction* AddMenuAction(const QIcon& icon, const QString& text, int row);
    // Adds `widget`; the returned action's enabled state is the widget's.
    QAction* AddWidget(QWidget* widget, int row);
    // Adds `widget` with an icon and a caption before it; the returned
    // action, named after the caption without its colon, enables all three.
    QAction* AddLabeledWidget(const QIcon& icon, const QString& text, QWidget* widget, int row);

    // The picture of the collapsed group, for a group whose first widget has
    // none (by default the first button's).
    void SetIcon(const QIcon& icon);

    // Fits the group to `width` and returns the width it takes: shrunk,
    // expanded or collapsed.
    int FitToWidth(int width);
    // Shows the group button instead of the content, or the content again.
    void SetCollapsed(bool collapsed);
    bool IsCollapsed() const;
    bool IsCompact() const { return m_compact; }

    QToolButton* GetGroupButton() const { return m_groupButton; }
    QWidget* GetContent() const { return m_content; }
    QMenu* GetMenu() const { return m_menu; }
    QWidget* GetTitleLabel() const { return m_titleLabel; }
    // The layout of an ordinary group; null for a compact one.
    RibbonGroupGridLayout* GetGridLayout() const { return m_gridLayout; }
    // The layout of a compact group; null for an ordinary one.
    RibbonGroupBoxLayout* GetBoxLayout() const { return m_boxLayout; }

private:
    void AddWidgetImpl(QWidget* widget, int row);
    // Shows the group button or the content; returns true when this changed.
    bool ShowCollapsed(bool collapsed);
    bool ContentHoldsLayout() const;

    QToolButton* m_groupButton;
    QWidget* m_content;
    QStackedLayout* m_stack;
    QMenu* m_menu;
    QWidget* m_titleLabel;
    RibbonGroupGridLayout* m_gridLayout = nullptr;
    RibbonGroupBoxLayout* m_boxLayout = nullptr;
    bool m_compact;
};

} // namespace hl::ribbon
