/*
 * Manages a set of dock widgets as tabs and works out from the parent chain whether the frame is
 * floating, docked or pinned. Title, icon and menu actions are derived from the current tab and
 * from that state, and are refreshed when either changes. A widget joins through AddDockWidget(),
 * which first takes it from its former frame, and leaves through RemoveDockWidgetImpl(), which
 * disposes of a non-document frame once it is empty. Disposal takes the frame out of the manager
 * and the splitter tree at once but deletes it later, so code still running in the frame can
 * finish.
 */
#include "dock/Frame.h"

#include "dock/ScreenFit.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "dock/CentralDropArea.h"
#include "dock/DockManager.h"
#include "dock/DockWidget.h"
#include "dock/DropArea.h"
#include "dock/FloatingWindow.h"
#include "dock/Splitter.h"
#include "dock/TabWidget.h"
#include "dock/TitleBar.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QUuid>
#include <QVBoxLayout>

namespace hl::dock {

Frame* FindFrame(QObject* object)
{
    for (; object; object = object->parent()) {
        if (auto* frame = qobject_cast<Frame*>(object)) {
            return frame;
        }
    }
    return nullptr;
}

// The search starts at the parent, so a widget never finds itself. It doesn't stop at window
// borders: from a floating window it would go on into the main window.
template <typename T> static T* FindFrameAncestor(const QWidget& widget)
{
    for (QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* found = qobject_cast<T*>(ancestor)) {
            return found;
        }
    }
    return nullptr;
}

Frame::Frame(const QString& name, bool documentMode, QWidget* parent)
    : QFrame(parent)
    , m_documentMode(documentMode)
{
    // An unnamed frame gets a unique id, because SaveState() writes the object name as the frame's
    // id.
    setObjectName(name.isEmpty() ? QUuid::createUuid().toString() : name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);

    m_tabWidget = new TabWidget(documentMode, this);
    m_tabWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(m_tabWidget);
    setFocusPolicy(Qt::ClickFocus);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &Frame::UpdateTitle);
    connect(m_tabWidget, &QWidget::customContextMenuRequested, this, &Frame::ShowMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A document frame has no title bar, menu or actions; those pointers stay null, which is why
    // other methods test them first.
    if (!documentMode) {
        m_titleBar = new TitleBar(this);
        m_titleBar->setFocusProxy(this);
        m_titleBar->setFocusPolicy(Qt::ClickFocus);
        connect(m_titleBar, &TitleBar::CloseClicked, this, &Frame::CloseCurrentDockWidget);
        connect(m_titleBar, &TitleBar::AutoHideClicked, this, &Frame::ToggleAutoHide);

        m_menu = new QMenu(this);
        m_floatAction = m_menu->addAction(tr("Float"));
        m_dockAction = m_menu->addAction(tr("Dock"));
        m_documentAction = m_menu->addAction(tr("Dock as tabbed document"));
        m_autoHideAction = m_menu->addAction(tr("Auto hide"));
        m_closeAction = m_menu->addAction(tr("Close"));
        m_closeAction->setShortcut(QKeySequence(QStringLiteral("Shift+Esc")));
        m_closeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(m_floatAction, &QAction::triggered, this, [this] {
            if (DockWidget* widget = GetCurrentDockWidget()) {
                widget->Float();
            }
        });
        connect(m_dockAction, &QAction::triggered, this, [this] {
            if (DockWidget* widget = GetCurrentDockWidget()) {
                widget->Dock();
            }
        });
        connect(m_documentAction, &QAction::triggered, this, [this] {
            CentralDropArea* central = DockManager::GetInstance().GetCentralDropArea();
            if (!central || GetDockWidgetCount() == 0) {
                return;
            }
            // Fetched before the move, since afterwards this frame's current tab may be another
            // one or none.
            DockWidget* widget = GetCurrentDockWidget();
            central->AddDockWidgetAsTab(*widget);
            if (Frame* centralFrame = central->GetCentralFrame()) {
                centralFrame->SetCurrentDockWidget(*widget);
            }
        });
        connect(m_autoHideAction, &QAction::triggered, this, &Frame::ToggleAutoHide);
        connect(m_closeAction, &QAction::triggered, this, [this] {
            if (GetDockWidgetCount() > 0) {
                CloseCurrentDockWidget();
            }
        });
        m_titleBar->SetMenu(m_menu);
        // Adding the actions to the frame itself lets Shift+Esc work whenever the focus is inside
        // the frame, not just while the menu is open.
        addActions(m_menu->actions());
        layout->addWidget(m_titleBar);
    }
    layout->addWidget(m_tabWidget);

    // Ctrl+W closes the current tab of the frame that holds the focus. Each
    // frame's shortcut is scoped to the frame itself: window-scope shortcuts
    // of two frames in one window would be ambiguous and none would fire.
    auto* closeShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), this);
    closeShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeShortcut, &QShortcut::activated, this, [this] {
        // CloseCurrentDockWidget() asserts that there is a current tab, so an empty frame must be
        // caught here.
        if (GetDockWidgetCount() > 0) {
            CloseCurrentDockWidget();
        }
    });

    if (!documentMode) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    }
    DockManager::GetInstance().FrameCreated(*this);
    // Records that the manager knows this frame, so that Dispose() and the destructor together
    // report its end just once.
    m_registered = true;
    UpdateActions();
}

