/*
 * Builds the undo, redo and repeat actions with their toolbar, the dockable panes and the status
 * bar, and keeps them up to date. Undo and Redo step through the document's history and then call
 * SetLastAction, which sets how Repeat looks and whether it is enabled; Repeat chooses between
 * redo and the last command again when it runs. Each pane sits in a dock that is tied to a check
 * box, and ResetWindowLayout places the docks and brings the boxes in line. CreatePanes needs
 * m_panesGroup and m_centralArea to exist. The status bar setters do nothing while their widget is
 * null.
 */
#include "gui/app/MainWindow.h"

#include "gui/app/HistoryToolButton.h"
#include "gui/app/QuickAccessToolbar.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/DocumentHandle.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/InputRefusal.h"
#include "gui/graphics/PositionIndicatorWidget.h"
#include "gui/graphics/ZoomIndicatorWidget.h"
#include "gui/panels/HaulWidget.h"
#include "gui/panels/QuantityWidget.h"
#include "gui/panels/ReportWidget.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/views/GraphicsListWidget.h"
#include "gui/views/MessageWidget.h"
#include "gui/views/ProjectView.h"
#include "gui/widgets/FindWidget.h"
#include "gui/widgets/FunctionWidgetAction.h"

#include "dock/CentralDropArea.h"
#include "dock/Frame.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "ribbon/RibbonGroup.h"
#include "utils/Logging.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <tuple>

namespace hl::gui {

namespace {

// Closes the find pane on Escape while the focus is inside it. The key is
// taken before the shortcuts see it: the Select mode command has Escape as
// its key, and two enabled owners of one key would both stay silent.
class FindPaneEscapeFilter : public QObject {
public:
    // The dock is also the QObject parent, so the filter is destroyed with it and Qt then drops it
    // from the application's filters.
    FindPaneEscapeFilter(dock::DockWidget* dock)
        : QObject(dock)
        , m_dock(dock)
    {
    }

protected:
    // One Escape press arrives as two events. Accepting the ShortcutOverride tells Qt to deliver
    // the key as an ordinary KeyPress instead of running a shortcut; that KeyPress then closes the
    // dock. Closing on the first event would move the focus before the second came. Returning true
    // keeps both from the focused widget, while Escape with a modifier passes through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shortcutOverride = event->type() == QEvent::ShortcutOverride;
        // The type is tested before the casts, since only these two of the events seen here are
        // known to be a QKeyEvent.
        if ((shortcutOverride || event->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && IsInFindPane(watched)) {
            event->accept();
            if (!shortcutOverride) {
                m_dock->close();
            }
            return true;
        }
        return false;
    }

private:
    // Climbs the parent chain, starting with the object itself, so the dock and everything nested
    // in it count as inside. An object without the dock among its parents ends at null and gives
    // false.
    bool IsInFindPane(QObject* object) const
    {
        for (QObject* current = object; current != nullptr; current = current->parent()) {
            if (current == m_dock) {
                return true;
            }
        }
        return false;
    }

