/*
 * Keeps a group's items in one layout that moves between two homes: the content widget in normal
 * use and the holder inside the menu while that menu is open. A stacked layout shows either the
 * group button or the content. FitToWidth() gets a width from the grid or box layout and decides
 * whether to collapse, and SetCollapsed() switches directly. Neither switches the stack while the
 * menu has the layout, which ContentHoldsLayout() tells them.
 */
#include "ribbon/RibbonGroup.h"

#include "ribbon/LabeledWidget.h"
#include "ribbon/RibbonGroupBoxLayout.h"
#include "ribbon/RibbonGroupGridLayout.h"
#include "ribbon/ToolButton.h"

#include "utils/Exception.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace hl::ribbon {

namespace {

// The collapsed form of a group: an icon-only button named after the group
// whose menu shows the group's content.
class GroupButton : public QToolButton {
public:
    GroupButton(const QString& title, QMenu* menu, QWidget* parent)
        : QToolButton(parent)
    {
        setText(title);
        // Only the picture shows: the tool tip names the group.
        setToolTip(title);
        setPopupMode(QToolButton::InstantPopup);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setAutoRaise(true);
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
        setMenu(menu);
    }
};

// Shows either the group button (index 0) or the content (index 1). It asks
// for the room of the content and makes do with that of the button.
class StackedLayout : public QStackedLayout {
public:
    using QStackedLayout::QStackedLayout;

    QSize sizeHint() const override
    {
        const QWidget* content = widget(1);
        return content ? content->sizeHint() : QStackedLayout::sizeHint();
    }

    QSize minimumSize() const override
    {
        const QWidget* button = widget(0);
        return button ? button->sizeHint() : QStackedLayout::minimumSize();
    }
};

// Moves `layout` with its widgets from its widget to `target`; the widgets
// that were not hidden stay so.
void MoveGroupLayout(QLayout& layout, QWidget& target)
{
    // Changing a widget's parent hides it, so the shown widgets are noted before the move.
    // isHidden() is asked instead of isVisible() because widgets inside a content page that is
    // itself hidden must count as shown.
    std::vector<QWidget*> shown;
    for (int index = 0; index < layout.count(); ++index) {
        QWidget* widget = layout.itemAt(index)->widget();
        if (widget && !widget->isHidden()) {
            shown.push_back(widget);
        }
    }
    // setLayout() takes the layout off its former widget and makes its widgets children of the
    // target.
    target.setLayout(&layout);
    for (QWidget* widget : shown) {
        widget->show();
    }
}

// The one entry of a group's menu: while the menu is open its widget holds
// the group's layout, so the menu shows the whole group.
class DummyWidgetAction : public QWidgetAction {
public:
    DummyWidgetAction(RibbonGroup& group, QLayout& layout, QMenu& menu)
        : QWidgetAction(&menu)
        , m_holder(new QWidget)
        , m_group(group)
        , m_layout(layout)
    {
        // The action takes ownership of the holder, which is why that is created without a parent.
        setDefaultWidget(m_holder);
        connect(&menu, &QMenu::aboutToShow, this, &DummyWidgetAction::OnMenuAboutToShow);
        connect(&menu, &QMenu::aboutToHide, this, &DummyWidgetAction::OnMenuAboutToHide);
    }

    void OnMenuAboutToShow()
    {
        if (m_layout.parentWidget() != m_holder) {
            MoveGroupLayout(m_layout, *m_holder);
        }
    }

    void OnMenuAboutToHide()
    {
        // Giving the layout back lets fitting and collapsing work again, as both depend on the
        // content holding it.
        if (m_layout.parentWidget() != m_group.GetContent()) {
            MoveGroupLayout(m_layout, *m_group.GetContent());
        }
    }

private:
    QWidget* m_holder;
    RibbonGroup& m_group;
    QLayout& m_layout;
};

} // namespace