Frame::~Frame()
{
    // Keeps RemoveDockWidgetImpl() from disposing of the frame again when the last tab goes.
    m_inDestruction = true;
    // Closing tabs and hiding can move the focus, which must no longer reach OnFocusChanged()
    // during destruction.
    disconnect(qApp, nullptr, this, nullptr);
    // Tab 0 is fetched anew each time because the others move down. The loop ends only if
    // ForceClose() takes the widget out of this frame.
    while (GetDockWidgetCount() > 0) {
        GetDockWidget(0)->ForceClose();
    }
    // Leave the splitter while still a frame, so that the drop area forgets
    // this frame before anything else of it is gone.
    if (qobject_cast<QSplitter*>(parentWidget())) {
        hide();
        setParent(nullptr);
    }
    if (m_registered) {
        DockManager::GetInstance().FrameDestroyed(*this);
    }
}

// The frame counts as active when it is the nearest frame around the focused widget. A visible
// pinned frame hides once the focus goes to a widget outside it, but stays open when `now` is
// null, as when the application loses the focus.
void Frame::OnFocusChanged(QWidget* now)
{
    const bool inside = now && FindFrame(now) == this;
    if (m_titleBar) {
        m_titleBar->SetActive(inside);
    }
    if (now && !inside && isVisible() && IsPinned()) {
        hide();
    }
}

void Frame::ShowMenu(const QPoint& position)
{
    if (!m_menu) {
        return;
    }
    QTabBar* tabBar = m_tabWidget->tabBar();
    // The position is relative to the tab widget, while tabAt() expects tab bar coordinates. A
    // click beside the tabs or on a page gives -1 and opens no menu.
    const int index = tabBar->tabAt(tabBar->mapFrom(m_tabWidget, position));
    if (index < 0) {
        return;
    }
    // The menu's actions work on the current dock widget, so the clicked tab has to become current
    // first.
    m_tabWidget->setCurrentIndex(index);
    m_menu->popup(m_tabWidget->mapToGlobal(position));
}

// Docks the current widget if it is pinned and otherwise pins it without naming a side. Without a
// central drop area, or with no tabs, nothing happens.
void Frame::ToggleAutoHide()
{
    CentralDropArea* central = DockManager::GetInstance().GetCentralDropArea();
    if (!central || GetDockWidgetCount() == 0) {
        return;
    }
    DockWidget* widget = GetCurrentDockWidget();
    if (widget->IsPinned()) {
        widget->Dock();
    } else {
        widget->Pin(Qt::NoDockWidgetArea);
    }
}

void Frame::AddDockWidget(DockWidget& dockWidget, int index)
{
    // A widget that is already here keeps its place, even if `index` names another one, and
    // doesn't become current.
    if (GetDockWidgetIndex(dockWidget) != -1) {
        HL_ASSERT(dockWidget.GetFrame() == this);
        return;
    }
    // Leaving the old frame first cuts the title links kept there and lets that frame go if this
    // was its last tab.
    if (Frame* other = dockWidget.GetFrame()) {
        other->RemoveDockWidget(dockWidget);
    }
    // A negative index or one past the end appends: with three tabs, both -1 and 7 become 3, while
    // 1 inserts before the second tab.
    if (index < 0 || index > GetDockWidgetCount()) {
        index = GetDockWidgetCount();
    }
    index = m_tabWidget->insertTab(index, &dockWidget, dockWidget.windowIcon(), dockWidget.windowTitle());
    m_tabWidget->setCurrentIndex(index);
    DockWidget* widget = &dockWidget;
    auto& connections = m_tabConnections[widget];
    // The index is looked up on every change, because tabs added or removed since may have shifted
    // it.
    connections << connect(widget, &QWidget::windowTitleChanged, this, [this, widget](const QString& title) {
        m_tabWidget->setTabText(GetDockWidgetIndex(*widget), title);
        UpdateTitle();
    });
    connections << connect(widget, &QWidget::windowIconChanged, this, [this, widget](const QIcon& icon) {
        m_tabWidget->setTabIcon(GetDockWidgetIndex(*widget), icon);
        UpdateTitle();
    });
    UpdateTitle();
}