    // Both the object to close and the root that IsInFindPane searches for.
    dock::DockWidget* m_dock;
};

} // namespace

// Creates the three actions before the toolbar, which refers to Undo and Redo by their registered
// ids.
void MainWindow::CreateQuickAccessToolbar()
{
    ActionManager& actions = ActionManager::GetInstance();

    // Looks the document up at each call, so the drop-down lists follow whichever document is open
    // and get null when there is none.
    const HistoryToolButton::HistorySource history = [this] {
        return m_document ? m_document->GetHistory() : nullptr;
    };
    // Kind 0 means undo and kind 1 redo, for the button's list as well as for the triggered
    // action.
    const auto makeHistoryAction = [this, &history](int kind, const char* icon, const QString& text,
                                                    QKeySequence::StandardKey key) {
        auto* action = new FunctionWidgetAction(this);
        // This function can run after the method has returned, so it takes its own copy of
        // history, although the enclosing lambda only refers to it.
        action->SetWidgetFunction([this, action, kind, history](QWidget* parent) {
            auto* button = new HistoryToolButton(kind, action, history, parent);
            // Rows count from 0 and steps from 1: a click on row 2 undoes or redoes three steps.
            connect(button, &HistoryToolButton::ListClicked, this, [this, kind](int row) {
                kind == 0 ? Undo(row + 1) : Redo(row + 1);
            });
            return button;
        });
        action->setIcon(MakeIcon(icon));
        action->setText(text);
        action->setShortcut(QKeySequence(key));
        connect(action, &QAction::triggered, this, [this, kind] { kind == 0 ? Undo(1) : Redo(1); });
        return action;
    };
    m_undoAction = makeHistoryAction(0, "arrow_undo.png", tr("Undo"), QKeySequence::Undo);
    actions.Register(QStringLiteral("Undo"), m_undoAction, {QStringLiteral("Document")});
    m_redoAction = makeHistoryAction(1, "arrow_redo.png", tr("Redo"), QKeySequence::Redo);
    actions.Register(QStringLiteral("Redo"), m_redoAction, {QStringLiteral("Document")});

    m_repeatAction = new QAction(this);
    m_repeatAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
    connect(m_repeatAction, &QAction::triggered, this, &MainWindow::Repeat);
    // Gives Repeat its first text, icon and tooltip. It comes after setShortcut because the
    // tooltip quotes the shortcut.
    SetLastAction(QString());
    actions.Register(QStringLiteral("Repeat"), m_repeatAction, {QStringLiteral("Document")});

    m_quickAccessToolbar = new QuickAccessToolbar(this);
    m_quickAccessToolbar->setWindowTitle(tr("Quick Access Toolbar"));
    m_quickAccessToolbar->setObjectName(QStringLiteral("qat"));
    m_quickAccessToolbar->setMovable(false);
    m_quickAccessToolbar->SetCommands({QStringLiteral("Undo"), QStringLiteral("Redo")});
    addToolBar(m_quickAccessToolbar);
}

// Stops early when the history runs out: a count of 5 with two steps left undoes two. The closing
// SetLastAction passes the id it already has, purely to refresh Repeat, which turns into Redo once
// there is something to redo.
void MainWindow::Undo(int count)
{
    for (int step = 0; step < count && m_document && m_document->CanUndo(); ++step) {
        m_document->Undo();
    }
    SetLastAction(m_lastActionId);
}

void MainWindow::Redo(int count)
{
    for (int step = 0; step < count && m_document && m_document->CanRedo(); ++step) {
        m_document->Redo();
    }
    SetLastAction(m_lastActionId);
}

// Records the command that Repeat will run and refreshes the Repeat action. The look depends on
// the document too, so callers also use it with an unchanged id. An empty id means there is
// nothing to repeat.
void MainWindow::SetLastAction(const QString& id)
{
    // Recording Repeat itself would make it trigger itself, and recording Undo or Redo would lose
    // the command before them. These ids return without a refresh as well.
    if (id == QLatin1String("Repeat") || id == QLatin1String("Undo") || id == QLatin1String("Redo")) {
        return;
    }
    m_lastActionId = id;
    QAction* action = id.isEmpty() ? nullptr : ActionManager::GetInstance().GetAction(id);
    const QString shortcut = m_repeatAction->shortcut().toString(QKeySequence::PortableText);
    bool enabled = false;
    // Redo has priority over the last command, in the same order as in Repeat. The two must agree,
    // or the button would announce one thing and do another.
    if (m_document && m_document->CanRedo()) {
        m_repeatAction->setText(m_redoAction->text());
        m_repeatAction->setIcon(m_redoAction->icon());
        m_repeatAction->setToolTip(m_redoAction->toolTip());
        enabled = true;
    } else {
        m_repeatAction->setText(tr("Repeat"));
        m_repeatAction->setIcon(MakeIcon("arrow_repeat.png"));
        // An id without a registered action counts as nothing to repeat, and so does a missing
        // document. Whether the action is itself enabled is left to Repeat.
        if (m_document && action) {
            m_repeatAction->setToolTip(tr("Repeat: %1 (%2)").arg(action->text(), shortcut));
            enabled = true;
        } else {
            m_repeatAction->setToolTip(tr("Repeat (%1)").arg(shortcut));
        }
    }
    ActionManager::GetInstance().SetActionEnabled(m_repeatAction, enabled);
}

// Redoes one step if it can, otherwise triggers the last command. That command may have been
// disabled since it was recorded, so its state is tested here and a disabled one is passed over
// silently.
void MainWindow::Repeat()
{
    if (!m_document) {
        return;
    }
    if (m_document->CanRedo()) {
        Redo(1);
        return;
    }
    if (m_lastActionId.isEmpty()) {
        return;
    }
    if (QAction* action = ActionManager::GetInstance().GetAction(m_lastActionId); action && action->isEnabled()) {
        action->trigger();
    }
}

// Makes a pane, its dock and its check box in the "Panes" group, and returns the first two. T must
// be a widget that can be constructed from the main window. The dock is not placed yet;
// ResetWindowLayout does that.
template <class T>
std::pair<T*, dock::DockWidget*> MainWindow::CreatePanel(const QString& objectName, const QString& title)
{
    auto* panel = new T(this);
    panel->setWindowTitle(title);
    auto* dock = new dock::DockWidget(objectName, this);
    dock->SetWidget(panel);
    auto* checkBox = new QCheckBox(title, this);
    checkBox->setChecked(dock->GetToggleAction()->isChecked());
    // Dock and box follow each other without a loop: the dock's toggle action sets the box, and
    // setCheckState does not emit clicked, the one signal through which the box shows or closes
    // the dock.
    connect(dock->GetToggleAction(), &QAction::toggled, checkBox,
            [checkBox](bool checked) { checkBox->setCheckState(checked ? Qt::Checked : Qt::Unchecked); });
    connect(checkBox, &QCheckBox::clicked, dock, [dock](bool checked) {
        if (checked) {
            dock->show();
        } else {
            dock->close();
        }
    });
    m_panesGroup->AddWidget(checkBox, -1);
    return {panel, dock};
}

// Every dock must be made before the filter and the layout at the end, as both use the docks.
void MainWindow::CreatePanes()
{
    std::tie(m_projectExplorer, m_projectExplorerDock) =
        CreatePanel<ProjectView>(QStringLiteral("projectExplorer"), tr("Project Explorer"));
    std::tie(m_quantityPane, m_quantityDock) =
        CreatePanel<QuantityWidget>(QStringLiteral("quantityPane"), tr("Quantities"));
    std::tie(m_propertyPane, m_propertyDock) =
        CreatePanel<PropertyWidget>(QStringLiteral("propertyPane"), tr("Properties"));
    std::tie(m_haulPane, m_haulDock) = CreatePanel<HaulWidget>(QStringLiteral("haulPane"), tr("Hauls"));
    std::tie(m_graphicsPane, m_graphicsDock) =
        CreatePanel<GraphicsListWidget>(QStringLiteral("graphicsPane"), tr("Graphics"));
    std::tie(m_analysisPane, m_analysisDock) =
        CreatePanel<MessageWidget>(QStringLiteral("analysisPane"), tr("Analysis"));
    std::tie(m_findPane, m_findDock) = CreatePanel<FindWidget>(QStringLiteral("findPane"), tr("Find and Replace"));
    std::tie(m_reportPane, m_reportDock) = CreatePanel<ReportWidget>(QStringLiteral("reportPane"), tr("Report"));

    connect(m_projectExplorer, &ProjectView::SelectionChanged, this, [] {
        HL_LOG(trace) << "MainWindow: Project explorer selection changed";
    });
    // A closed explorer must not stay the active view, or commands such as Insert would still be
    // offered to it.
    connect(m_projectExplorer, &ProjectView::Closed, this, [this] { SetActiveView(nullptr); });
    // Escape closes the find pane while the focus is in it; anywhere else it
    // stays the key of the Select mode.
    qApp->installEventFilter(new FindPaneEscapeFilter(m_findDock));

    ResetWindowLayout();
}

// Starts from an empty dock manager, so it serves for the first layout and for later resets. The
// quantity and property docks are placed before others are added to them as tabs. Only the project
// explorer and the properties stay open; the find dock is closed without having been given a
// place.
void MainWindow::ResetWindowLayout()
{
    dock::DockManager::GetInstance().Clear();
    m_centralArea->AddDockWidget(*m_quantityDock, Qt::BottomDockWidgetArea);
    m_quantityDock->AddTab(*m_haulDock);
    m_quantityDock->AddTab(*m_graphicsDock);
    m_quantityDock->AddTab(*m_analysisDock);
    m_centralArea->AddDockWidget(*m_projectExplorerDock, Qt::LeftDockWidgetArea);
    m_centralArea->AddDockWidget(*m_propertyDock, Qt::RightDockWidgetArea);
    m_propertyDock->AddTab(*m_reportDock);
    for (dock::DockWidget* dock :
         {m_graphicsDock, m_quantityDock, m_haulDock, m_analysisDock, m_reportDock, m_findDock}) {
        dock->close();
    }
    // A dock that was never placed keeps the checked state it was made with:
    // the boxes of the "Panes" group follow what is really open.
    for (dock::DockWidget* dock : {m_projectExplorerDock, m_quantityDock, m_propertyDock, m_haulDock,
                                   m_graphicsDock, m_analysisDock, m_findDock, m_reportDock}) {
        // A changed state emits toggled, which carries it on to the check box made in CreatePanel.
        dock->GetToggleAction()->setChecked(!dock->IsClosed());
    }
}

// Like FindPrevious, needs CreatePanes to have run, since the pane is used without a test.
void MainWindow::FindNext()
{
    m_findPane->FindNext();
}

void MainWindow::FindPrevious()
{
    m_findPane->FindPrevious();
}

void MainWindow::CreateStatusBar()
{
    m_statusBar = new QStatusBar(this);
    // With the Ignored policy a long status text cannot force the window to be wider.
    m_statusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Why a typed or pasted value was refused stays readable for a while.
    connect(&InputRefusals::GetInstance(), &InputRefusals::Refused, m_statusBar,
        [bar = m_statusBar](const QString& reason) { bar->showMessage(reason, 10000); });

    m_backgroundProgressBar = new QProgressBar(this);
    m_backgroundProgressBar->setFixedWidth(100);
    m_backgroundProgressBar->setTextVisible(false);
    m_backgroundProgressBar->hide();
    m_statusLabel = new QLabel(this);
    m_positionIndicator = new PositionIndicatorWidget(this);
    // The analysis dock is looked up at the click, so the buttons can be made before the panes.
    const auto makeCountButton = [this](QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setText(QStringLiteral("0"));
        connect(button, &QToolButton::clicked, this, [this] { m_analysisDock->show(); });
        return button;
    };
    m_warningCountButton = makeCountButton(QStyle::SP_MessageBoxWarning);
    m_informationCountButton = makeCountButton(QStyle::SP_MessageBoxInformation);
    m_zoomIndicator = new ZoomIndicatorWidget(this);
    m_zoomIndicator->setEnabled(false);

    for (QWidget* widget : std::initializer_list<QWidget*>{m_backgroundProgressBar, m_statusLabel,
                                                          m_positionIndicator, m_warningCountButton,
                                                          m_informationCountButton, m_zoomIndicator}) {
        // Permanent widgets stay visible while a temporary message, such as a refused input, is
        // shown. They appear in the order of the list.
        m_statusBar->addPermanentWidget(widget);
    }
    setStatusBar(m_statusBar);
}

// Counts that arrive before the buttons exist are dropped, not kept for later.
void MainWindow::SetMessageCounts(int warnings, int informations)
{
    if (m_warningCountButton) {
        m_warningCountButton->setText(QString::number(warnings));
    }
    if (m_informationCountButton) {
        m_informationCountButton->setText(QString::number(informations));
    }
}

// Writes to the position indicator; the background progress bar is not touched.
void MainWindow::SetProgressText(const QString& text)
{
    if (m_positionIndicator) {
        m_positionIndicator->setText(text);
    }
}

// The text is set before the width is measured, so a shorter text also lowers the reserved width
// again.
void MainWindow::SetStatusText(const QString& text)
{
    if (m_statusLabel) {
        m_statusLabel->setText(text);
        // The status bar ignores width hints; reserve the summary's width so it is not clipped.
        m_statusLabel->setMinimumWidth(m_statusLabel->sizeHint().width());
    }
}

void MainWindow::SetZoom(double zoom)
{
    if (m_zoomIndicator) {
        m_zoomIndicator->SetZoom(zoom);
    }
}

} // namespace hl::gui