RibbonGroup::RibbonGroup(const QString& title, int rows, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_menu(new QMenu(this))
    , m_compact(compact)
{
    setWindowTitle(title);
    m_groupButton = new GroupButton(title, m_menu, this);

    m_content = new QWidget(this);
    QSizePolicy policy = m_content->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_content->setSizePolicy(policy);
    QLayout* contentLayout = nullptr;
    if (compact) {
        m_boxLayout = new RibbonGroupBoxLayout(rows, m_content);
        contentLayout = m_boxLayout;
    } else {
        m_gridLayout = new RibbonGroupGridLayout(this, rows, m_content);
        contentLayout = m_gridLayout;
    }
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The action keeps a reference to the layout, so the layout must exist by now.
    m_menu->addAction(new DummyWidgetAction(*this, *contentLayout, *m_menu));

    m_stack = new StackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_stack->addWidget(m_groupButton);
    m_stack->addWidget(m_content);
    // The indices follow the two addWidget() calls above: 0 is the button and 1 the content.
    // StackedLayout and ShowCollapsed() rely on that order.
    m_stack->setCurrentIndex(1);

    auto* label = new QLabel(title, this);
    label->setAlignment(Qt::AlignCenter);
    m_titleLabel = label;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    layout->addLayout(m_stack, 1);
    layout->addWidget(label);
}

ToolButton* RibbonGroup::AddAction(QAction* action, int row)
{
    auto* button = new ToolButton(m_compact, this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    // The button must be fully set up before it is added, since the grid layout records its look
    // at that moment as the original.
    button->SetupButton();
    AddWidgetImpl(button, row);
    return button;
}

QAction* RibbonGroup::AddMenuAction(const QIcon& icon, const QString& text, int row)
{
    auto* action = new QAction(icon, text, this);
    AddAction(action, row)->setPopupMode(QToolButton::InstantPopup);
    return action;
}

QAction* RibbonGroup::AddWidget(QWidget* widget, int row)
{
    AddWidgetImpl(widget, row);
    auto* action = new QAction(this);
    // QAction::changed comes for any property of the action, so this often sets the state the
    // widget already has, which does nothing. With the widget as context, the connection ends when
    // the widget is destroyed.
    connect(action, &QAction::changed, widget, [action, widget] { widget->setEnabled(action->isEnabled()); });
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        // The signal is emitted directly, not through trigger(), so listeners get false as the
        // checked state whatever the button's own state is.
        connect(button, &QToolButton::clicked, action, [action] { emit action->triggered(false); });
    }
    return action;
}

QAction* RibbonGroup::AddLabeledWidget(const QIcon& icon, const QString& text, QWidget* widget, int row)
{
    auto* labeled = new LabeledWidget(icon, text, widget, this);
    AddWidgetImpl(labeled, row);
    // The last colon and what follows it are cut: "Size:" names the action "Size", and a text
    // without a colon is used whole.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    auto* action = new QAction(colon < 0 ? text : text.left(colon), this);
    connect(action, &QAction::changed, labeled, [action, labeled] { labeled->setEnabled(action->isEnabled()); });
    return action;
}

void RibbonGroup::SetIcon(const QIcon& icon)
{
    m_groupButton->setIcon(icon);
}

void RibbonGroup::AddWidgetImpl(QWidget* widget, int row)
{
    HL_ASSERT(!m_compact || (row >= 0 && row < m_boxLayout->GetRowCount()));
    // The first widget with an icon gives the collapsed group its picture. An icon that is already
    // there stays, and a null icon from this widget leaves the choice to the next one.
    if (m_groupButton->icon().isNull()) {
        if (const auto* button = qobject_cast<QToolButton*>(widget)) {
            // LabeledWidget has no Q_OBJECT, so the next test needs dynamic_cast where this one
            // could use qobject_cast.
            m_groupButton->setIcon(button->icon());
        } else if (const auto* labeled = dynamic_cast<LabeledWidget*>(widget)) {
            m_groupButton->setIcon(labeled->GetIcon());
        }
    }
    if (m_compact) {
        m_boxLayout->AddWidgetToRow(widget, row);
    } else {
        m_gridLayout->addWidget(widget);
    }
}

bool RibbonGroup::ContentHoldsLayout() const
{
    // While the menu is open the layout belongs to its holder, and the content then has none.
    return m_content->layout() != nullptr;
}

bool RibbonGroup::IsCollapsed() const
{
    return m_stack->currentWidget() == m_groupButton;
}

bool RibbonGroup::ShowCollapsed(bool collapsed)
{
    if (IsCollapsed() == collapsed) {
        return false;
    }
    m_stack->setCurrentIndex(collapsed ? 0 : 1);
    return true;
}

void RibbonGroup::SetCollapsed(bool collapsed)
{
    // The order of the tests matters: ShowCollapsed() runs when the content holds the layout, and
    // Refit() follows just when the group really changed from collapsed to expanded.
    if (ContentHoldsLayout() && ShowCollapsed(collapsed) && !collapsed && m_gridLayout) {
        // The buttons went back to their original sizes while the group was
        // collapsed; fit them to the content's room again.
        m_gridLayout->Refit();
    }
}

int RibbonGroup::FitToWidth(int width)
{
    const QMargins margins = layout()->contentsMargins();
    const int m = margins.left() + margins.right();
    const int available = width - m;
    int reached = m_compact ? m_boxLayout->sizeHint().width() : m_gridLayout->Fit(available);
    // With margins of 4 on both sides, a width of 100 leaves 92. Content that still needs 95
    // collapses, and so does content of 30 when the button takes 32, as it is no wider than the
    // button.
    const bool collapse = reached > available || reached <= m_groupButton->sizeHint().width();
    if (ContentHoldsLayout()) {
        ShowCollapsed(collapse);
    }
    // The real state is asked instead of `collapse`, because an open menu keeps the stack as it
    // was.
    if (IsCollapsed()) {
        if (m_gridLayout) {
            // Fit() may have shrunk the buttons; the menu is to show them in their original look.
            m_gridLayout->ResetButtons();
        }
        reached = m_groupButton->sizeHint().width();
    } else if (m_gridLayout && ContentHoldsLayout()) {
        // Fitting changed the buttons for the width asked about; the content
        // keeps its place until the tab gives it a new one.
        m_gridLayout->Refit();
    }
    return m + reached;
}

} // namespace hl::ribbon