void Frame::RemoveDockWidgetImpl(DockWidget& dockWidget, bool leavePlaceholder)
{
    const int index = GetDockWidgetIndex(dockWidget);
    HL_ASSERT(index != -1);
    // Cut before the tab goes: a later title change would otherwise look up a widget that has no
    // index here. take() also drops the entry from the hash.
    for (const auto& connection : m_tabConnections.take(&dockWidget)) {
        disconnect(connection);
    }
    m_tabWidget->removeTab(index);
    // removeTab() neither deletes the page nor gives it a new owner, so the main window becomes
    // its parent and the widget outlives this frame.
    dockWidget.setParent(DockManager::GetMainWindow());
    dockWidget.hide();
    // Document frames stay when empty, and a frame under destruction must not schedule its own
    // deletion.
    if (GetDockWidgetCount() == 0 && !m_documentMode && !m_inDestruction) {
        if (leavePlaceholder) {
            // The placeholder has to be set before Dispose(), which takes the frame out of the
            // tree and with it the way to its drop area.
            if (DropArea* area = GetDropArea()) {
                area->ReplaceWithPlaceholder(*this);
            }
        }
        Dispose();
    }
}

void Frame::Dispose()
{
    if (m_registered) {
        DockManager::GetInstance().FrameDestroyed(*this);
        m_registered = false;
    }
    // The pinned state is read from the parent chain, so this must come before the frame is
    // detached below.
    if (IsPinned()) {
        DockManager::GetInstance().GetCentralDropArea()->Unpin(*this);
    }
    if (FindFrameAncestor<QSplitter>(*this)) {
        hide();
        setParent(nullptr);
    }
    // Deferred because the call may come from one of the frame's own signals, such as a click on
    // its close button.
    deleteLater();
}

// Asserts a current tab, so callers that may meet an empty frame check GetDockWidgetCount() first.
DockWidget* Frame::GetCurrentDockWidget() const
{
    const int index = m_tabWidget->currentIndex();
    HL_ASSERT(index != -1);
    return GetDockWidget(index);
}

void Frame::SetCurrentDockWidget(DockWidget& dockWidget)
{
    const int index = GetDockWidgetIndex(dockWidget);
    HL_ASSERT(index != -1);
    m_tabWidget->setCurrentIndex(index);
}

void Frame::CloseCurrentDockWidget()
{
    DockWidget* widget = m_tabWidget->currentIndex() == -1 ? nullptr : GetCurrentDockWidget();
    HL_ASSERT(widget);
    widget->close();
}

DockWidget* Frame::GetDockWidget(int index) const
{
    // The cast relies on every page being a DockWidget, as those inserted by AddDockWidget() are.
    // An index out of range gives null.
    return static_cast<DockWidget*>(m_tabWidget->widget(index));
}

int Frame::GetDockWidgetCount() const
{
    return m_tabWidget->count();
}

int Frame::GetDockWidgetIndex(const DockWidget& dockWidget) const
{
    return m_tabWidget->indexOf(const_cast<DockWidget*>(&dockWidget));
}

int Frame::GetState() const
{
    // Asked first because a floating window is a drop area too, and its frames could otherwise
    // pass for docked ones.
    if (GetFloatingWindow()) {
        return StateFloating;
    }
    DropArea* area = GetDropArea();
    if (!area) {
        return StateNone;
    }
    if (auto* central = qobject_cast<CentralDropArea*>(area); central && central->IsPinned(*this)) {
        return StatePinned;
    }
    // Lying inside a drop area isn't enough: a frame the area doesn't list has no state.
    return area->ContainsFrame(*this) ? StateDocked : StateNone;
}

DropArea* Frame::GetDropArea() const
{
    return FindFrameAncestor<DropArea>(*this);
}

FloatingWindow* Frame::GetFloatingWindow() const
{
    return FindFrameAncestor<FloatingWindow>(*this);
}

// Moves the whole frame with all its tabs into a new window, or returns the window it is already
// in. Positions and the screen rectangle are recorded while the frame is still in its old place;
// only then does a placeholder replace it.
FloatingWindow* Frame::MakeFloating()
{
    if (FloatingWindow* window = GetFloatingWindow()) {
        return window;
    }
    if (DockManager::GetInstance().GetCentralDropArea() && GetDockWidgetCount() == 1 && GetDockWidget(0)->IsPinned()) {
        GetDockWidget(0)->Unpin();
    }
    for (int i = 0; i < GetDockWidgetCount(); ++i) {
        GetDockWidget(i)->RememberPosition();
    }
    const QRect rect = GetScreenRect(*this);
    if (DropArea* area = GetDropArea()) {
        area->ReplaceWithPlaceholder(*this);
    }
    auto* window = new FloatingWindow;
    window->InsertFrame(this, Qt::LeftDockWidgetArea);
    // A tab torn from a large frame gets at most the screen's size.
    window->setGeometry(FitToScreens(rect));
    // Changing a widget's parent hides it, so the frame is shown explicitly.
    show();
    window->show();
    FitWindowToScreens(*window);
    return window;
}

void Frame::SetTitleBarVisible(bool visible)
{
    if (m_titleBar) {
        m_titleBar->setVisible(visible);
    }
}

void Frame::UpdateTitle()
{
    const int index = m_tabWidget->currentIndex();
    const QIcon icon = index == -1 ? QIcon() : m_tabWidget->tabIcon(index);
    const QString title = index == -1 ? QString() : m_tabWidget->tabText(index);
    // These setters emit the change signals through which a floating window with this single frame
    // updates its own caption.
    setWindowIcon(icon);
    setWindowTitle(title);
    if (m_titleBar) {
        m_titleBar->SetIcon(icon);
        m_titleBar->SetTitle(title);
    }
}

void Frame::UpdateActions()
{
    if (!m_titleBar) {
        return;
    }
    // Float is off for a floating frame and Dock for a docked one. Auto hide is off when floating
    // or pinned, so a pinned frame offers Float and Dock but not Auto hide.
    const int state = GetState();
    m_floatAction->setEnabled(state != StateFloating);
    m_dockAction->setEnabled(state != StateDocked);
    m_autoHideAction->setEnabled(state == StateDocked || state == StateNone);
    m_titleBar->SetPinned(state == StatePinned);
    m_titleBar->SetPinButtonVisible(state != StateFloating);
}

bool Frame::event(QEvent* event)
{
    const bool result = QFrame::event(event);
    // Qt sends this event only to the widget whose own parent changed. If an ancestor is moved
    // instead, UpdateActions() has to be called separately.
    if (event->type() == QEvent::ParentChange) {
        UpdateActions();
    }
    return result;
}

QSize Frame::sizeHint() const
{
    // A document frame asks for the whole available screen, so that layouts sharing out room by
    // size hints favour it over its neighbours.
    if (m_documentMode) {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        return screen->availableGeometry().size();
    }
    return QFrame::sizeHint();
}

void Frame::closeEvent(QCloseEvent* event)
{
    // Runs backwards because a closed widget may leave the frame and shift the tabs after it. The
    // first refusal keeps the frame open, but tabs closed before it stay closed.
    for (int i = GetDockWidgetCount() - 1; i >= 0; --i) {
        if (!GetDockWidget(i)->close()) {
            event->ignore();
            return;
        }
    }
    QFrame::closeEvent(event);
}

void Frame::SaveState(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("Frame"));
    // The id and documentMode match the constructor's arguments; RestoreState() itself reads only
    // currentIndex and the nested dock widgets.
    xml.writeAttribute(QStringLiteral("id"), objectName());
    xml.writeAttribute(QStringLiteral("documentMode"), QString::number(m_documentMode ? 1 : 0));
    xml.writeAttribute(QStringLiteral("currentIndex"), QString::number(m_tabWidget->currentIndex()));
    for (int i = 0; i < GetDockWidgetCount(); ++i) {
        GetDockWidget(i)->SaveState(xml);
    }
    xml.writeEndElement();
}

void Frame::RestoreState(QXmlStreamReader& xml)
{
    HL_ASSERT(GetDockWidgetCount() == 0);
    // Read before the loop, which moves the reader past this element's attributes.
    const int currentIndex = xml.attributes().value(QLatin1String("currentIndex")).toInt();
    DockManager& manager = DockManager::GetInstance();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("DockWidget")) {
            xml.skipCurrentElement();
            continue;
        }
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        DockWidget* widget = manager.GetDockWidget(id);
        if (!widget) {
            // An id the manager doesn't know may still be created on demand. If that gives null
            // too, the element is skipped and the remaining tabs are restored.
            widget = manager.CreateDockWidget(id);
        }
        if (!widget) {
            xml.skipCurrentElement();
            continue;
        }
        AddDockWidget(*widget);
        widget->RestoreState(xml);
    }
    // Comes last because AddDockWidget() makes each added tab current. Skipped widgets can leave
    // the index out of range: with four tabs saved, index 3 and one widget skipped, only 0 to 2
    // exist and the last added tab stays current.
    if (currentIndex >= 0 && currentIndex < GetDockWidgetCount()) {
        m_tabWidget->setCurrentIndex(currentIndex);
    }
}

} // namespace hl::dock
